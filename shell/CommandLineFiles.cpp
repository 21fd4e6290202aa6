#include "shell/CommandLineFiles.h"

#include <QFileInfo>
#include <QUrl>

#include "shell/FormOrvenil.h"

namespace orv {

QString CommandLinePath(const QString& argument) {
  const QString text = CleanCommandLine(argument);
  if (text.isEmpty()) return text;
  if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
    const QUrl url(text);
    if (url.isValid() && url.isLocalFile()) return url.toLocalFile();
  }
  return QFileInfo(text).absoluteFilePath();
}

CommandLineFiles ReadCommandLine(const QStringList& arguments) {
  CommandLineFiles files;
  for (const QString& argument : arguments) {
    const QString path = CommandLinePath(argument);
    if (path.isEmpty()) continue;
    if (files.first.isEmpty())
      files.first = path;
    else
      files.others << path;
  }
  return files;
}

QString CommandLineNotice(const CommandLineFiles& files, bool firstExists) {
  QStringList parts;
  if (!files.first.isEmpty() && !firstExists)
    parts << QStringLiteral("Die Datei '") + files.first + QStringLiteral("' gibt es nicht! Sie wird nicht eingelesen.   ");
  if (!files.others.isEmpty())
    parts << QStringLiteral("Es wird nur die erste Datei der Befehlszeile eingelesen. Nicht eingelesen:   \n'") +
                 files.others.join(QStringLiteral("'\n'")) + QLatin1Char('\'');
  return parts.join(QStringLiteral("\n\n"));
}

}  // namespace orv
