// The merge "nur Höhen überschreiben" headless through the main window: a
// Gauss-Krüger job in random point order imported through the toolbar, then
// a height file of every point of the job (new heights) merged into it
// through the toolbar as a user does; wall time. Then, in the same run, the
// raw sqlite3 floor of the same work on a copy of the job as the merge found
// it: the file's lines read into a table of a database of their own (point
// number, line) indexed by point number, then for every job row in stored
// order one look-up of its trimmed point number and, where found, one UPDATE
// of the columns the merge wrote, with the texts it wrote (read from the
// merged job before each timed block), in one transaction.
//
//   bench_merge [points]     (default 2,000,000)
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/db/DatabaseHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ScriptedDialogService.h"
#include "platform/ui/VbToolBar.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramState.h"

using namespace orv;
using orv::bench::Check;
using orv::bench::Seconds;

namespace {

// The columns the merge writes for a row of a projected job.
const char* const kWritten[] = {"sZe", "sHg", "sZori", "sXz", "sYz", "sZz"};
constexpr int kWrittenCount = 6;

std::string Trimmed(const unsigned char* text) {
  std::string s = text ? reinterpret_cast<const char*>(text) : "";
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

double RawMerge(const QString& startCopy, const QString& mergedJob, const QString& linesPath, const QString& file) {
  sqlite3* db = nullptr;
  Check(sqlite3_open(startCopy.toUtf8().constData(), &db), db);
  sqlite3_exec(db, bench::kRawPragmas, nullptr, nullptr, nullptr);
  sqlite3* lines = nullptr;
  QFile::remove(linesPath);
  Check(sqlite3_open(linesPath.toUtf8().constData(), &lines), lines);
  sqlite3_exec(lines, bench::kRawPragmas, nullptr, nullptr, nullptr);
  sqlite3* job = nullptr;
  Check(sqlite3_open_v2(mergedJob.toUtf8().constData(), &job, SQLITE_OPEN_READONLY, nullptr), job);

  double timed = 0;
  auto start = std::chrono::steady_clock::now();
  // The file's lines into their table, then its index.
  sqlite3_exec(lines, "CREATE TABLE Daten (id TEXT, Zeile TEXT); BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  Check(sqlite3_prepare_v2(lines, "INSERT INTO Daten (id, Zeile) VALUES (?1, ?2)", -1, &ins, nullptr), lines);
  std::FILE* in = std::fopen(file.toUtf8().constData(), "rb");
  char line[256];
  while (std::fgets(line, sizeof line, in)) {
    size_t len = std::strcspn(line, "\r\n");
    line[len] = 0;
    const size_t idLen = std::strcspn(line, " \t");
    sqlite3_bind_text(ins, 1, line, static_cast<int>(idLen), SQLITE_STATIC);
    sqlite3_bind_text(ins, 2, line, static_cast<int>(len), SQLITE_STATIC);
    if (sqlite3_step(ins) != SQLITE_DONE) Check(SQLITE_ERROR, lines);
    sqlite3_reset(ins);
  }
  std::fclose(in);
  sqlite3_finalize(ins);
  Check(sqlite3_exec(lines, "CREATE INDEX lines_id ON Daten (id); COMMIT", nullptr, nullptr, nullptr), lines);
  timed += Seconds(start);

  // One look-up per job row, one update where found.
  sqlite3_stmt *rows = nullptr, *find = nullptr, *upd = nullptr, *texts = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT rowid, Punkt FROM Daten WHERE rowid >= ?1 AND rowid < ?2 ORDER BY rowid", -1,
                           &rows, nullptr),
        db);
  Check(sqlite3_prepare_v2(lines, "SELECT Zeile FROM Daten WHERE id = ?1 ORDER BY rowid LIMIT 1", -1, &find, nullptr),
        lines);
  std::string set = "UPDATE Daten SET ";
  std::string cols;
  for (int c = 0; c < kWrittenCount; ++c) {
    set += std::string(c ? ", " : "") + kWritten[c] + " = ?" + std::to_string(c + 1);
    cols += std::string(c ? ", " : "") + kWritten[c];
  }
  set += " WHERE rowid = ?7";
  Check(sqlite3_prepare_v2(db, set.c_str(), -1, &upd, nullptr), db);
  Check(sqlite3_prepare_v2(job, ("SELECT rowid, " + cols + " FROM Daten WHERE rowid >= ?1 AND rowid < ?2 ORDER BY rowid").c_str(),
                           -1, &texts, nullptr),
        job);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  constexpr int kBlock = 50000;
  long updated = 0;
  for (qint64 first = 1;; first += kBlock) {
    std::vector<std::string> block(static_cast<size_t>(kBlock) * kWrittenCount);
    sqlite3_bind_int64(texts, 1, first);
    sqlite3_bind_int64(texts, 2, first + kBlock);
    int got = 0;
    while (sqlite3_step(texts) == SQLITE_ROW) {
      const qint64 k = sqlite3_column_int64(texts, 0) - first;
      for (int c = 0; c < kWrittenCount; ++c) {
        const unsigned char* t = sqlite3_column_text(texts, c + 1);
        block[static_cast<size_t>(k) * kWrittenCount + c] = t ? reinterpret_cast<const char*>(t) : "";
      }
      ++got;
    }
    sqlite3_reset(texts);
    if (got == 0) break;
    start = std::chrono::steady_clock::now();
    sqlite3_bind_int64(rows, 1, first);
    sqlite3_bind_int64(rows, 2, first + kBlock);
    while (sqlite3_step(rows) == SQLITE_ROW) {
      const qint64 rowid = sqlite3_column_int64(rows, 0);
      const std::string key = Trimmed(sqlite3_column_text(rows, 1));
      if (key.empty()) continue;
      sqlite3_bind_text(find, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      const bool found = sqlite3_step(find) == SQLITE_ROW;
      sqlite3_reset(find);
      if (!found) continue;
      for (int c = 0; c < kWrittenCount; ++c) {
        const std::string& t = block[static_cast<size_t>(rowid - first) * kWrittenCount + c];
        sqlite3_bind_text(upd, c + 1, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
      }
      sqlite3_bind_int64(upd, 7, rowid);
      if (sqlite3_step(upd) != SQLITE_DONE) Check(SQLITE_ERROR, db);
      sqlite3_reset(upd);
      ++updated;
    }
    sqlite3_reset(rows);
    timed += Seconds(start);
  }
  start = std::chrono::steady_clock::now();
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  timed += Seconds(start);
  std::printf("raw sqlite3: %ld rows updated\n", updated);
  for (sqlite3_stmt* s : {rows, find, upd, texts}) sqlite3_finalize(s);
  sqlite3_close(db);
  sqlite3_close(lines);
  sqlite3_close(job);
  return timed;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchApplication application(argc, argv);
  const int n = application.points;

  bench::BenchWindow w;
  FormOrvenil& form = *w.form;
  ScriptedDialogService& dialogs = w.dialogs;
  const FormOrvenilFolders& folders = w.folders;
  ProgramState& s = State();

  const QString jobFile = w.root.path() + "/job_random.txt";
  const QString heightFile = w.root.path() + "/hoehen.txt";
  bench::WriteGkPointFile(jobFile, n, true);
  bench::WriteHeightFile(heightFile, n, 1);
  const double import = bench::ImportThroughToolbar(form, dialogs, jobFile, 1);
  if (form.GridKooDb->RowCount() != n) {
    std::printf("import failed: %d rows\n", form.GridKooDb->RowCount());
    return 1;
  }
  s.KooDb.commit();
  const QString startCopy = folders.tempFolder + "raw_before_merge.sqlite";
  QFile::remove(startCopy);
  QFile::copy(s.KooDbPfad, startCopy);

  dialogs.clearRecords();
  const double merge = bench::ImportThroughToolbar(form, dialogs, heightFile, 1, 1);
  for (const QString& m : dialogs.messageTexts()) std::printf("  message: %s\n", qPrintable(m));
  if (s.KooDb.isSet() && s.KooDb.isOpen()) s.KooDb.commit();
  const double raw = RawMerge(startCopy, s.KooDbPfad, folders.tempFolder + "raw_lines.sqlite", heightFile);

  std::printf("job: %d points, height file of %d lines\n", n, n);
  std::printf("import of the job: window %.2f s\n", import);
  std::printf("heights merge: window %.2f s, raw sqlite3 %.2f s, over raw ratio %.2f\n", merge, raw, merge / raw);
  std::printf("heights merge over the job's import ratio %.2f\n", merge / import);
  return 0;
}
