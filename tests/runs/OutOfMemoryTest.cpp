// A run whose row finds no memory on a worker, in a process under a limit of its address space (as
// `ulimit -v` sets it): the program goes on and says that the memory did not suffice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <iostream>
#include <sys/resource.h>

#include "foundation/OrvenilError.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "runs/DatenBlockRun.h"

TEST(OutOfMemoryTest, ARowWithoutMemoryEndsTheRunNotTheProgram) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
  constexpr rlim_t kLimit = rlim_t(1) << 30;
  if (qEnvironmentVariableIsSet("ORV_OOM_CHILD")) {
    QTemporaryDir folder;
    orv::Database db = orv::DBEngine::createDatabase(folder.path() + "/job.mdb");
    db.execute("CREATE TABLE Daten (a TEXT, b TEXT)");
    for (int i = 0; i < 100; ++i) db.execute("INSERT INTO Daten VALUES ('1', NULL)");
    static std::atomic<char*> sink;
    try {
      orv::DatenBlockRun({db, {"a"}, {"b"}}).run(
          100, [](orv::DatenRunRow& row) { delete[] sink.exchange(new char[row.index == 50 ? 2 * kLimit : 1]); },
          [](qint64, orv::DatenRunRow&) {}, [](qint64, qint64) {});
    } catch (const orv::OrvenilError& e) {
      std::cout << e.number() << " " << e.description().toStdString() << std::endl;
    }
    orv::CloseAllDatabases(true);
    return;
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ORV_OOM_CHILD", "1");
  child.setProcessEnvironment(env);
  static const rlimit kAddressSpace{kLimit, kLimit};
  child.setChildProcessModifier([] { setrlimit(RLIMIT_AS, &kAddressSpace); });
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OutOfMemoryTest.*"});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString output = QString::fromUtf8(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_TRUE(output.contains("7 Nicht genug Arbeitsspeicher für die Berechnung!")) << output.toStdString();
}
