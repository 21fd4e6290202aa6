// Where the NTv2 cache stands and whom it is closed to: a cache others may
// write is never taken, a grid on a medium without file modes and a user
// without a cache folder still have their runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "runs/Ntv2CacheDatabase.h"
#include "runs/Ntv2Run.h"
#include "tests/ntv2/Ntv2GridFiles.h"
#include "tests/support/FatFolder.h"

namespace orv {
namespace {

class Ntv2CachePlaces : public ::testing::Test {
 protected:
  void TearDown() override { CloseAllDatabases(true); }
  QString path(const QString& name) const { return dir.filePath(name); }
  // A grid around 51.5° N, 0.5° E that shifts every latitude by one second.
  static QString PutGrid(const QString& path) {
    test::WriteBytes(path, test::GsaText({183600, 187200, -3600, 3600, 900, 900, [](double, double) { return 1.0; },
                                          [](double, double) { return 0.0; }})
                               .toLatin1());
    return path;
  }
  static double Latitude(const Ntv2OpenCache& open) {
    return Ntv2ShiftPoint(open.grid, 51.5, 0.5, true, 51.5 * 3600, 1800).latitude;
  }
  static mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  QTemporaryDir dir;
};

// With umask 002 in a group's folder the cache is the user's alone, also where it replaces a group-writable
// file (the build copied from a temporary folder on another file system); a cache that the group may write
// is built again, whatever its rows say.
TEST_F(Ntv2CachePlaces, CacheOthersMayWriteIsNeitherMadeNorTaken) {
  QTemporaryDir shm(QStringLiteral("/dev/shm/orvenil-test-XXXXXX"));
  if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
  const mode_t umaskBefore = ::umask(002);
  const QString grid = PutGrid(path("BETA.gsa")), cache = path("BETA.mdb");
  for (const bool replacesGroupFile : {true, false}) {
    if (replacesGroupFile) {
      test::WriteBytes(cache, "alt");
      ::chmod(QFile::encodeName(cache).constData(), 0664);
    } else {
      ::chmod(QFile::encodeName(cache).constData(), 0664);
      DBEngine::openDatabase(cache).execute("UPDATE [1] SET Zeile1 = Zeile1 + 30");
      CloseAllDatabases(true);
    }
    const Ntv2OpenCache open = OpenNtv2GridCache(grid, shm.path() + "/", path("Cache/"), Database());
    EXPECT_EQ(open.database.name(), cache);
    EXPECT_NEAR(Latitude(open), 51.5 + 1 / 3600.0, 1e-9) << replacesGroupFile;
    EXPECT_EQ(Mode(cache), 0600u) << replacesGroupFile;
    CloseAllDatabases(true);
  }
  ::umask(umaskBefore);
}

// A grid on a FAT stick: the cache cannot be given a mode there and stands in the user's cache folder.
TEST_F(Ntv2CachePlaces, GridOnAMediumWithoutModesHasItsRun) {
  test::FatFolder stick;
  if (stick.path().isEmpty()) GTEST_SKIP() << stick.skipReason().toStdString();
  const QString grid = PutGrid(stick.path() + "BETA.gsa");
  const Ntv2OpenCache open = OpenNtv2GridCache(grid, dir.path() + "/", path("Cache/"), Database());
  EXPECT_NEAR(Latitude(open), 51.5 + 1 / 3600.0, 1e-9);
  EXPECT_TRUE(open.database.name() == Ntv2CachePath(grid) ||
              open.database.name() == Ntv2OwnCachePath(grid, path("Cache/")))
      << open.database.name().toStdString();
}

// No cache folder (HOME unset or missing, a cache folder that cannot be made): the cache stands beside
// the grid, stamped with a key in the private temporary folder, and is taken again by the next run.
TEST_F(Ntv2CachePlaces, NoCacheFolderStillHasItsRunsBesideTheGrid) {
  test::WriteBytes(path("Datei"), "x");
  for (const QString& cacheFolder : {QString(), path("Datei/Cache/")}) {
    const QString grid = PutGrid(path("BETA.gsa"));
    QFile::remove(path("BETA.mdb"));
    ASSERT_TRUE(QDir().mkpath(path("Temp")));
    const auto run = [&] { return OpenNtv2GridCache(grid, path("Temp/"), cacheFolder, Database()); };
    const Ntv2OpenCache built = run();
    CloseAllDatabases(true);
    const Ntv2OpenCache reused = run();
    EXPECT_EQ(reused.database.name(), path("BETA.mdb")) << cacheFolder.toStdString();
    EXPECT_TRUE(reused.buildPath.isEmpty()) << cacheFolder.toStdString();
    EXPECT_NEAR(Latitude(reused), 51.5 + 1 / 3600.0, 1e-9);
    CloseAllDatabases(true);
  }
}

}  // namespace
}  // namespace orv
