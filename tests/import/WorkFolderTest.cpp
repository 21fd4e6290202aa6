// The folder of the work databases at start: one another user took first is
// replaced by a private one, one on a medium that cannot hold them is named,
// and an import without a work database says so instead of blaming the file.
#include <QDir>

#include "ImportFixture.h"
#include "support/FatFolder.h"
#include "support/SecondUser.h"

namespace {

const auto kGaussKrueger = [](orv::FormOrvenilSystemAuswahl& d) { d.Startsys->select(1); };
const QStringList kPoints = {"1 K1 4512345.678 5712345.678 101.5", "2 K2 4512355.678 5712355.678 102.5"};

// Another user made the usual temporary folder first: the start says why once, works in a new private
// folder beside it and imports there.
TEST_F(ImportTest, TemporaryFolderTakenByAnotherUserIsReplaced) {
  if (!orv::test::GiveToSecondUser(QDir::cleanPath(folders.tempFolder))) GTEST_SKIP() << "needs root";
  putAllTables();
  dialogs->expectMessage("Die temporären Datenbanken werden stattdessen im Ordner " + root.path() + "/orvenil-" +
                         QString::number(::getuid()) + "-");
  start();
  EXPECT_TRUE(dialogs->allDone());
  EXPECT_TRUE(orv::State().TempVerzeichnis.startsWith(root.path() + "/orvenil-"));
  runImport(writeFile("punkte.txt", kPoints), 1, kGaussKrueger);
  EXPECT_EQ(rows().size(), 2);
  EXPECT_TRUE(dialogs->allDone());
}

// A temporary folder on a FAT stick: the databases are worked there, or the start names the folder and
// why, and an import then says that there is no work database, never that the point file is wrong.
TEST_F(ImportTest, TemporaryFolderOnAMediumWithoutModesWorksOrIsNamed) {
  orv::test::FatFolder stick;
  if (stick.path().isEmpty()) GTEST_SKIP() << stick.skipReason().toStdString();
  folders.tempFolder = stick.path() + "tmp/";
  putAllTables();
  dialogs->setAcceptOkMessages(true);
  start();
  const QString atStart = dialogs->messageTexts().join("|");
  dialogs->clearRecords();
  runImport(writeFile("punkte.txt", kPoints), 1, kGaussKrueger);
  const QString onImport = dialogs->messageTexts().join("|");
  if (QFileInfo(orv::State().KooDbPfad).isFile()) {
    EXPECT_EQ(rows().size(), 2) << onImport.toStdString();
  } else {
    EXPECT_TRUE(atStart.contains("können die Arbeitsdatenbanken nicht angelegt werden") &&
                atStart.contains(folders.tempFolder))
        << atStart.toStdString();
    EXPECT_TRUE(onImport.contains("Es gibt keine Arbeitsdatenbank")) << onImport.toStdString();
  }
  EXPECT_FALSE(onImport.contains("Bitte prüfen Sie Ihre Daten")) << onImport.toStdString();
  form.reset();
  orv::CloseAllDatabases(true);
}

}  // namespace
