// Where the temporary folder lies when TMPDIR names no folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/db/TemporaryFolder.h"

namespace orv::test {
namespace {

// TMPDIR that is not an existing folder by an absolute path gives /tmp, as mkstemp-based tools do.
TEST(TemporaryFolderPlaceTest, TmpdirThatIsNoFolderGivesTmp) {
  QTemporaryDir base;
  QFile file(base.filePath("Datei"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QByteArray before = qgetenv("TMPDIR");
  const QString uid = QString::number(::getuid());
  const struct {
    QString tmpdir, folder;
  } cases[] = {{"/home/niemand/tmp", "/tmp"},
               {base.filePath("Datei"), "/tmp"},
               {"relativ/tmp", "/tmp"},
               {"", "/tmp"},
               {base.path(), base.path()}};
  for (const auto& c : cases) {
    qputenv("TMPDIR", QFile::encodeName(c.tmpdir));
    EXPECT_EQ(DefaultTemporaryFolder(), c.folder + "/orvenil-" + uid + "/") << c.tmpdir.toStdString();
  }
  qputenv("TMPDIR", before);
  if (before.isEmpty()) qunsetenv("TMPDIR");
}

}  // namespace
}  // namespace orv::test
