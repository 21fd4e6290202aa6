// orvenil: the window program.
#include <QApplication>
#include <QStringList>
#include <clocale>

#include "foundation/CloseRequestSignals.h"
#include "foundation/MemoryRelease.h"
#include "foundation/UserFolders.h"
#include "platform/db/DatabaseHelpers.h"
#include "platform/db/LostCommitReport.h"
#include "platform/db/TemporaryFolder.h"
#include "platform/ui/GermanQtTranslation.h"
#include "platform/ui/QtDialogService.h"
#include "shell/EarlierVersionFolder.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramVersion.h"

int main(int argc, char** argv) {
  orv::SetUpAllocator();
  QApplication app(argc, argv);
  // Qt sets the C locale from the environment; numbers are always written
  // with a decimal point here.
  std::setlocale(LC_NUMERIC, "C");
  // File dialogs and message-box keys in German; without the translation
  // they stay English and work the same.
  orv::InstallGermanQtTranslation(app);

  orv::QtDialogService dialogs;
  // Pending writes reach their files before the process ends.
  dialogs.setExitHook([](int) {
    try {
      orv::CloseAllDatabases(true);
    } catch (const std::exception& e) {
      orv::NoteLostCommit(QString(), e);
    }
    orv::ReportLostCommits();
  });
  orv::SetDialogService(&dialogs);

  const QString programFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/");
  // The user's state and cache folders: $XDG_STATE_HOME/orvenil and
  // $XDG_CACHE_HOME/orvenil, by default under ~/.local/state and ~/.cache,
  // each only where it is safe and never in a home of another user.
  const orv::ChosenFolder state = orv::ChooseStateFolder(), cache = orv::ChooseCacheFolder();
  QStringList notes = state.notes + cache.notes;
  notes.removeDuplicates();
  const orv::FormOrvenilFolders folders{programFolder, programFolder + QStringLiteral("Orvenil-Datenbanken/"),
                                        orv::DefaultTemporaryFolder(), state.folder, cache.folder,
                                        orv::EarlierVersionTemporaryFolder()};
  // The point files the command line names, one an argument; the first is imported.
  orv::FormOrvenil form(folders, app.arguments().mid(1));
  // The end of the desktop session or of the terminal closes the window as its close button does;
  // nobody is left to answer a box, which would hold up the end.
  orv::CloseRequestSignals closeRequests([&form, &dialogs] {
    dialogs.setUnattended(true);
    form.RequestClose();
  });
  dialogs.setDialogParent(&form);
  form.Form_Load();
  form.show();
  // Places passed over when the folders were chosen are said once.
  if (!notes.isEmpty())
    dialogs.messageBox(notes.join(QLatin1Char('\n')), orv::MsgButtons::Ok, orv::MsgIcon::Exclamation,
                       orv::kProgramTitle);
  const int code = app.exec();
  try {
    orv::CloseAllDatabases(true);
  } catch (const std::exception& e) {
    orv::NoteLostCommit(QString(), e);  // logged; no window is left to show it
  }
  orv::SetDialogService(nullptr);
  return code;
}
