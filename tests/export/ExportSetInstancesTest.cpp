// A vessel set exported by an instance in a process of its own: a kill between
// the renames is finished or put back; two instances at once leave one set.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QUrl>
#include <QRegularExpression>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "export/ExportFixture.h"
#include "foundation/ReplacingFileSet.h"
#include "instances/InstanceProcess.h"
#include "support/PrivateMountNamespace.h"

using namespace orv;

namespace {
const char* kFolderVariable = "ORV_SET_FOLDER";    // the set's folder; the temporary folder is below it
const char* kAfterFirstVariable = "ORV_SET_STOP";  // "kill" or "pause" at the file below
const char* kStopAtVariable = "ORV_SET_AT";        // the file made or renamed, as a pattern
const char* kComplete = "Die neuen Dateien waren vollständig geschrieben und stehen jetzt alle";
const char* kRestored = "der bisherige Stand der Dateien ist wiederhergestellt";
}  // namespace

class ExportSetInstancesTest : public ExportTest {
 protected:
  // Starts again as an instance whose temporary and state folders all
  // instances share (the state folder beside the set's folder).
  void startIn(const QString& folder) {
    folders.tempFolder = QDir::cleanPath(folder) + ".temp/";
    folders.stateFolder = QDir::cleanPath(folder) + ".zustand/";
    QDir().mkpath(folders.tempFolder);
    start();
  }
  // Exports three points whose names and lines depend on hour, as a vessel
  // set or (format 4) as fahrt.csv alone.
  void exportSet(const QString& folder, int hour, int format = 5) {
    QList<Row> rows;
    for (int i = 0; i < 3; ++i)
      rows << Row{{"Punkt", QString("12.05.2021 %1:11:0%2").arg(hour).arg(i)},
                  {"Zeile", QString("L%1;2;3;4;5;6;7;8;9;10;11;12;13;14;1").arg(i)},
                  {"sYeZiel", QString("451234%1.678").arg(i)},
                  {"sXeZiel", "5712345.123"}};
    fill(rows);
    State().ImportKopfzeile = "Zeit;x";
    State().EllipsoidZielKoordinaten = "Bessel";
    const bool there = !setIn(folder).join().isEmpty();
    exportAs(folder + "fahrt.csv", format, "1,2,18,19", format == 5 ? "Ziel Kalkschiff Brisa" : "", [&] {
      if (there) dialogs->expectMessage("Datei schon vorhanden! Überschreiben?", MsgResult::Yes);
    });
  }
  // The set an export of hour writes, in a folder of its own.
  QList<QByteArray> setOf(int hour) {
    const QString folder = newFolder("Satz" + QString::number(hour));
    inFreshStart(folder, hour);
    return setIn(folder);
  }
  // A start with a temporary folder of its own knows nothing of an earlier set.
  void inFreshStart(const QString& folder, int hour) {
    start();
    exportSet(folder, hour);
  }
  QString newFolder(const QString& name) { return QDir().mkpath(out + name) ? out + name + "/" : QString(); }
  static QList<QByteArray> setIn(const QString& folder) {
    return {bytesOf(folder + "fahrt.csv"), bytesOf(folder + "fahrt.pkt"), bytesOf(folder + "fahrt.lne")};
  }
  static std::string filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
  }
  InstanceProcess instance(const QString& folder, const QString& stop, const QString& at = "fahrt\\.csv$") {
    return InstanceProcess(QStringLiteral("ExportSetInstancesTest.") +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                           {{kFolderVariable, folder}, {kAfterFirstVariable, stop}, {kStopAtVariable, at}});
  }
  // In the instance's process: the set of hour 10, killed or paused once it
  // has made or renamed the file of ORV_SET_AT.
  void runInstance() {
    const bool kill = qEnvironmentVariable(kAfterFirstVariable).startsWith("kill");
    const QRegularExpression at(qEnvironmentVariable(kStopAtVariable));
    bool first = true;
    SetFileSetProbe([&](const QString& path) {
      if (!at.match(path).hasMatch() || !std::exchange(first, false)) return;
      std::cout << "halt" << std::endl;
      if (kill) std::raise(SIGKILL);
      std::cout << "bereit" << std::endl;
      std::this_thread::sleep_for(std::chrono::seconds(2));
    });
    const QString folder = qEnvironmentVariable(kFolderVariable);
    startIn(folder);
    exportSet(folder, 10, qEnvironmentVariable(kAfterFirstVariable) == "kill-alone" ? 4 : 5);
  }
};

