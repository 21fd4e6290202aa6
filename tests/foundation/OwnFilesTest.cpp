// The modes of the files the program writes, and the links it follows.
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>

#include "TempFolderFixture.h"
#include "foundation/OrvenilError.h"
#include "foundation/OwnFiles.h"
#include "foundation/ReplacingFile.h"
#include "foundation/TextLineWriter.h"

namespace orv {
namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class OwnFilesTest : public TempFolderTest {
 public:
  // Writes text to target through a ReplacingFile; its error, "" on success.
  static QString writeThrough(const QString& target, const QByteArray& text) {
    ReplacingFile file;
    if (!file.openFor(target)) return file.lastError();
    file.write(text);
    return file.commit() ? QString() : file.lastError();
  }
};

// A written file is as open as the user's umask makes a new file; one that
// replaces a file keeps that file's mode, narrower or wider.
struct ModeCase {
  const char* what;
  mode_t umask;
  mode_t before;  // 0: no file there yet
  mode_t after;
};

class WrittenFileModeTest : public OwnFilesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(WrittenFileModeTest, FollowsTheUmaskOrTheReplacedFile) {
  const ModeCase& c = GetParam();
  const QString target = path("privat.pkt");
  if (c.before) {
    put("privat.pkt", "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.before), 0);
  }
  const mode_t umaskBefore = ::umask(c.umask);
  const QString error = writeThrough(target, "neu");
  ::umask(umaskBefore);
  ASSERT_EQ(error, QString());
  EXPECT_EQ(bytesOf(target), "neu");
  EXPECT_EQ(ModeOf(target), c.after) << std::oct << ModeOf(target);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrittenFileModeTest,
                         ::testing::Values(ModeCase{"new_usual_umask", 022, 0, 0644},
                                           ModeCase{"new_private_umask", 077, 0, 0600},
                                           ModeCase{"replaces_a_private_file", 022, 0600, 0600},
                                           ModeCase{"replaces_a_group_file", 077, 0664, 0664}),
                         [](const auto& info) { return std::string(info.param.what); });

// A link another user left where the program writes is not followed, also
// when the user's own link leads to it: the file it leads to stays as it
// was, and the message names the link and its owner.
struct LinkCase {
  const char* what;
  QString (*write)(const QString& target, const QByteArray& text);
  bool throughOwnLink;
};

QString WriteLines(const QString& target, const QByteArray& text) {
  try {
    TextLineWriter writer(target);
    writer.writeLine(QString::fromLatin1(text));
    writer.close();
    return QString();
  } catch (const OrvenilError& e) {
    return e.description();
  }
}

class ForeignLinkTest : public OwnFilesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ForeignLinkTest, IsNotFollowed) {
  const QString notes = put("Notizen.txt", "meine Notizen"), link = path("fahrt.pkt");
  ASSERT_TRUE(QFile::link(notes, link));
  if (::lchown(QFile::encodeName(link).constData(), 65534, 65534) != 0 || ::getuid() == 65534)
    GTEST_SKIP() << "a link of another user needs root here";
  const QString target = GetParam().throughOwnLink ? path("eigen.pkt") : link;
  if (GetParam().throughOwnLink) {
    ASSERT_TRUE(QFile::link(link, target));
  }
  const QString error = GetParam().write(target, "Punktliste");
  EXPECT_TRUE(error.contains(link) && error.contains(UserNameOf(65534))) << error.toStdString();
  EXPECT_EQ(bytesOf(notes), "meine Notizen");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::System).size(),
            GetParam().throughOwnLink ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Writers, ForeignLinkTest,
                         ::testing::Values(LinkCase{"replacing_file", &OwnFilesTest::writeThrough, false},
                                           LinkCase{"through_own_link", &OwnFilesTest::writeThrough, true},
                                           LinkCase{"text_line_writer", &WriteLines, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace orv
