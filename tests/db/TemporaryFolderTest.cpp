// The temporary folder's per-instance locks.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include "DbTestSupport.h"
#include "foundation/OwnFiles.h"
#include "platform/db/TemporaryFolder.h"

namespace orv::test {
namespace {

void Touch(const QString& file, const QDateTime& modified) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.write("x");
  f.flush();
  ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
}

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Gives path to the other user (uid 65534) as the test runs as root; false
// where it cannot.
bool GiveToOtherUser(const QString& path) { return ::lchown(QFile::encodeName(path).constData(), 65534, 65534) == 0; }

TEST(TemporaryFolderTest, DefaultFolderIsNamedAfterTheUserIdNotAfterUser) {
  qputenv("USER", "jemand");
  EXPECT_EQ(DefaultTemporaryFolder(), QDir::tempPath() + "/orvenil-" + QString::number(::getuid()) + "/");
  qunsetenv("USER");
}

// Another user made the folder before the program's first start: it is
// refused, naming the folder and its owner, and no lock goes there.
struct ForeignFolder {
  const char* what;
  std::function<bool(const QString& folder, const QString& elsewhere)> make;  // false: cannot here
  const char* said;
};

class ForeignTemporaryFolderTest : public ::testing::TestWithParam<ForeignFolder> {};

TEST_P(ForeignTemporaryFolderTest, IsRefusedNamingFolderAndOwner) {
  QTemporaryDir base;
  const QString folder = base.path() + "/orvenil-1000", elsewhere = base.path() + "/anderswo";
  ASSERT_TRUE(QDir().mkdir(elsewhere) && ::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
  if (!GetParam().make(folder, elsewhere)) GTEST_SKIP() << "another user's file needs root here";
  TemporaryFolderLock own;
  EXPECT_FALSE(own.acquire(folder));
  EXPECT_FALSE(own.held());
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
  EXPECT_TRUE(own.refusal().contains(folder)) << own.refusal().toStdString();
  EXPECT_TRUE(own.refusal().contains(UserNameOf(st.st_uid))) << own.refusal().toStdString();
  EXPECT_TRUE(own.refusal().contains(GetParam().said)) << own.refusal().toStdString();
  EXPECT_TRUE(QDir(elsewhere).isEmpty());
  EXPECT_EQ(ModeOf(elsewhere) & 0777, 0755u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignTemporaryFolderTest,
    ::testing::Values(
        ForeignFolder{"another user's folder",
                      [](const QString& f, const QString&) {
                        return QDir().mkdir(f) && ::chmod(QFile::encodeName(f).constData(), 0700) == 0 &&
                               GiveToOtherUser(f);
                      },
                      "gehört dem Benutzer"},
        ForeignFolder{"a folder everyone may write into",
                      [](const QString& f, const QString&) {
                        return QDir().mkdir(f) && ::chmod(QFile::encodeName(f).constData(), 0777) == 0;
                      },
                      "beschreibbar"},
        ForeignFolder{"a link to another folder",
                      [](const QString& f, const QString& elsewhere) { return QFile::link(elsewhere, f); },
                      "Verknüpfung"},
        ForeignFolder{"a file", [](const QString& f, const QString&) { return QFile(f).open(QIODevice::WriteOnly); },
                      "keinen Ordner"}),
    [](const auto& info) {
      QString name = QString::fromLatin1(info.param.what);
      name.replace(QRegularExpression("[^A-Za-z]"), "_");
      return name.toStdString();
    });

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
