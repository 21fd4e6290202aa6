// A surveyor's session headless through the main window, as the program
// runs it (the allocator set up as main() sets it, every command given as a
// click gives it): a Gauss-Krüger file imported, a second file imported over
// it, the heights of the job overwritten from a height file ("nur Höhen
// überschreiben"), and a search of the grid for a text no row holds (the
// whole table searched). For every step its wall time, its own peak memory
// (the peak is set back before each step) and the longest time the window's
// event loop did not run; the session's peak beside the single job's (the
// first import's) as a ratio. The search is timed against a raw sqlite3
// floor of the same work: every row's shown columns read and compared.
//
//   bench_session [points]     (default 2,000,000)
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "bench/BenchSupport.h"
#include "platform/db/DatabaseHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogService.h"
#include "platform/ui/VbToolBar.h"
#include "shell/CoordinateDatabase.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramState.h"

using namespace orv;
using orv::bench::Seconds;

namespace {

// The peak resident memory starts again from what is resident now.
void ResetPeak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// The longest gap between two ticks of a 10 ms timer: how long the window
// did not redraw or take input.
class StallMeter {
 public:
  StallMeter() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      max_ = std::max(max_, since_.restart());
    });
  }
  void start() {
    max_ = 0;
    since_.start();
    timer_.start();
  }
  double stop() {
    QCoreApplication::processEvents();
    timer_.stop();
    return static_cast<double>(max_) / 1000.0;
  }

 private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 max_ = 0;
};

struct Step {
  const char* what;
  double seconds = 0, stall = 0;
  long peak = 0, after = 0;
};

// The raw floor of the search: every row's columns read in stored order and
// compared with the text, ASCII letters without case.
double RawSearch(const QString& path, const QByteArray& text) {
  sqlite3* db = nullptr;
  bench::Check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
  sqlite3_exec(db, bench::kRawPragmas, nullptr, nullptr, nullptr);
  QByteArray columns;
  for (const QString& c : DatenColumnNames())
    if (c != QLatin1String("id")) columns += (columns.isEmpty() ? "" : ", ") + c.toUtf8();
  sqlite3_stmt* sel = nullptr;
  bench::Check(sqlite3_prepare_v2(db, "SELECT rowid, " + columns + " FROM Daten", -1, &sel, nullptr), db);
  const auto start = std::chrono::steady_clock::now();
  long found = 0;
  const int n = sqlite3_column_count(sel);
  while (sqlite3_step(sel) == SQLITE_ROW)
    for (int c = 1; c < n; ++c) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(sel, c));
      if (t && strcasestr(t, text.constData())) {
        ++found;
        break;
      }
    }
  const double s = Seconds(start);
  sqlite3_finalize(sel);
  sqlite3_close(db);
  if (found) std::printf("raw search found %ld rows\n", found);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchApplication application(argc, argv);
  const int n = application.points;

  bench::BenchWindow w;
  FormOrvenil& form = *w.form;
  ScriptedDialogService& dialogs = w.dialogs;

  const QString randomFile = w.root.path() + "/job_random.txt";
  const QString sortedFile = w.root.path() + "/job_sorted.txt";
  const QString heightFile = w.root.path() + "/hoehen.txt";
  bench::WriteGkPointFile(randomFile, n, true);
  bench::WriteGkPointFile(sortedFile, n, false);
  bench::WriteHeightFile(heightFile, n, 2);

  StallMeter stalls;
  std::vector<Step> steps;
  const auto run = [&](const char* what, const std::function<void()>& command) {
    QCoreApplication::processEvents();
    ResetPeak();
    Step step{what};
    stalls.start();
    const auto t0 = std::chrono::steady_clock::now();
    command();
    step.seconds = Seconds(t0);
    step.stall = stalls.stop();
    step.peak = bench::PeakMegabytes();
    step.after = bench::StatusMegabytes("VmRSS");
    steps.push_back(step);
    std::printf("%s: %.2f s, longest stall %.2f s, peak %ld MB, resident after %ld MB (anonymous %ld MB)\n", what,
                step.seconds, step.stall, step.peak, step.after, bench::StatusMegabytes("RssAnon"));
    for (const QString& m : dialogs.messageTexts()) std::printf("  message: %s\n", qPrintable(m));
    dialogs.clearRecords();
    std::fflush(stdout);
  };
  // A command as a click gives it: through the toolbar's own click.
  const auto import = [&](const QString& file, int special) {
    bench::ExpectImportDialogs(dialogs, file, 1, special);
    form.Coolbar2->Click(kKeyDbOeffnen);
  };

  run("first import", [&] { import(randomFile, 0); });
  if (form.GridKooDb->RowCount() != n) {
    std::printf("import failed: %d rows\n", form.GridKooDb->RowCount());
    return 1;
  }
  run("second import", [&] { import(sortedFile, 0); });
  run("heights merge", [&] { import(heightFile, 1); });
  const QString missing = QStringLiteral("nicht-da");
  form.GridKooDb->SetCurrentRow(1);
  // Typed into the grid's search field, then Return.
  auto* field = form.GridKooDb->findChild<QLineEdit*>();
  field->setText(missing);
  run("search of a text no row holds", [&] { field->returnPressed(); });
  const double searchSeconds = steps.back().seconds;
  State().KooDb.commit();
  const double rawSearch = RawSearch(State().KooDbPfad, missing.toUtf8());

  long session = 0;
  for (const Step& s : steps) session = std::max(session, s.peak);
  std::printf("points: %d\n", n);
  std::printf("single job peak %ld MB, session peak %ld MB, session over single job ratio %.2f\n", steps[0].peak,
              session, static_cast<double>(session) / static_cast<double>(steps[0].peak));
  std::printf("search: window %.2f s, raw sqlite3 %.2f s, over raw ratio %.2f\n", searchSeconds, rawSearch,
              searchSeconds / rawSearch);
  return 0;
}
