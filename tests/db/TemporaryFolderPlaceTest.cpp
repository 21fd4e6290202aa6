// Where the temporary folder lies when TMPDIR names no folder.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/db/TemporaryFolder.h"

namespace orv {
namespace {

// A TMPDIR that is not an existing folder by an absolute path gives /tmp, as mkstemp-based tools do.
TEST(TemporaryFolderPlaceTest, TmpdirThatIsNoFolderGivesTmp) {
  QTemporaryDir base;
  QFile(base.filePath("Datei")).open(QIODevice::WriteOnly);
  const QString own = "/orvenil-" + QString::number(::getuid()) + "/";
  for (const auto& [tmpdir, folder] : {std::pair<QString, QString>{"/home/niemand/tmp", "/tmp"},
                                       {base.filePath("Datei"), "/tmp"}, {"relativ/tmp", "/tmp"},
                                       {"", "/tmp"}, {base.path(), base.path()}}) {
    qputenv("TMPDIR", QFile::encodeName(tmpdir));
    EXPECT_EQ(DefaultTemporaryFolder(), folder + own) << tmpdir.toStdString();
  }
  qunsetenv("TMPDIR");
}

}  // namespace
}  // namespace orv
