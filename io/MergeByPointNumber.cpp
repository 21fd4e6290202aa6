// The two merge functions of the start-data dialog: the lines of a point file
// (point number, code, easting, northing, height) matched with the rows of
// Daten by point number, to overwrite start heights or to append the points
// the job does not hold yet. The file is first loaded into a scratch database
// indexed by point number.
#include <QFile>
#include <algorithm>
#include <array>
#include <vector>
#include <QtGlobal>

#include "foundation/DialogService.h"
#include "foundation/FileIdentity.h"
#include "foundation/FileSystemHelpers.h"
#include "foundation/FileText.h"
#include "foundation/NumberText.h"
#include "foundation/OrvenilError.h"
#include "foundation/TextLineReader.h"
#include "foundation/TextTokens.h"
#include "platform/db/DBEngine.h"
#include "platform/db/DatabaseHelpers.h"
#include "platform/db/ForwardQuery.h"
#include "platform/db/RowUpdate.h"
#include "platform/db/RunTransaction.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/VbStatusBar.h"
#include "shell/CoordinateDatabase.h"
#include "geodesy/ProjectedEllipsoid.h"
#include "io/ImportGeoidHeights.h"
#include "io/ImportLineFormats.h"
#include "io/ImportStartBranches.h"
#include "io/ImportWorkCopy.h"
#include "shell/FormOrvenil.h"
#include "shell/ProgramState.h"

namespace orv {

namespace {

const QString kTab = QStringLiteral("\t");

[[noreturn]] void RefuseMergeLine(const QString& file, int lineNumber, const QString& reason,
                                  int number = kErrTypeMismatch) {
  throw OrvenilError(number, QStringLiteral("Datei '%1', Zeile %2: %3").arg(file).arg(lineNumber).arg(reason));
}

// Is the field a number as the import reads it (whole, decimal point)? An
// empty field is one where `optional`.
bool IsImportNumber(const QString& field, bool optional) {
  double value = 0;
  if (optional && TrimBlanks(field).isEmpty()) return true;
  return ParseCoordinate(field, value);
}

// A line of the merge file in the import's common form: point number,
// code, easting, northing, height (the fifth field), split and its numbers
// read as the import of its format splits and reads them (a PBLH line has no
// code: its point number stands in). False for a line the import skips (an
// empty row, column names, "custom_coords"). A line whose numbers the merge
// would store and the import would not read is refused with its file and
// line before the job changes: the height where heights are overwritten,
// easting, northing and height where points are appended (easting and
// northing not 0, as the import's format check asks). The vessel formats'
// lines have no point number or easting of their own and are refused so.
bool MergeLine(QString& line, int filterIndex, ImportLineState& lineState, bool appending, const QString& file,
               int lineNumber) {
  if (IsEmptyRow(line)) return false;
  if (line.contains(QLatin1String("custom_coords"))) {
    lineState.customCoords = true;
    return false;
  }
  QString refusal;
  const bool vessel = filterIndex == kFilterVesselA || filterIndex == kFilterVesselB;
  const LineDecision decision =
      vessel ? LineDecision::Use : NormaliseImportLine(line, filterIndex, lineState, QString(), &refusal);
  if (decision == LineDecision::Refuse) RefuseMergeLine(file, lineNumber, refusal);
  if (decision != LineDecision::Use) return false;
  // A decimal comma where the format reads the decimal point alone is named.
  if (const QString reason = ReadsDecimalPointOnly(filterIndex) ? DecimalCommaReason(line) : QString();
      !reason.isEmpty())
    RefuseMergeLine(file, lineNumber, reason);
  const QString easting = GetToken(line, 3, kTab), northing = GetToken(line, 4, kTab);
  const QString height = GetToken(line, 5, kTab);
  double y = 0, x = 0;
  const bool read = appending ? ParseCoordinate(easting, y) && ParseCoordinate(northing, x) && y != 0 && x != 0 &&
                                    IsImportNumber(height, true)
                              : IsImportNumber(height, false);
  if (!read)
    RefuseMergeLine(file, lineNumber,
                    QStringLiteral("Format: [P C X Y H] nicht vorgefunden! ") +
                        (appending ? QStringLiteral("Rechts- und Hochwert (nicht 0) und Höhe als Zahlen erwartet.")
                                   : QStringLiteral("Die Höhe \"%1\" ist keine Zahl.").arg(height)));
  return true;
}

// The next line of the merge file; a line the reader refuses (one too long
// for any point file) is named by its number.
bool ReadMergeLine(TextLineReader& reader, QString& line, const QString& file, int lineNumber) {
  try {
    return reader.readLine(line);
  } catch (const OrvenilError& e) {
    State().AktuelleZeile.clear();
    RefuseMergeLine(file, lineNumber, e.description(), e.number());
  }
}

// The target columns: every value of the last run's target system.
constexpr int kFirstTargetColumn = kSYeZiel;
constexpr int kLastTargetColumn = kLgDezSekZiel;
// The start columns a new height changes.
constexpr std::array<int, 6> kHeightColumns{kSZe, kSHg, kSZori, kSXz, kSYz, kSZz};

// Is the height text a new height for a row that held `old`?
bool HeightChanges(const QString& old, const QString& height) {
  double a = 0, b = 0;
  if (ReadFiniteNumber(old, a) && ReadFiniteNumber(height, b)) return a != b;
  return TrimBlanks(old) != TrimBlanks(height);
}

// One job row as the merge reads it: its id, point number, position, the
// start columns of the height and the target columns.
class MergeRows {
 public:
  explicit MergeRows(const Database& db) : query_(db, sql()) {}
  bool next() { return query_.next(); }
  qint64 rowId() const { return query_.integer(0); }
  QString text(int column) const { return query_.text(position(column)); }
  bool isNull(int column) const { return query_.isNull(position(column)); }
  QByteArray utf8(int column) const {
    const QByteArrayView bytes = query_.utf8(position(column));
    return QByteArray(bytes.data(), bytes.size());
  }

