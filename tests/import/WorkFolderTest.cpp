// The folder of the work databases at start.
#include "ImportFixture.h"
#include "support/FatFolder.h"
#include "support/SecondUser.h"

namespace {

const auto kGaussKrueger = [](orv::FormOrvenilSystemAuswahl& d) { d.Startsys->select(1); };
const QStringList kPoints = {"1 K1 4512345.678 5712345.678 101.5", "2 K2 4512355.678 5712355.678 102.5"};

// Another user made the usual temporary folder first: the start says why, once, and the job is worked
// in a new private folder beside it.
TEST_F(ImportTest, TemporaryFolderTakenByAnotherUserIsReplaced) {
  if (!orv::test::GiveToSecondUser(QDir::cleanPath(folders.tempFolder))) GTEST_SKIP() << "needs root";
  putAllTables();
  dialogs->expectMessage("stattdessen im Ordner " + root.path() + "/orvenil-" + QString::number(::getuid()) + "-");
  start();
  runImport(writeFile("punkte.txt", kPoints), 1, kGaussKrueger);
  EXPECT_EQ(rows().size(), 2);
  EXPECT_TRUE(dialogs->allDone());
}

// A temporary folder on a FAT stick: the job is worked there, or the start names the folder and why and
// an import says there is no work database, never that the point file is wrong.
TEST_F(ImportTest, TemporaryFolderOnAMediumWithoutModesWorksOrIsNamed) {
  orv::test::FatFolder stick;
  if (stick.path().isEmpty()) GTEST_SKIP() << orv::test::FatFolder::kMissing;
  folders.tempFolder = stick.path() + "tmp/";
  putAllTables();
  dialogs->setAcceptOkMessages(true);
  start();
  runImport(writeFile("punkte.txt", kPoints), 1, kGaussKrueger);
  const QString said = dialogs->messageTexts().join("|");
  EXPECT_TRUE(QFileInfo(orv::State().KooDbPfad).isFile()
                  ? rows().size() == 2
                  : said.contains(folders.tempFolder + " können die Arbeitsdatenbanken nicht angelegt werden") &&
                        said.contains("Es gibt keine Arbeitsdatenbank"))
      << said.toStdString();
  EXPECT_FALSE(said.contains("Bitte prüfen Sie Ihre Daten")) << said.toStdString();
  form.reset();
  orv::CloseAllDatabases(true);
}

}  // namespace
