// Work on the block workers that finds no memory, in a process under a
// limit of its address space (as `ulimit -v` sets it): the program goes on,
// and the window thread learns that the memory did not suffice.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <iostream>
#include <new>
#include <sys/resource.h>

#include "foundation/BlockWorkers.h"
#include "foundation/OrvenilError.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "runs/DatenBlockRun.h"

using namespace orv;

namespace {

const char* kCaseVariable = "ORV_OOM_CASE";
constexpr rlim_t kLimit = rlim_t(1) << 30;

// An item that needs more memory than the limit leaves.
void AllocateTooMuch() {
  static std::atomic<char*> sink;
  char* block = new char[size_t(2) << 30];
  block[0] = 1;
  sink = block;
  delete[] sink.load();
}

// In the limited process: the case's work, then what reached this thread.
void RunCase(const QString& name, const QString& folder) {
  try {
    if (name == "workers") {
      BlockWorkers workers;
      workers.start(1000, [](size_t i) {
        if (i == 500) AllocateTooMuch();
      });
      workers.join();
    } else {
      Database db = DBEngine::createDatabase(folder + "/job.mdb");
      db.execute("CREATE TABLE Daten (a TEXT, b TEXT)");
      for (int i = 0; i < 100; ++i) db.execute("INSERT INTO Daten VALUES ('1', NULL)");
      DatenBlockRun walk(db, {"a"}, {"b"});
      const auto compute = [](DatenRunRow& row) {
        if (row.index == 50) AllocateTooMuch();
        row.out.add(QStringLiteral("2"));
      };
      walk.run(100, compute, [](qint64, DatenRunRow&) {}, [](qint64, qint64) {});
    }
    std::cout << "durchgelaufen" << std::endl;
  } catch (const std::bad_alloc&) {
    std::cout << "std::bad_alloc" << std::endl;
  } catch (const OrvenilError& e) {
    std::cout << e.number() << " " << e.description().toStdString() << std::endl;
  }
  CloseAllDatabases(true);
}

}  // namespace

TEST(OutOfMemoryTest, AWorkerWithoutMemoryEndsTheWorkNotTheProgram) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
  if (qEnvironmentVariableIsSet(kCaseVariable)) {
    QTemporaryDir folder;
    return RunCase(qEnvironmentVariable(kCaseVariable), folder.path());
  }
  const struct {
    const char* name;
    const char* said;  // on the window thread
  } cases[] = {{"workers", "std::bad_alloc"}, {"run", "7 Nicht genug Arbeitsspeicher für die Berechnung!"}};
  for (const auto& c : cases) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kCaseVariable, c.name);
    child.setProcessEnvironment(env);
    child.setChildProcessModifier([] {
      const rlimit limit{kLimit, kLimit};
      setrlimit(RLIMIT_AS, &limit);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=OutOfMemoryTest.AWorkerWithoutMemoryEndsTheWorkNotTheProgram"});
    ASSERT_TRUE(child.waitForFinished(120000)) << c.name;
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << c.name << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8(c.said))) << c.name << "\n" << output.toStdString();
  }
}