 private:
  static QString sql() {
    QString sql = QStringLiteral("SELECT rowid");
    for (int column : columns()) sql += QStringLiteral(", [") + DatenColumnNames()[column] + QLatin1Char(']');
    return sql + QStringLiteral(" FROM Daten ORDER BY rowid");
  }
  static const std::vector<int>& columns() {
    static const std::vector<int> list = [] {
      std::vector<int> c{kPunkt, kRadBg, kRadLg};
      c.insert(c.end(), kHeightColumns.begin(), kHeightColumns.end());
      for (int t = kFirstTargetColumn; t <= kLastTargetColumn; ++t) c.push_back(t);
      return c;
    }();
    return list;
  }
  static int position(int column) {
    const std::vector<int>& c = columns();
    return static_cast<int>(std::find(c.begin(), c.end(), column) - c.begin()) + 1;
  }
  ForwardQuery query_;
};

// True when a target column holds a text (those the new height makes Null).
bool HoldsTargets(const MergeRows& rows) {
  for (int column = kFirstTargetColumn; column <= kLastTargetColumn; ++column)
    if (!rows.isNull(column) && !rows.text(column).isEmpty()) return true;
  return false;
}

// The row's new height: every start column the import derives from the
// height follows it, so that the next run transforms the point with its new
// height. A row whose ellipsoidal height was raised by the geoid step keeps
// its undulation over the height. A row without a known position (appended
// by the other merge) takes the height columns alone. The other height
// columns keep what they hold. The update's columns after the height
// columns (the targets, where they go) are written as Null.
void WriteMergedHeight(const MergeRows& rows, RowUpdate& update, const ImportStartSystem& sys, int kind,
                       double height) {
  const auto number = [&rows](int column, double& value) { return ReadFiniteNumber(rows.text(column), value); };
  double B = 0, L = 0, oldHg = 0, oldZe = 0;
  const bool placed = sys.ellipsoid.a != 0 && number(kRadBg, B) && number(kRadLg, L);
  const bool withUndulation = number(kSHg, oldHg) && number(kSZe, oldZe) && oldHg != oldZe;
  ImportRow row;
  PutNewStartHeight(row, sys, kind, B, L, height);
  if (withUndulation) {
    row.put(kSHg, FormatNumber(height + (oldHg - oldZe), QStringLiteral("0.0000")));
    // The geocentric start values are those of the ellipsoidal height.
    if (const auto xyz = GeocentricAtHeight(rows.text(kRadBg), rows.text(kRadLg), row.at(kSHg),
                                            sys.ellipsoid.a, sys.ellipsoid.e)) {
      row.put(kSXz, (*xyz)[0]);
      row.put(kSYz, (*xyz)[1]);
      row.put(kSZz, (*xyz)[2]);
    }
  }
  std::array<QByteArray, kHeightColumns.size()> texts;
  for (size_t i = 0; i < kHeightColumns.size(); ++i) {
    const int column = kHeightColumns[i];
    const bool geocentric = column == kSXz || column == kSYz || column == kSZz;
    if (row.written[static_cast<size_t>(column)] && (placed || !geocentric))
      texts[i] = row.at(column).toUtf8();
    else if (rows.isNull(column))
      continue;
    else
      texts[i] = rows.utf8(column);
    update.bindText(static_cast<int>(i), texts[i]);
  }
  update.execute(rows.rowId());
}

QStringList ColumnNames(const std::vector<int>& columns) {
  QStringList names;
  for (int column : columns) names << DatenColumnNames()[column];
  return names;
}

}  // namespace

bool FormOrvenil::LoadMergeFile(bool appending) {
  ProgramState& s = State();
  if (!s.ImportDateiGewaehlt) return false;
  // The file is read whole into the scratch database; its copy goes then.
  const ImportWorkCopyRemoval removeWorkCopy;
  const QString readPath = ImportReadPath();
  // The file as its first read found it, when it was chosen: a file cut or
  // written anew since is refused before the job changes.
  const FileIdentity found = ImportReadIdentity();
  s.AktuelleZeile.clear();
  CheckImportFileUnchanged(found);
  Dialogs().setBusy(true);
  xpStatusBar1->SetPanelText(9, QString());
  FormVisible(false);

  if (FileExists(s.SonderfunktionDbPfad)) {
    if (s.SonderfunktionDb.isSet()) s.SonderfunktionDb.close();
    QFile::remove(s.SonderfunktionDbPfad);
  }
  s.SonderfunktionDbPfad = TemporaryDatabasePath(s.TempVerzeichnis, QLatin1String(kKindSonderfunktionDb));
  // The job's database stays open: the grid, the runs and the export go on
  // using it after the merge.
  CreateDatabaseFile(s.SonderfunktionDb, s.SonderfunktionDbPfad, true);
  // The lines are read in and looked up in order of their numbers: a small
  // cache of pages serves, beside the job's own.
  s.SonderfunktionDb.execute(QStringLiteral("PRAGMA cache_size=-16384"));
  CreateTableWithField(s.SonderfunktionDb, QStringLiteral("Daten"), QStringLiteral("id"), dbText);
  // A whole line, however long, fits a long-text field.
  AddTableField(s.SonderfunktionDb, QStringLiteral("Daten"), QStringLiteral("Zeile"), dbMemo, 0);
  // The index of point numbers is built once the lines are in (IndexMergeLines);
  // nothing looks a line up by its whole text.
  s.SonderfunktionDbDaten = s.SonderfunktionDb.openTable(QStringLiteral("Daten"));
  if (!s.KooDb.isOpen()) s.KooDb = DBEngine::openDatabase(s.KooDbPfad);
  s.KooDbDaten = s.KooDb.openTable(QStringLiteral("Daten"));
  if (s.KooDbDaten.recordCount() > 0) s.KooDbDaten.moveFirst();

  Dialogs().processEvents();
  s.AnzahlDatensaetze = CountFileLines(readPath, 0);
  if (s.AnzahlDatensaetze <= 0) s.AnzahlDatensaetze = 1;
  Dialogs().processEvents();
  GridKooDb->SetRedraw(false);

  TextLineReader reader(readPath);
  if (!reader.isOpen())
    throw OrvenilError(kErrFileNotFound, QStringLiteral("Datei '%1' nicht gefunden.").arg(s.ImportDatei));
  const int filterIndex = CommonDialog1.FilterIndex;
  ImportLineState lineState;
  QString line;
  for (int k = 1; ReadMergeLine(reader, line, s.ImportDatei, k); ++k) {
    s.AktuelleZeile = line;
    ShowProgress(k, 0, s.AnzahlDatensaetze, true, QStringLiteral(" Zeilen eingelesen..."));
    QString stored = line;
    if (!MergeLine(stored, filterIndex, lineState, appending, s.ImportDatei, k)) continue;
    s.SonderfunktionDbDaten.addNew();
    s.SonderfunktionDbDaten.setValue(QStringLiteral("id"), GetToken(stored, 1, kTab));
    s.SonderfunktionDbDaten.setValue(QStringLiteral("Zeile"), stored);
    s.SonderfunktionDbDaten.update();
  }
  if (found.changed(reader.position())) ThrowFileChangedWhileRead(s.ImportDatei);
  return true;
}

void FormOrvenil::IndexMergeLines() {
  ProgramState& s = State();
  s.SonderfunktionDbDaten.close();
  // Built over all lines at once, it lists equal numbers in file order, as
  // one kept up line by line does.
  CreateTableIndex(s.SonderfunktionDb, QStringLiteral("Daten"), QStringLiteral("id"), false, false, QString());
  s.SonderfunktionDbDaten = s.SonderfunktionDb.openTable(QStringLiteral("Daten"));
  s.SonderfunktionDbDaten.setIndex(QStringLiteral("id"));
}

void FormOrvenil::FinishMerge(const QString& message, bool fitPointColumn) {
  ProgramState& s = State();
  GridKooDb->BindQuery(s.KooDb, QStringLiteral("SELECT * FROM Daten"));
  // The merged job looks as the imported one did.
  ShowImportedColumns();
  if (fitPointColumn) GridKooDb->FitColumnWidth(QStringLiteral("Punkt"));
  if (GridKooDb->RowCount() > 0) GridKooDb->SetCurrentRow(1);
  GridKooDb->SetRedraw(true);
  GridKooDb->Refresh();
  Dialogs().messageBox(message, MsgButtons::Ok, MsgIcon::Information, QStringLiteral("Orvenil"));
  CloseMergeDatabases();
  FormVisible(true);
  Dialogs().setBusy(false);
}

void FormOrvenil::CloseMergeDatabases() {
  ProgramState& s = State();
  for (Recordset* rs : {&s.SonderfunktionDbDaten, &s.KooDbDaten}) {
    if (rs->isSet()) {
      if (rs->isOpen() && rs->editing()) rs->cancelUpdate();
      rs->close();
    }
    *rs = Recordset();
  }
  s.SonderfunktionDb.close();
  s.SonderfunktionDb = Database();
}

void FormOrvenil::MergeFailed(const std::exception& error) {
  ProgramState& s = State();
  const auto* own = dynamic_cast<const OrvenilError*>(&error);
  Dialogs().messageBox(QStringLiteral("Fehler: ") +
                           (own ? own->description() : QString::fromLocal8Bit(error.what())) +
                           QStringLiteral(" Bitte prüfen Sie Ihre Daten!\n") + LineForMessage(s.AktuelleZeile) +
                           QStringLiteral("\nAbbruch!"),
                       MsgButtons::Ok, MsgIcon::Critical, QStringLiteral("Orvenil"));
  HideBusyWindow();
  FormVisible(true);
  try {
    if (s.KooDb.isOpen()) {
      GridKooDb->BindQuery(s.KooDb, QStringLiteral("SELECT * FROM Daten"));
      ShowImportedColumns();
    }
  } catch (const std::exception&) {
    // The grid keeps what it showed.
  }
  GridKooDb->SetRedraw(true);
  GridKooDb->Refresh();
  CloseMergeDatabases();
  Dialogs().setBusy(false);
}

void FormOrvenil::OverwriteHeightsByPointNumber() {
  ProgramState& s = State();
  try {
    if (!LoadMergeFile(false)) return;
    IndexMergeLines();
    // The job's start system: the rows' start columns are computed anew in it.
    ImportStartSystem sys;
    if (s.StartA != 0) sys.ellipsoid = MakeProjectedEllipsoid(s.StartA, s.StartF, s.StartK0);
    qint64 matched = 0, targetsEmptied = 0;
    const qint64 n = s.KooDbDaten.recordCount();
    s.AnzahlDatensaetze = static_cast<qint32>(n);
    // The job's rows are read once in their stored order; only rows with a
    // line are written, each through one prepared update.
    std::vector<int> heightColumns(kHeightColumns.begin(), kHeightColumns.end());
    std::vector<int> withTargets = heightColumns;
    for (int t = kFirstTargetColumn; t <= kLastTargetColumn; ++t) withTargets.push_back(t);
    {
      RunTransaction transaction(s.KooDb);
      RowUpdate heights(s.KooDb, QStringLiteral("Daten"), ColumnNames(heightColumns));
      RowUpdate heightsAndTargets(s.KooDb, QStringLiteral("Daten"), ColumnNames(withTargets));
      MergeRows rows(s.KooDb);
      for (qint64 i = 1; i <= n && rows.next(); ++i) {
        ShowProgress(static_cast<int>(i), 0, static_cast<int>(n), true,
                     QStringLiteral(" Zeilen, Höhen umgerechnet..."));
        // A row without a point number matches no line; a row without a
        // line is left as it is.
        const QString key = TrimBlanks(rows.text(kPunkt));
        if (key.isEmpty()) continue;
        s.SonderfunktionDbDaten.seek(QStringLiteral("="), key);
        if (s.SonderfunktionDbDaten.noMatch()) continue;
        const QString found = s.SonderfunktionDbDaten.value(QStringLiteral("Zeile")).textOrEmpty();
        ++matched;
        const QString height = GetToken(found, 5, kTab);
        // The targets of the last run were computed from the old height:
        // none of them stays beside a new one.
        const bool emptyTargets = HeightChanges(rows.text(kSZe), height);
        if (emptyTargets && HoldsTargets(rows)) ++targetsEmptied;
        // The file's heights were read as numbers when it was loaded.
        double value = 0;
        ParseCoordinate(height, value);
        WriteMergedHeight(rows, emptyTargets ? heightsAndTargets : heights, sys, s.StartAbbildungIndex, value);
      }
      transaction.commit();
    }
    QString message = QStringLiteral("Es wurden ") + QString::number(matched) + QStringLiteral(" Höhen überschrieben!   ");
    if (targetsEmptied > 0)
      message += QStringLiteral("\nDie Zielwerte von ") + QString::number(targetsEmptied) +
                 QStringLiteral(" Punkten beruhten auf der alten Höhe und wurden gelöscht: "
                                "bitte die Transformation erneut durchführen!   ");
    FinishMerge(message, false);
  } catch (const std::exception& e) {
    MergeFailed(e);
  }
}

void FormOrvenil::AppendMissingPoints() {
  ProgramState& s = State();
  try {
    if (!LoadMergeFile(true)) return;
    IndexMergeLines();
    const qint64 n = s.KooDbDaten.recordCount();
    s.AnzahlDatensaetze = static_cast<qint32>(n);
    if (n > 0) s.KooDbDaten.moveFirst();
    for (qint64 i = 1; i <= n; ++i) {
      ShowProgress(static_cast<int>(i), 0, static_cast<int>(n), true,
                   QStringLiteral(" Zeilen suchen, Daten löschen..."));
      // Each row of the job takes away at most one line of its number; a row
      // without a point number takes none.
      const QString key = TrimBlanks(s.KooDbDaten.value(QStringLiteral("Punkt")).textOrEmpty());
      if (!key.isEmpty()) {
        s.SonderfunktionDbDaten.seek(QStringLiteral("="), key);
        if (!s.SonderfunktionDbDaten.noMatch()) s.SonderfunktionDbDaten.deleteCurrent();
      }
      if (i < n) s.KooDbDaten.moveNext();
    }

    // A line without a point number (an empty line) is no point to append.
    s.SonderfunktionDbDaten.seek(QStringLiteral("="), QString());
    while (!s.SonderfunktionDbDaten.noMatch()) {
      s.SonderfunktionDbDaten.deleteCurrent();
      s.SonderfunktionDbDaten.seek(QStringLiteral("="), QString());
    }

    const qint64 left = s.SonderfunktionDbDaten.recordCount();
    s.AnzahlDatensaetze = static_cast<qint32>(left);
    if (left > 0) {
      // Appended rows continue the job's numbering, so every id stays unique.
      qint64 nextId = 1;
      {
        Recordset maxId = s.KooDb.openSql(QStringLiteral("SELECT MAX(id) AS m FROM Daten"));
        if (maxId.recordCount() > 0) {
          maxId.moveFirst();
          const FieldValue m = maxId.value(0);
          if (!m.isNull()) nextId = m.toLong() + 1;
        }
        maxId.close();
      }
      s.SonderfunktionDbDaten.moveFirst();
      for (qint64 j = 1; j <= left; ++j) {
        ShowProgress(static_cast<int>(j), 0, static_cast<int>(left), true,
                     QStringLiteral(" Zeilen geprüft, Daten anhängen..."));
        const QString stored = s.SonderfunktionDbDaten.value(QStringLiteral("Zeile")).textOrEmpty();
        s.AktuelleZeile = stored;
        s.KooDbDaten.addNew();
        s.KooDbDaten.setValue(QStringLiteral("id"), nextId++);
        s.KooDbDaten.setValue(QStringLiteral("Punkt"), PaddedPointNumber(GetToken(stored, 1, kTab)));
        s.KooDbDaten.setValue(QStringLiteral("C"), GetToken(stored, 2, kTab));
        s.KooDbDaten.setValue(QStringLiteral("sYe"), GetToken(stored, 3, kTab));
        s.KooDbDaten.setValue(QStringLiteral("sXe"), GetToken(stored, 4, kTab));
        s.KooDbDaten.setValue(QStringLiteral("sZe"), GetToken(stored, 5, kTab));
        s.KooDbDaten.update();
        if (j < left) s.SonderfunktionDbDaten.moveNext();
      }
    }
    FinishMerge(QStringLiteral("Es wurden ") + QString::number(left) + QStringLiteral(" Datensätze angefügt!   "),
                true);
  } catch (const std::exception& e) {
    MergeFailed(e);
  }
}

}  // namespace orv
