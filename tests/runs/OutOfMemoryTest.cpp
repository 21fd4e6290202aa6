// A run whose row finds no memory on a worker, in a process under a limit of its address space (as
// `ulimit -v` sets it): the program goes on and says that the memory did not suffice.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <iostream>
#include <sys/resource.h>

#include "foundation/OrvenilError.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "runs/DatenBlockRun.h"

namespace {
constexpr rlim_t kLimit = rlim_t(1) << 30;

// A run under the limit whose row 50 asks for twice that; prints the error it ends with.
void RunUnderTheLimit() {
  const rlimit addressSpace{kLimit, kLimit};
  setrlimit(RLIMIT_AS, &addressSpace);
  QTemporaryDir folder;
  orv::Database db = orv::DBEngine::createDatabase(folder.path() + "/job.mdb");
  db.execute("CREATE TABLE Daten (a TEXT, b TEXT)");
  for (int i = 0; i < 100; ++i) db.execute("INSERT INTO Daten VALUES ('1', NULL)");
  static std::atomic<char*> sink;
  try {
    orv::DatenBlockRun({db, {"a"}, {"b"}}).run(
        100, [](orv::DatenRunRow& r) { delete[] sink.exchange(new char[r.index == 50 ? 2 * kLimit : 1]); },
        [](qint64, orv::DatenRunRow&) {}, [](qint64, qint64) {});
  } catch (const orv::OrvenilError& e) {
    std::cerr << e.number() << " " << e.description().toStdString() << std::endl;
  }
  orv::CloseAllDatabases(true);
  std::_Exit(0);
}
}  // namespace

TEST(OutOfMemoryTest, ARowWithoutMemoryEndsTheRunNotTheProgram) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, with no other test's workers
  EXPECT_EXIT(RunUnderTheLimit(), ::testing::ExitedWithCode(0),
              "7 Nicht genug Arbeitsspeicher für die Berechnung!");
}
