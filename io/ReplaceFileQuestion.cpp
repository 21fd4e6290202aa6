#include "io/ReplaceFileQuestion.h"

#include "foundation/DialogService.h"
#include "foundation/FileSystemHelpers.h"

namespace orv {

bool MayReplaceFile(const QString& path) {
  if (!FileExists(path)) return true;
  return Dialogs().messageBox(QStringLiteral("Datei schon vorhanden! Überschreiben?    \n") + path,
                              MsgButtons::YesNo, MsgIcon::Question,
                              QStringLiteral("Datei überschreiben?")) == MsgResult::Yes;
}

}  // namespace orv
