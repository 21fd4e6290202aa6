// Every case of the corpus (tests/golden/cases/*.steps) runs through the main
// window with scripted dialogs; table Daten after each step, every message
// and prompt, and every file written are compared with the case's expected
// files (tests/golden/expected/<case>/). With ORV_GOLDEN_UPDATE=1 (only
// scripts/golden.sh --update sets it) the expected files are written instead.
//
// A steps file holds one step a line, fields separated by "|". An action
// line starts a step; the lines after it until the next action announce the
// prompts it shows, in order (OK-only messages need none):
//   import | file | filter | sys=N abb=N fmt=N geoid=N minus null hoehe=T sonder=N
//   trafo | type | direction | set list position | geoid model list position
//   zone | side | zone as listed                       menu | toolbar menu key
//   export | file | filter | columns | preset           ntv2row | row
//   exportdialog | file ("-": no save dialog follows) | filter | position preset | height choice | with undulation
//   msg | text | Ok/Yes/No/Cancel   input | prompt | answer   inputcancel | prompt
//   open | file | filter   opencancel   save | file | filter   savecancel
#include <sqlite3.h>

#include <QDate>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTextStream>

#include "import/ImportFixture.h"
#include "io/FormOrvenilExport.h"
#include "platform/ui/VbCheckBox.h"
#include "platform/ui/VbTextBox.h"
#include "platform/ui/VbStatusBar.h"
#include "platform/ui/VbTabStrip.h"

namespace {

const QString kCorpus = QStringLiteral(ORV_SOURCE_DIR "/tests/golden/");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value as one line of text: line ends, TABs and backslashes spelled out.
QString OneLine(QString v) {
  return v.replace('\\', "\\\\").replace('\t', "\\t").replace('\r', "\\r").replace('\n', "\\n");
}

QString AnswerText(orv::MsgResult r) {
  static const char* names[] = {"Ok", "Cancel", "Yes", "No"};
  return names[static_cast<int>(r)];
}
orv::MsgResult Answer(const QString& text) {
  for (orv::MsgResult r : {orv::MsgResult::Ok, orv::MsgResult::Cancel, orv::MsgResult::Yes, orv::MsgResult::No})
    if (AnswerText(r) == text) return r;
  ADD_FAILURE() << "unknown answer " << text.toStdString();
  return orv::MsgResult::Ok;
}

}  // namespace

class GoldenOutputs : public ImportTest {
 protected:
  using Outputs = QMap<QString, QByteArray>;

  // Runs one case in a fresh window and returns its outputs by file name.
  Outputs runCase(const QString& name) {
    resetFolders();
    work = root.path() + "/Daten/";
    QDir().mkpath(work);
    const QString inputs = kCorpus + "inputs/";
    for (const QString& f : QDir(inputs).entryList(QDir::Files)) QFile::copy(inputs + f, work + f);
    putDatabaseFolder();
    QMap<QString, QByteArray> database;
    for (const QString& f : QDir(dbFile("")).entryList(QDir::Files)) database[f] = ReadAll(dbFile(f));
    const QString before = QDir::currentPath();
    QDir::setCurrent(work);  // the NTv2 grid writer writes into the working folder
    script = std::make_unique<orv::ScriptedDialogService>();
    orv::SetDialogService(script.get());
    start();
    script->setAcceptOkMessages(true);
    failures.clear();
    script->setFailureHandler([this](const QString& what) { failures << what; });

    QStringList lines = QString::fromUtf8(ReadAll(kCorpus + "cases/" + name + ".steps")).split('\n');
    QString daten, messages, lastDaten, lastPanels;
    int step = 0;
    for (int i = 0; i < lines.size(); ++i) {
      const QStringList f = fields(lines[i]);
      if (f.isEmpty() || isPrompt(f[0])) continue;
      int j = i + 1;
      queueAction(f);
      for (; j < lines.size(); ++j) {
        const QStringList p = fields(lines[j]);
        if (p.isEmpty()) continue;
        if (!isPrompt(p[0])) break;
        queuePrompt(p);
      }
      const int messagesBefore = int(script->messages().size()), inputsBefore = int(script->inputPrompts().size()),
                filesBefore = int(script->fileRequests().size());
      try {
        act(f);
      } catch (const std::exception& e) {
        failures << QString("step %1 stopped: %2").arg(lines[i], e.what());
      }
      const QString heading = QString("## %1 %2\n").arg(++step).arg(lines[i].trimmed());
      messages += heading + promptsSince(messagesBefore, inputsBefore, filesBefore);
      const QString panels = statusPanels();
      if (panels != lastPanels) messages += panels;
      lastPanels = panels;
      const QString table = datenTable();
      daten += heading + (table == lastDaten ? QString("(unverändert)\n") : table);
      lastDaten = table;
      if (script->pendingExpectations() > 0) {
        failures << "prompts not shown in step " + lines[i];
        break;
      }
      i = j - 1;
    }
    form.reset();
    orv::SetDialogService(&*dialogs);
    QDir::setCurrent(before);
    Outputs out;
    out["daten.txt"] = placeholders(daten).toUtf8();
    out["meldungen.txt"] = placeholders(messages).toUtf8();
    for (const QString& f : QDir(work).entryList(QDir::Files)) {
      const QByteArray bytes = ReadAll(work + f);
      if (QFileInfo::exists(inputs + f) && bytes == ReadAll(inputs + f)) continue;
      out["dateien/" + placeholders(f)] = f.endsWith(".xls") ? bytes : placeholders(bytes);
    }
    // Files the runs write beside the tables and grids; the program's own
    // stores of its tables (.fil) and grid caches (.mdb) are not outputs.
    for (const QString& f : QDir(dbFile("")).entryList(QDir::Files)) {
      if (f.endsWith(".fil") || f.endsWith(".mdb") || (database.contains(f) && database[f] == ReadAll(dbFile(f)))) continue;
      out["datenbank/" + f] = placeholders(ReadAll(dbFile(f)));
    }
    for (const QString& f : failures) ADD_FAILURE() << name.toStdString() << ": " << f.toStdString();
    return out;
  }

