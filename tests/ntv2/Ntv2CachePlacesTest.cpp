// Where the NTv2 cache stands and whom it is closed to.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QDir>

#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "runs/Ntv2CacheDatabase.h"
#include "runs/Ntv2Run.h"
#include "tests/ntv2/Ntv2GridFiles.h"
#include "tests/support/FatFolder.h"

namespace orv {
namespace {

// A grid around 51.5° N, 0.5° E that shifts every latitude by one second; the shifted latitude of the run.
QString PutGrid(const QString& path) {
  const auto shift = [](double value) { return [value](double, double) { return value; }; };
  test::WriteBytes(path, test::GsaText({183600, 187200, -3600, 3600, 900, 900, shift(1), shift(0)}).toLatin1());
  return path;
}
double Latitude(const Ntv2OpenCache& open) { return Ntv2ShiftPoint(open.grid, 51.5, 0.5, true, 185400, 1800).latitude; }
constexpr double kShifted = 51.5 + 1 / 3600.0;
mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Umask 002: a cache copied in from a temporary folder on another file system is 0600, also over a
// group-writable file; a cache the group may write is built again, whatever a colleague made its rows say.
TEST(Ntv2CachePlaces, CacheOthersMayWriteIsNeitherMadeNorTaken) {
  QTemporaryDir dir, shm("/dev/shm/orvenil-test-XXXXXX");
  if (!shm.isValid()) GTEST_SKIP() << "no /dev/shm";
  const mode_t umaskBefore = ::umask(002);
  const QString grid = PutGrid(dir.filePath("BETA.gsa")), cache = dir.filePath("BETA.mdb");
  for (const char* colleague : {"", "UPDATE [1] SET Zeile1 = Zeile1 + 30"}) {
    if (!*colleague) test::WriteBytes(cache, "alt");
    ::chmod(QFile::encodeName(cache).constData(), 0664);
    if (*colleague) DBEngine::openDatabase(cache).execute(colleague);
    CloseAllDatabases(true);
    EXPECT_NEAR(Latitude(OpenNtv2GridCache(grid, shm.path() + "/", dir.filePath("Cache/"), Database())), kShifted, 1e-9);
    EXPECT_EQ(ModeOf(cache), 0600u);
    CloseAllDatabases(true);
  }
  ::umask(umaskBefore);
}

// A grid on a FAT stick, where no cache can be given a mode: the run has its cache all the same.
TEST(Ntv2CachePlaces, GridOnAMediumWithoutModesHasItsRun) {
  QTemporaryDir dir;
  test::FatFolder stick;
  if (stick.path().isEmpty()) GTEST_SKIP() << test::FatFolder::kMissing;
  EXPECT_NEAR(Latitude(OpenNtv2GridCache(PutGrid(stick.path() + "BETA.gsa"), dir.path() + "/", dir.filePath("Cache/"),
                                         Database())),
              kShifted, 1e-9);
  CloseAllDatabases(true);
}

// No cache folder (HOME unset or missing, one that cannot be made): the cache stands beside the grid,
// stamped with a key in the private temporary folder, and the next run takes it.
TEST(Ntv2CachePlaces, NoCacheFolderStillHasItsRunsBesideTheGrid) {
  QTemporaryDir dir;
  test::WriteBytes(dir.filePath("Datei"), "x");
  for (const QString& cacheFolder : {QString(), dir.filePath("Datei/Cache/")}) {
    const QString grid = PutGrid(dir.filePath("BETA.gsa"));
    QFile::remove(dir.filePath("BETA.mdb"));
    const auto run = [&] { return OpenNtv2GridCache(grid, dir.filePath("Temp/"), cacheFolder, Database()); };
    run();
    CloseAllDatabases(true);
    const Ntv2OpenCache reused = run();
    EXPECT_EQ(reused.database.name(), dir.filePath("BETA.mdb"));
    EXPECT_TRUE(reused.buildPath.isEmpty() && std::abs(Latitude(reused) - kShifted) < 1e-9);
    CloseAllDatabases(true);
  }
}

}  // namespace
}  // namespace orv
