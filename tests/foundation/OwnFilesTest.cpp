// The modes of the files the program writes, and the links it follows.
#include <QDir>

#include "TempFolderFixture.h"
#include "foundation/FileText.h"
#include "foundation/OrvenilError.h"
#include "foundation/OwnFiles.h"
#include "foundation/ReplacingFile.h"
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

INSTANTIATE_TEST_SUITE_P(Writers, ForeignLinkTest, ::testing::Values(&WriteReplacing, &WriteText));

}  // namespace
}  // namespace orv