  void resetFolders() {
    form.reset();
    orv::CloseAllDatabases(true);
    orv::ResetProgramState();
    orv::ResetLocaleSwitch();
    for (const QString& d : {QString("Programm"), QString("Temp"), QString("Daten"), QString("Zustand"),
                             QString("Cache")})
      QDir(root.path() + "/" + d).removeRecursively();
    QDir(root.path()).mkpath("Programm/Orvenil-Datenbanken");
    QDir(root.path()).mkpath("Temp");
  }

  // The corpus's system tables, grid and height model beside the build's
  // geoid program and EGM96 grid.
  void putDatabaseFolder() {
    const QString db = kCorpus + "db/";
    for (const QString& f : QDir(db).entryList(QDir::Files)) {
      if (f.endsWith(".sql")) continue;
      QFile::copy(db + f, dbFile(f));
      QFile::setPermissions(dbFile(f), QFile::ReadOwner | QFile::WriteOwner);
    }
    for (const char* f : {"saphtel.exe", "EGM96_Deutschland.grd"}) {
      QFile::copy(QStringLiteral(ORV_DATABASE_FOLDER) + "/" + f, dbFile(f));
      QFile::setPermissions(dbFile(f), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const QString& f : QDir(db).entryList({"*.sql"}, QDir::Files)) {
      sqlite3* raw = nullptr;
      sqlite3_open(dbFile(QString(f).replace(".sql", ".mdb")).toUtf8().constData(), &raw);
      ASSERT_EQ(sqlite3_exec(raw, ReadAll(db + f).constData(), nullptr, nullptr, nullptr), SQLITE_OK) << f.toStdString();
      sqlite3_close(raw);
    }
  }

  static QStringList fields(const QString& line) {
    if (line.trimmed().isEmpty() || line.startsWith('#')) return {};
    QStringList f = line.split(QLatin1Char('|'));
    for (QString& s : f) s = s.trimmed();
    return f;
  }
  static bool isPrompt(const QString& word) {
    static const QStringList prompts = {"msg", "input", "inputcancel", "open", "opencancel", "save", "savecancel"};
    return prompts.contains(word);
  }
  QString arg(const QStringList& f, int i) const { return f.value(i); }

  // The dialogs an action opens itself, before the prompts the steps file names.
  void queueAction(const QStringList& f) {
    if (f[0] == "import") queueImport(f);
    if (f[0] == "export") script->expectSaveFile(work + arg(f, 1), arg(f, 2).toInt());
    if (f[0] != "exportdialog") return;
    const int lage = arg(f, 3).toInt(), hoehe = arg(f, 4).toInt();
    const bool undulation = arg(f, 5) == "1";
    script->expectModal([lage, hoehe, undulation](QDialog* d) {
      auto* dialog = static_cast<orv::FormOrvenilExport*>(d);
      dialog->TimerAllg_Timer();
      dialog->ComboExportLage->SetListIndex(lage);
      dialog->ComboExportHöhe->SetListIndex(hoehe);
      if (undulation) dialog->chkExportHöheMitGeoidundulation->SetValue(1);
      dialog->Command1_Click();
      return 1;
    });
    if (arg(f, 1) != "-") script->expectSaveFile(work + arg(f, 1), arg(f, 2).toInt());
  }

  void queueImport(const QStringList& f) {
    const QStringList opts = arg(f, 3).split(' ', Qt::SkipEmptyParts);
    // A name with "*" is the file of the working folder that a step before wrote.
    const QStringList made = QDir(work).entryList({arg(f, 1)}, QDir::Files);
    script->expectOpenFile(work + made.value(0, arg(f, 1)), arg(f, 2).toInt());
    script->expectModal([opts](QDialog* d) {
      auto* dlg = static_cast<orv::FormOrvenilSystemAuswahl*>(d);
      if (dlg->Timer1->isActive()) dlg->Timer1_Timer();
      for (const QString& o : opts) {
        const QString key = o.section('=', 0, 0), value = o.section('=', 1);
        if (key == "sys") dlg->Startsys->select(value.toInt());
        if (key == "abb") dlg->StartAbbildung->select(value.toInt());
        if (key == "fmt") dlg->FormatEingabeGeographisch->select(value.toInt());
        if (key == "geoid") dlg->cmbGeoidmodell->SetListIndex(value.toInt());
        if (key == "minus") dlg->UndulationMinus->SetValue(1);
        if (key == "null") dlg->chkStartOhneNäherungshöhe->SetValue(1);
        if (key == "hoehe") dlg->orthoNäherungshöhe->SetText(value);
        if (key == "sonder") dlg->Sonderfunktion->select(value.toInt());
      }
      dlg->cmdLaden_Click();
      return 1;
    });
  }

  void queuePrompt(const QStringList& p) {
    const QString& k = p[0];
    if (k == "msg") script->expectMessage(arg(p, 1), Answer(arg(p, 2)));
    if (k == "input") script->expectInput(arg(p, 1), arg(p, 2));
    if (k == "inputcancel") script->expectInputCancel(arg(p, 1));
    if (k == "open") script->expectOpenFile(work + arg(p, 1), arg(p, 2).isEmpty() ? 1 : arg(p, 2).toInt());
    if (k == "opencancel") script->expectOpenFileCancel();
    if (k == "save") script->expectSaveFile(work + arg(p, 1), arg(p, 2).toInt());
    if (k == "savecancel") script->expectSaveFileCancel();
  }

  void act(const QStringList& f) {
    orv::FormOrvenil& w = *form;
    const QString& k = f[0];
    if (k == "import") {
      w.Coolbar2_ButtonClick(orv::kKeyDbOeffnen);
    } else if (k == "trafo") {
      w.AuswahlTrafoTyp->select(arg(f, 1).toInt());
      w.AuswahlTrafoRichtung->select(arg(f, 2).toInt());
      if (!arg(f, 3).isEmpty()) w.ComboTrafoPara->SetListIndex(arg(f, 3).toInt());
      if (!arg(f, 4).isEmpty()) w.cmbGeoidmodell->SetListIndex(arg(f, 4).toInt());
      w.cmdTrafoStart_Click();
    } else if (k == "zone") {
      w.BtZone->select(arg(f, 1).toInt());
      int i = 0;
      while (i < w.zielZone->ListCount() && w.zielZone->List(i) != arg(f, 2)) ++i;
      if (i == w.zielZone->ListCount()) failures << "zone not listed: " + arg(f, 2);
      w.zielZone->SetListIndex(i);
      w.cmdZoneÄndern_Click();
    } else if (k == "menu") {
      w.Coolbar2_ButtonMenuClick(arg(f, 1));
    } else if (k == "ntv2row") {
      w.GridNTv2Sys->SetCurrentRow(arg(f, 1).toInt());
    } else if (k == "export") {
      orv::State().SpeichernSpaltenNr = arg(f, 3);
      orv::State().ExportVorlage = arg(f, 4);
      w.ExportCoordinateTable();
    } else if (k == "exportdialog") {
      w.cmdAuswahlExport_Click();
    } else {
      failures << "unknown step " + f.join(" | ");
    }
  }

  // The messages, input boxes and file dialogs of the step, in their kinds' order.
  QString promptsSince(int messagesBefore, int inputsBefore, int filesBefore) {
    QString t;
    const auto& m = script->messages();
    for (int i = messagesBefore; i < m.size(); ++i)
      t += QString("Meldung [%1] %2 -> %3\n").arg(OneLine(m[i].title), OneLine(m[i].text), AnswerText(m[i].answer));
    const QStringList& in = script->inputPrompts();
    for (int i = inputsBefore; i < in.size(); ++i)
      t += QString("Eingabe %1 [%2]\n").arg(OneLine(in[i]), OneLine(script->inputDefaults().value(i)));
    const auto& files = script->fileRequests();
    for (int i = filesBefore; i < files.size(); ++i)
      t += QString("Dateiauswahl [%1] %2 (Filter %3)\n").arg(files[i].title, files[i].fileName).arg(files[i].filterIndex);
    return t;
  }

  QString statusPanels() const {
    QString t;
    for (int i = 1; i <= form->xpStatusBar1->PanelCount(); ++i)
      t += QString("Statusleiste %1: %2\n").arg(i).arg(OneLine(form->xpStatusBar1->PanelText(i)));
    return t;
  }

  // Every column of Daten as stored, rows in id order, TAB-separated.
  QString datenTable() {
    QString t = orv::DatenColumnNames().join('\t') + '\n';
    for (const auto& row : rows()) {
      QStringList v;
      for (const QString& c : orv::DatenColumnNames()) v << OneLine(row.value(c));
      t += v.join('\t') + '\n';
    }
    return t;
  }

  // Folder paths and today's date replaced by fixed names.
  QString placeholders(QString t) const {
    return t.replace(QRegularExpression(QDate::currentDate().toString("ddMMyyyy") + "\\d{6}"), "<ZEITSTEMPEL>")
        .replace(root.path(), "<ORDNER>")
        .replace(QDate::currentDate().toString("dd-MM-yy"), "<DATUM>")
        .replace(QDate::currentDate().toString("dd.MM.yyyy"), "<DATUM>");
  }
  QByteArray placeholders(const QByteArray& b) const { return placeholders(QString::fromLatin1(b)).toLatin1(); }

  QString work;
  QStringList failures;
  std::unique_ptr<orv::ScriptedDialogService> script;  // a fresh script for every case
};

// The first line where two texts differ, 1-based, with both lines.
static QString FirstDifference(const QByteArray& expected, const QByteArray& actual) {
  const QList<QByteArray> e = expected.split('\n'), a = actual.split('\n');
  for (int i = 0; i < std::max(e.size(), a.size()); ++i)
    if (e.value(i) != a.value(i))
      return QString("line %1: expected \"%2\", got \"%3\"")
          .arg(i + 1)
          .arg(QString::fromLatin1(e.value(i, "<end of file>")), QString::fromLatin1(a.value(i, "<end of file>")));
  return "same lines";
}

TEST_F(GoldenOutputs, EveryCaseGivesItsExpectedOutputs) {
  const bool update = qEnvironmentVariable("ORV_GOLDEN_UPDATE") == "1";
  // ORV_GOLDEN_CASE names one case to run alone (by the beginning of its name).
  const QString only = qEnvironmentVariable("ORV_GOLDEN_CASE");
  const QStringList cases = QDir(kCorpus + "cases").entryList({only + "*.steps"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(cases.isEmpty());
  for (QString name : cases) {
    name.chop(6);
    const Outputs out = runCase(name);
    const QString expected = kCorpus + "expected/" + name + "/";
    if (update) {
      QDir(expected).removeRecursively();
      for (auto it = out.begin(); it != out.end(); ++it) {
        QDir().mkpath(QFileInfo(expected + it.key()).path());
        QFile f(expected + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << it.key().toStdString();
        f.write(it.value());
      }
      continue;
    }
    Outputs kept;
    QDirIterator files(expected, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      kept[path.mid(expected.size())] = ReadAll(path);
    }
    for (auto it = kept.begin(); it != kept.end(); ++it)
      if (!out.contains(it.key()))
        ADD_FAILURE() << name.toStdString() << ": " << it.key().toStdString() << " was not written";
      else if (out[it.key()] != it.value())
        ADD_FAILURE() << name.toStdString() << ": " << it.key().toStdString() << " differs, "
                      << FirstDifference(it.value(), out[it.key()]).toStdString();
    for (auto it = out.begin(); it != out.end(); ++it)
      if (!kept.contains(it.key()))
        ADD_FAILURE() << name.toStdString() << ": " << it.key().toStdString() << " is new (no expected file)";
  }
}
