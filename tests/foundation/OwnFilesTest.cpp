// The modes of the files the program writes, and the links it follows.
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>

#include "TempFolderFixture.h"
#include "foundation/FileText.h"
#include "foundation/OrvenilError.h"
#include "foundation/OwnFiles.h"
#include "foundation/ReplacingFile.h"
#include "foundation/ReplacingFileSet.h"
#include "support/SecondUser.h"

namespace orv {
namespace {

// Writes to target as an export does, or as a text file is written; the error, "" on success.
QString WriteReplacing(const QString& target) {
  ReplacingFile file;
  if (!file.openFor(target)) return file.lastError();
  file.write("neu");
  return file.commit() ? QString() : file.lastError();
}
QString WriteText(const QString& target) try {
  WriteFileText(target, "neu");
  return QString();
} catch (const OrvenilError& e) {
  return e.description();
}

// A new file is as open as the umask lets it be; one that replaces another keeps its mode, narrower or wider.
struct ModeCase {
  const char* what;
  mode_t umask, before /* 0: no file yet */, after;
};
class WrittenFileModeTest : public TempFolderTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WrittenFileModeTest, FollowsTheUmaskOrTheReplacedFile) {
  const ModeCase& c = GetParam();
  const QString target = path("privat.pkt");
  ASSERT_TRUE(!c.before || ::chmod(QFile::encodeName(put("privat.pkt", "alt")).constData(), c.before) == 0);
  const mode_t umaskBefore = ::umask(c.umask);
  EXPECT_EQ(WriteReplacing(target), QString());
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(target), c.after) << std::oct << ModeOf(target);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenFileModeTest,
                         ::testing::Values(ModeCase{"new_usual_umask", 022, 0, 0644},
                                           ModeCase{"new_private_umask", 077, 0, 0600},
                                           ModeCase{"replaces_a_private_file", 022, 0600, 0600},
                                           ModeCase{"replaces_a_group_file", 077, 0664, 0664}),
                         [](const auto& info) { return std::string(info.param.what); });

// Another user's link where the program writes is not followed; the message names it and its owner.
using Writer = QString (*)(const QString& target);
class ForeignLinkTest : public TempFolderTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(ForeignLinkTest, IsNotFollowed) {
  const QString notes = put("Notizen.txt", "meine Notizen"), link = path("fahrt.pkt");
  ASSERT_TRUE(QFile::link(notes, link));
  if (!test::GiveToSecondUser(link) || ::getuid() == test::kSecondUser) GTEST_SKIP() << "needs root";
  const QString error = GetParam()(link);
  EXPECT_TRUE(error.contains(link) && error.contains(UserNameOf(test::kSecondUser))) << error.toStdString();
  EXPECT_EQ(bytesOf(notes), "meine Notizen");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::System).size(), 2);  // no temporary file left
}

// Nor is it followed at a folder on the way: a colleague's link "aktuell" to the user's own folder.
TEST_P(ForeignLinkTest, IsNotFollowedAtAFolderOnTheWay) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Privat"));
  const QString mine = put("Privat/Auftrag.txt", "mein Auftrag"), link = path("aktuell");
  ASSERT_TRUE(QFile::link(path("Privat"), link));
  if (!test::GiveToSecondUser(link) || ::getuid() == test::kSecondUser) GTEST_SKIP() << "needs root";
  const QString error = GetParam()(link + "/Auftrag.txt");
  EXPECT_TRUE(error.contains(link) && error.contains(UserNameOf(test::kSecondUser))) << error.toStdString();
  EXPECT_EQ(bytesOf(mine), "mein Auftrag");
  EXPECT_EQ(QDir(path("Privat")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Writers, ForeignLinkTest, ::testing::Values(&WriteReplacing, &WriteText));

// The file goes where the path led when it was opened, also when a link on the way is re-pointed meanwhile.
TEST_F(TempFolderTest, AFileIsPutWhereItsPathLedWhenItWasOpened) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("A") && QDir(dir_.path()).mkdir("B"));
  ASSERT_TRUE(QFile::link(path("A"), path("aktuell")));
  ReplacingFile file;
  ASSERT_TRUE(file.openFor(path("aktuell/Auftrag.txt"))) << file.lastError().toStdString();
  ASSERT_TRUE(QFile::remove(path("aktuell")) && QFile::link(path("B"), path("aktuell")));
  file.write("neu");
  EXPECT_TRUE(file.commit()) << file.lastError().toStdString();
  EXPECT_EQ(bytesOf(path("A/Auftrag.txt")), "neu");
  EXPECT_EQ(QDir(path("B")).entryList(QDir::Files | QDir::Hidden).size(), 0);
  // A set reached through the user's own folder link is journaled where it lies.
  ReplacingFileSet set({path("aktuell/fahrt.csv"), path("aktuell/fahrt.pkt")});
  set.file(path("aktuell/fahrt.pkt")).write("neu");
  EXPECT_NO_THROW(set.commit());
  EXPECT_EQ(bytesOf(path("B/fahrt.pkt")), "neu");
}

// In a folder shared by a default ACL, a new export gets the group's write bit as any program's file does.
TEST_F(TempFolderTest, ANewFileTakesWhatTheFoldersDefaultAclGives) {
  const QString folder = path("Projekt");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Projekt"));
  if (QProcess::execute("setfacl", {"-m", "d:g:0:rwx", folder}) != 0)
    GTEST_SKIP() << "no default ACL can be set here (setfacl of the acl package)";
  const mode_t umaskBefore = ::umask(022);
  ::close(::open(QFile::encodeName(folder + "/anderes.txt").constData(), O_CREAT | O_WRONLY, 0666));
  EXPECT_EQ(WriteReplacing(folder + "/export.txt"), QString());
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(folder + "/export.txt"), 0664u) << std::oct << ModeOf(folder + "/export.txt");
  EXPECT_EQ(ModeOf(folder + "/export.txt"), ModeOf(folder + "/anderes.txt"));
}

// In a sticky team folder a colleague's files may be written but not replaced: the set is refused with that
// reason before any second name is made that the user could not remove again.
TEST_F(TempFolderTest, AColleaguesSetInAStickyFolderIsRefusedWithoutBackups) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives files to a second user";
  const QString team = path("Team");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("Team"));
  ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
  ::chmod(QFile::encodeName(team).constData(), 01777);
  const QStringList names{"Bericht.csv", "Bericht.lne", "Bericht.pkt"};
  QStringList paths;
  for (const QString& name : names) {
    paths << put("Team/" + name, "vom Kollegen");
    ::chmod(QFile::encodeName(paths.last()).constData(), 0666);
  }
  test::RunAsSecondUser([&] {
    try {
      ReplacingFileSet set(paths);
      for (const QString& p : paths) set.file(p).write("neu");
      set.commit();
      return QStringLiteral("written");
    } catch (const OrvenilError& e) {
      return e.description().contains("Bericht.csv konnte nicht geschrieben werden: Nur ihr Eigentümer root darf "
                                      "sie in diesem Ordner ersetzen")
                 ? QString()
                 : e.description();
    }
  });
  EXPECT_EQ(QDir(team).entryList(QDir::Files | QDir::Hidden | QDir::System), names);
  for (const QString& p : paths) EXPECT_EQ(bytesOf(p), "vom Kollegen");
}

}  // namespace
}  // namespace orv
