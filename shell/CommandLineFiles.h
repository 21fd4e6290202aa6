#pragma once
// The point files the program is started with. Each argument is one path,
// as a file manager's "Open with" or a launcher passes it: double quotes
// around it go, a relative path is taken from the folder the program was
// started in, and a "file://" URL (a launcher's %u) is the local file it
// names, its percent signs decoded. The first file is imported; the others
// are named as not imported.
#include <QString>
#include <QStringList>

namespace orv {

struct CommandLineFiles {
  QString first;       // "" when no file was named
  QStringList others;  // named, not imported
};

// The path one argument names; "" for an argument of quotes or blanks only.
QString CommandLinePath(const QString& argument);

CommandLineFiles ReadCommandLine(const QStringList& arguments);

// What the user is told before the first file is imported: the files not
// imported, and the first one when it does not exist; "" when nothing is
// to be said.
QString CommandLineNotice(const CommandLineFiles& files, bool firstExists);

}  // namespace orv
