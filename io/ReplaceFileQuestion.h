#pragma once
// The question the program's writers ask before a file of the user's is
// replaced: it names the path, and No keeps the file.
#include <QString>
#include <QStringList>

namespace orv {

// True when no file is at any of paths or the user answers Yes to
// "Datei schon vorhanden! Überschreiben?" naming every one that is there.
bool MayReplaceFiles(const QStringList& paths);
inline bool MayReplaceFile(const QString& path) { return MayReplaceFiles({path}); }

}  // namespace orv
