// The temporary folder's per-instance locks.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include "DbTestSupport.h"
#include "foundation/TempFolderFixture.h"
#include "foundation/OwnFiles.h"
#include "platform/db/TemporaryFolder.h"
#include "support/SecondUser.h"

namespace orv::test {
namespace {

void Touch(const QString& file, const QDateTime& modified) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.write("x");
  f.flush();
  ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

TEST(TemporaryFolderTest, DefaultFolderIsNamedAfterTheUserId) {
  EXPECT_EQ(DefaultTemporaryFolder(), QDir::tempPath() + "/orvenil-" + QString::number(::getuid()) + "/");
}

// A TMPDIR that is not an existing folder by an absolute path gives /tmp, as mkstemp-based tools do.
TEST(TemporaryFolderTest, TmpdirThatIsNoFolderGivesTmp) {
  QTemporaryDir base;
  QFile(base.filePath("Datei")).open(QIODevice::WriteOnly);
  for (const auto& [tmpdir, folder] : {std::pair<QString, QString>{"/home/niemand/tmp", "/tmp"},
                                       {base.filePath("Datei"), "/tmp"}, {"relativ/tmp", "/tmp"},
                                       {"", "/tmp"}, {base.path(), base.path()}}) {
    qputenv("TMPDIR", QFile::encodeName(tmpdir));
    EXPECT_EQ(DefaultTemporaryFolder(), folder + "/orvenil-" + QString::number(::getuid()) + "/");
  }
  qunsetenv("TMPDIR");
}

// A folder another user made before the program's first start is refused, naming it and its owner.
struct ForeignFolder {
  const char* what;
  bool link /* else a folder of mode */, otherUser;
  mode_t mode;
  const char* said;
};

class ForeignTemporaryFolderTest : public ::testing::TestWithParam<ForeignFolder> {};
TEST_P(ForeignTemporaryFolderTest, IsRefusedNamingFolderAndOwner) {
  const ForeignFolder& c = GetParam();
  QTemporaryDir base;
  const QString folder = base.path() + "/orvenil-1000";
  ASSERT_TRUE(c.link ? QFile::link(base.path(), folder)
                     : QDir().mkdir(folder) && ::chmod(QFile::encodeName(folder).constData(), c.mode) == 0);
  if (c.otherUser && !GiveToSecondUser(folder)) GTEST_SKIP() << "needs root";
  TemporaryFolderLock own;
  EXPECT_FALSE(own.acquire(folder));
  const QString& said = own.refusal();
  EXPECT_TRUE(said.contains(folder) && said.contains(UserNameOf(c.otherUser ? kSecondUser : ::getuid())) &&
              said.contains(c.said)) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignTemporaryFolderTest,
                         ::testing::Values(ForeignFolder{"another_users", false, true, 0700, "gehört dem Benutzer"},
                                           ForeignFolder{"writable_by_all", false, false, 0777, "beschreibbar"},
                                           ForeignFolder{"a_link", true, false, 0, "Verknüpfung"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(TemporaryFolderTest, LockCreatesTheFolderAndFindsOtherRunningInstances) {
  QTemporaryDir base;
  const QString folder = base.path() + "/orvenil-test";
  TemporaryFolderLock own;
  ASSERT_TRUE(own.acquire(folder));
  EXPECT_TRUE(own.held());
  EXPECT_EQ(own.folder(), folder + "/");
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_FALSE(own.otherInstancesSince().isValid());
  const QString old = folder + "/tmp_dao_orvenil_alt.mdb";
  Touch(old, QDateTime::currentDateTime().addSecs(-3600));
  EXPECT_TRUE(own.mayDelete(old));

  // A lock of an ended instance is stale and counts for nothing.
  {
    QFile stale(folder + "/orvenil-instance-4000000.lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("4000000\norvenil\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  }
  EXPECT_FALSE(own.otherInstancesSince().isValid());

  // Another running instance (a lock held by a live process).
  QLockFile other(folder + "/orvenil-instance-1.lock");
  ASSERT_TRUE(other.tryLock(0));
  const QString fresh = folder + "/tmp_dao_orvenil_neu.mdb";
  Touch(fresh, QDateTime::currentDateTime().addSecs(5));
  EXPECT_TRUE(own.otherInstancesSince().isValid());
  EXPECT_TRUE(own.mayDelete(old));
  EXPECT_FALSE(own.mayDelete(fresh));
  other.unlock();
  EXPECT_TRUE(own.mayDelete(fresh));
  own.release();
  EXPECT_FALSE(own.held());
}

// After a crash in a container the new process often gets the old one's id:
// the lock left under it is stale, not a running instance.
TEST(TemporaryFolderTest, StaleLockCarryingTheOwnProcessIdIsTakenOver) {
  QTemporaryDir base;
  const QString folder = base.path() + "/orvenil-test/";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString pid = QString::number(QCoreApplication::applicationPid());
  {
    QFile stale(folder + "orvenil-instance-" + pid + ".lock");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write((pid + "\n" + QCoreApplication::applicationName() + "\n" + QSysInfo::machineHostName() + "\n").toUtf8());
  }
  TemporaryFolderLock own;
  EXPECT_TRUE(own.acquire(folder));
  EXPECT_TRUE(own.held());
  EXPECT_EQ(ModeOf(folder), 0700u);  // made with mkpath as 0755: closed to the others
}

}  // namespace
}  // namespace orv::test