// The folder renamed; its new path.
static QString Renamed(const QString& folder, const QString& suffix = "-umbenannt") {
  const QString to = QDir::cleanPath(folder) + suffix + "/";
  return QDir().rename(folder, to) ? to : QString();
}

// Removes the folder's files whose names match pattern.
static void RemoveFiles(const QString& folder, const QString& pattern) {
  const QRegularExpression match(pattern);
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (match.match(name).hasMatch()) QFile::remove(folder + name);
}

static void Write(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
  QFile file(path);
  ASSERT_TRUE(file.open(mode) && file.write(bytes) == bytes.size());
}

TEST_F(ExportSetInstancesTest, ASetCutByAKillIsFinishedOrPutBack) {
  if (qEnvironmentVariableIsSet(kFolderVariable)) return runInstance();
  const QList<QByteArray> killed = setOf(10), next = setOf(11),
                          old{"alte Fahrt\r\n", "P1 1 1.0 2.0\r\n", "1 ( P1 P2 )\r\n"};
  const QByteArray mine = "meine Punkte\r\n";
  const QString whole = "fahrt.csv fahrt.lne fahrt.pkt";
  const auto loseNewLne = [](const QString& f) { RemoveFiles(f, R"(^fahrt\.lne\.\w{6}$)"); };
  enum Next { Start, Export, ExportRenamed, StartAwayThenBack };
  const struct {
    const char* at;  // the file made or renamed when the kill comes
    std::function<void(const QString&)> after;  // the user's hand in the folder then
    Next next;
    const char* said;  // nullptr: nothing
    QList<QByteArray> set;
    QString files;
    const char* how = "kill";  // "kill-alone": fahrt.csv exported alone
  } cases[] = {
      {R"(fahrt\.csv$)", {}, Start, kComplete, killed, whole},
      {R"(fahrt\.csv$)", loseNewLne, Start, kRestored, old, whole},
      {R"(fahrt\.csv$)", {}, Export, kComplete, next, whole},
      // Killed before the journal is in place: nothing stays.
      {R"(fahrt\.lne\.\w{6}$)", {}, Start, nullptr, old, whole},
      {R"(fahrt\.csv\.\w{6}$)", {}, Start, nullptr, old, whole, "kill-alone"},
      {R"(satz\.\w{6}$)", {}, Start, nullptr, old, whole},
      {R"(fahrt\.lne\.bisher$)", {}, Start, kComplete, killed, whole},
      // A reboot empties the temporary folder.
      {R"(fahrt\.csv$)", [](const QString& f) { QDir(QDir::cleanPath(f) + ".temp").removeRecursively(); }, Start,
       kComplete, killed, whole},
      // The user's own fahrt.pkt saved since, as a new file or in place.
      {R"(fahrt\.csv$)",
       [&](const QString& f) {
         QFile::remove(f + "fahrt.pkt");
         Write(f + "fahrt.pkt", mine);
       },
       Start, "fahrt.pkt: nach dem Abbruch gespeichert, bleibt unverändert; die neue Fassung steht in fahrt.pkt.neu",
       {killed[0], mine, killed[2]}, "fahrt.csv fahrt.lne fahrt.pkt fahrt.pkt.bisher fahrt.pkt.neu"},
      {R"(fahrt\.csv$)", [&](const QString& f) { Write(f + "fahrt.pkt", mine, QIODevice::ReadWrite | QIODevice::Truncate); },
       Start, "fahrt.pkt: nach dem Abbruch gespeichert", {killed[0], mine, killed[2]},
       "fahrt.csv fahrt.lne fahrt.pkt fahrt.pkt.neu"},
      // A set that stays mixed is named member by member.
      {R"(fahrt\.csv$)",
       [&](const QString& f) {
         loseNewLne(f);
         Write(f + "fahrt.csv", mine, QIODevice::Append);
       },
       Start, "fahrt.csv: nach dem Abbruch geändert, bleibt unverändert; die bisherige Fassung steht in fahrt.csv.bisher",
       {killed[0] + mine, old[1], old[2]}, "fahrt.csv fahrt.csv.bisher fahrt.lne fahrt.pkt"},
      {R"(fahrt\.csv$)", [](const QString& f) { RemoveFiles(f, R"(^fahrt\.\w{3}\.(bisher|\w{6})$)"); }, Start,
       "fahrt.csv: neue Fassung; die bisherige ist nicht mehr vorhanden\n- fahrt.pkt: bisherige Fassung "
       "wiederhergestellt",
       {killed[0], old[1], old[2]}, whole},
      // The folder renamed, or away at the start.
      {R"(fahrt\.csv$)", {}, ExportRenamed, kComplete, next, whole},
      {R"(fahrt\.csv$)", {}, StartAwayThenBack, kComplete, killed, whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const QString folder = newFolder("Fall" + QString::number(&c - cases));
    for (int i = 0; i < 3; ++i) Write(folder + QStringList{"fahrt.csv", "fahrt.pkt", "fahrt.lne"}[i], old[i]);
    if (!instance(folder, c.how, c.at).end().contains("halt")) {
      ADD_FAILURE() << "no kill at " << c.at;
      continue;
    }
    if (c.after) c.after(folder);
    dialogs->clearRecords();
    QString at = folder;
    if (c.next == Start) startIn(folder);
    if (c.next == Export) inFreshStart(folder, 11);
    if (c.next == ExportRenamed) inFreshStart(at = Renamed(folder), 11);
    if (c.next == StartAwayThenBack) {
      const QString away = Renamed(folder);
      startIn(folder);
      EXPECT_EQ(dialogs->messageTexts().filter("ist nicht erreichbar").size(), 1);
      ASSERT_TRUE(QDir().rename(away, folder));
      dialogs->clearRecords();
      startIn(folder);
    }
    QList<RecordedMessage> said;
    for (const RecordedMessage& m : dialogs->messages())
      if (m.text.contains("wurde unterbrochen")) said << m;
    EXPECT_EQ(said.size(), c.said ? 1 : 0) << dialogs->messageTexts().join('\n').toStdString();
    if (c.said && !said.isEmpty()) {
      EXPECT_TRUE(said[0].text.contains(c.said) &&
                  said[0].text.contains("fahrt.csv, fahrt.pkt und fahrt.lne im Ordner " + QDir(at).absolutePath()))
          << said[0].text.toStdString();
      EXPECT_EQ(said[0].icon, c.said == kComplete ? MsgIcon::Information : MsgIcon::Exclamation);
    }
    EXPECT_TRUE(setIn(at) == c.set);
    EXPECT_EQ(filesIn(at), c.files.toStdString());
  }
}

TEST_F(ExportSetInstancesTest, TwoInstancesExportingOneSetLeaveOneWholeSet) {
  if (qEnvironmentVariableIsSet(kFolderVariable)) return runInstance();
  const QList<QByteArray> mine = setOf(11);
  const QString folder = newFolder("beide");
  InstanceProcess other = instance(folder, "pause");
  ASSERT_TRUE(other.ready());  // its .csv is in place, its .pkt and .lne not yet
  startIn(folder);
  exportSet(folder, 11);
  other.end();
  EXPECT_TRUE(setIn(folder) == mine);
  EXPECT_EQ(filesIn(folder), "fahrt.csv fahrt.lne fahrt.pkt");
}

// What another user leaves in a shared project folder or in the temporary
// folder: the surveyor's Messung.pkt beside stays as it is, and what is
// refused is named.
TEST_F(ExportSetInstancesTest, FilesOfOthersAreNeitherFollowedNorCarriedOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user id (root hands files to 65534)";
  const QByteArray measured = "meine Messung\r\n";
  const QString victimFolder = newFolder("Opfer"), victim = victimFolder + "Messung.pkt";
  const auto own = [](const QString& path) { return ::lchown(QFile::encodeName(path), 65534, 65534) == 0; };
  const auto stamp = [](const QString& path) {
    struct stat s {};
    ::stat(QFile::encodeName(path), &s);
    return QString("%1\t%2\t%3").arg(s.st_size).arg(s.st_mtim.tv_sec).arg(s.st_mtim.tv_nsec);
  };
  // A journal that puts planted text at the victim: in the format of before
  // (absolute paths) or of now (names in its folder).
  const auto journal = [&](const QString& at, const QString& member, bool earlier) {
    const QString planted = QFileInfo(at).absolutePath() + "/" + QFileInfo(member).fileName() + ".abcdef";
    Write(planted, "boese\r\n");
    const QString fields = earlier ? member + "\t" + planted + "\t\t" + stamp(planted)
                                   : QString(QUrl::toPercentEncoding(member)) + "\t.abcdef\t\t" + stamp(planted) +
                                         "\t-1\t0\t0";
    Write(at, ((earlier ? "Orvenil-Dateisatz\r\n" : "Orvenil-Dateisatz 2\r\n") + fields + "\r\n").toUtf8());
  };
  // Another user's journal at the victim, noted for the next start where
  // the program looks for notes.
  const auto noted = [&](bool earlier) {
    return [&, earlier](const QString& f) {
      journal(victim + ".satz", earlier ? victim : "Messung.pkt", earlier);
      own(victim + ".satz");
      const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(victim + ".satz"), QCryptographicHash::Sha1);
      for (const QString& notes : {QDir::cleanPath(f) + ".temp/", QDir::cleanPath(f) + ".zustand/"}) {
        QDir().mkpath(notes);
        Write(notes + "Dateisatz_" + hash.toHex().left(24) + ".txt", QFile::encodeName(victim + ".satz"));
      }
    };
  };
  const struct {
    const char* said;  // the message naming what was refused
    std::function<void(const QString& folder)> plant;
    bool atStart;  // else at the export of fahrt.csv
  } cases[] = {
      {nullptr, [&](const QString& f) { QFile::link(victim, f + "fahrt.csv.satz.neu"); }, false},
      {"Die Verknüpfung", [&](const QString& f) { QFile::link(victim, f + "fahrt.pkt"), own(f + "fahrt.pkt"); }, false},
      {"fahrt.csv.satz", [&](const QString& f) { journal(f + "fahrt.csv.satz", victim, true); }, false},
      {"fahrt.csv.satz", [&](const QString& f) { journal(f + "fahrt.csv.satz", "../Opfer/Messung.pkt", false); },
       false},
      {"Messung.pkt.satz", noted(true), true},
      {"Messung.pkt.satz", noted(false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const QString folder = newFolder("Fremd" + QString::number(&c - cases));
    RemoveFiles(victimFolder, ".");
    Write(victim, measured);
    c.plant(folder);
    dialogs->clearRecords();
    if (c.atStart)
      startIn(folder);
    else
      inFreshStart(folder, 11);
    EXPECT_EQ(bytesOf(victim), measured);
    if (c.said) {
      EXPECT_EQ(dialogs->messageTexts().filter(c.said).filter(c.atStart ? victimFolder : folder).size(), 1)
          << dialogs->messageTexts().join('\n').toStdString();
    }
  }
}

// A set cut by a kill in a folder that is read-only at the next start (a
// locked card): the killed program's lock stays, and the start says that
// the set could not be mended instead of taking it as another instance's.
TEST_F(ExportSetInstancesTest, ASetInAReadOnlyFolderIsNamedAsNotMended) {
  if (qEnvironmentVariableIsSet(kFolderVariable)) return runInstance();
  const char* marker = "ORV_SET_READ_ONLY";
  if (!test::InsidePrivateMountNamespace(marker)) return test::RunAgainInPrivateMountNamespace(marker);
  const QString folder = newFolder("Karte");
  for (const char* name : {"fahrt.csv", "fahrt.pkt", "fahrt.lne"}) Write(folder + name, "alt\r\n");
  ASSERT_TRUE(instance(folder, "kill").end().contains("halt"));
  if (QProcess::execute("mount", {"--bind", folder, folder}) != 0 ||
      QProcess::execute("mount", {"-o", "remount,bind,ro", folder}) != 0)
    GTEST_SKIP() << "no read-only bind mount on this machine";
  startIn(folder);
  QProcess::execute("umount", {"-l", folder});
  EXPECT_EQ(dialogs->messageTexts().filter("wurde unterbrochen und konnte nicht ausgebessert werden").size(), 1)
      << dialogs->messageTexts().join('\n').toStdString();
}
