#include "io/ReplaceFileQuestion.h"

#include "foundation/DialogService.h"
#include "foundation/FileSystemHelpers.h"

namespace orv {

bool MayReplaceFiles(const QStringList& paths) {
  QStringList there;
  for (const QString& path : paths)
    if (FileExists(path)) there << path;
  if (there.isEmpty()) return true;
  return Dialogs().messageBox(QStringLiteral("Datei schon vorhanden! Überschreiben?    \n") + there.join(QLatin1Char('\n')),
                              MsgButtons::YesNo, MsgIcon::Question,
                              QStringLiteral("Datei überschreiben?")) == MsgResult::Yes;
}

}  // namespace orv
