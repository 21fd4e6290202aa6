// A vessel set exported by an instance in a process of its own: a kill between
// the renames is finished or put back; two instances at once leave one set.
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "export/ExportFixture.h"
#include "foundation/ReplacingFileSet.h"
#include "instances/InstanceProcess.h"
#include "support/PrivateMountNamespace.h"
#include "support/SecondUser.h"

using namespace orv;

namespace {
const char* kFolderVariable = "ORV_SET_FOLDER";    // the set's folder; the temporary folder is below it
const char* kAfterFirstVariable = "ORV_SET_STOP";  // "kill" or "pause" at the file below
const char* kStopAtVariable = "ORV_SET_AT";        // the file made or renamed, as a pattern
const char* kComplete = "Die neuen Dateien waren vollständig geschrieben und stehen jetzt alle";
}  // namespace

class ExportSetInstancesTest : public ExportTest {
 protected:
  // Starts again as an instance sharing its temporary and state folders (beside the set's) with all others.
  void startIn(const QString& folder) {
    folders.tempFolder = QDir::cleanPath(folder) + ".temp/";
    folders.stateFolder = QDir::cleanPath(folder) + ".zustand/";
    QDir().mkpath(folders.tempFolder);
    start();
  }
  // Exports three points whose names and lines depend on hour, as a set or (format 4) as fahrt.csv alone.
  void exportSet(const QString& folder, int hour, int format = 5) {
    fillVesselTrip(hour);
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
  // In the instance's process: the set of hour 10, killed or paused at the file of ORV_SET_AT.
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
static QString Renamed(const QString& folder) {
  const QString to = QDir::cleanPath(folder) + "-umbenannt/";
  return QDir().rename(folder, to) ? to : QString();
}

// Removes the folder's files whose names match pattern.
static void RemoveFiles(const QString& folder, const QString& pattern) {
  const QRegularExpression match(pattern);
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    if (match.match(name).hasMatch()) QFile::remove(folder + name);
}

static void Write(const QString& path, const QByteArray& bytes,
                  QIODevice::OpenMode mode = QIODevice::WriteOnly) {
  QFile file(path);
  ASSERT_TRUE(file.open(mode) && file.write(bytes) == bytes.size());
}

TEST_F(ExportSetInstancesTest, ASetCutByAKillIsFinishedOrPutBack) {
  if (qEnvironmentVariableIsSet(kFolderVariable)) return runInstance();
  const QList<QByteArray> killed = setOf(10), next = setOf(11),
                          old{"alte Fahrt\r\n", "P1 1 1.0 2.0\r\n", "1 ( P1 P2 )\r\n"};
  const QByteArray mine = "meine Punkte\r\n";
  const QList<QByteArray> minePkt{killed[0], mine, killed[2]};
  const char* csv = R"(fahrt\.csv$)";
  using Hand = std::function<void(const QString&)>;  // the user's hand in the folder after the kill
  const Hand loseNewLne = [](auto f) { RemoveFiles(f, R"(^fahrt\.lne\.\w{6}$)"); };
  enum Next { Start, Export, ExportRenamed, StartAwayThenBack };
  const struct {
    const char* at;    // the file made or renamed when the kill comes
    const char* said;  // what the next start says; nullptr: nothing
    QList<QByteArray> set;
    Hand hand = {};
    Next next = Start;
    const char* files = "fahrt.csv fahrt.lne fahrt.pkt";
    const char* how = "kill";  // "kill-alone": fahrt.csv exported alone
  } cases[] = {
      {csv, kComplete, killed},
      {csv, "der bisherige Stand der Dateien ist wiederhergestellt", old, loseNewLne},
      {csv, kComplete, next, {}, Export},
      // Killed before the journal is in place: nothing stays.
      {R"(fahrt\.lne\.\w{6}$)", nullptr, old},
      {.at = R"(fahrt\.csv\.\w{6}$)", .said = nullptr, .set = old, .how = "kill-alone"},
      {R"(satz\.\w{6}$)", nullptr, old},
      {R"(fahrt\.lne\.bisher$)", kComplete, killed},
      // A reboot empties the temporary folder.
      {csv, kComplete, killed, [](auto f) { QDir(QDir::cleanPath(f) + ".temp").removeRecursively(); }},
      // The user's own fahrt.pkt saved since, as a new file or in place.
      {csv,
       "fahrt.pkt: nach dem Abbruch gespeichert, bleibt unverändert; die neue Fassung steht in fahrt.pkt.neu",
       minePkt, [&](auto f) { QFile::remove(f + "fahrt.pkt"), Write(f + "fahrt.pkt", mine); }, Start,
       "fahrt.csv fahrt.lne fahrt.pkt fahrt.pkt.bisher fahrt.pkt.neu"},
      {csv, "fahrt.pkt: nach dem Abbruch gespeichert", minePkt, [&](auto f) { Write(f + "fahrt.pkt", mine); },
       Start, "fahrt.csv fahrt.lne fahrt.pkt fahrt.pkt.neu"},
      // A set that stays mixed is named member by member.
      {csv, "fahrt.csv: nach dem Abbruch geändert, bleibt unverändert; die bisherige Fassung steht in "
            "fahrt.csv.bisher", {killed[0] + mine, old[1], old[2]},
       [&](auto f) { loseNewLne(f), Write(f + "fahrt.csv", mine, QIODevice::Append); }, Start,
       "fahrt.csv fahrt.csv.bisher fahrt.lne fahrt.pkt"},
      {csv, "fahrt.csv: neue Fassung; die bisherige ist nicht mehr vorhanden\n- fahrt.pkt: bisherige "
            "Fassung wiederhergestellt", {killed[0], old[1], old[2]},
       [](auto f) { RemoveFiles(f, R"(^fahrt\.\w{3}\.(bisher|\w{6})$)"); }},
      // The folder renamed, or away at the start.
      {csv, kComplete, next, {}, ExportRenamed},
      {csv, kComplete, killed, {}, StartAwayThenBack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const QString folder = newFolder("Fall" + QString::number(&c - cases));
    for (int i = 0; i < 3; ++i) Write(folder + QStringList{"fahrt.csv", "fahrt.pkt", "fahrt.lne"}[i], old[i]);
    ASSERT_TRUE(instance(folder, c.how, c.at).end().contains("halt")) << "no kill at " << c.at;
    if (c.hand) c.hand(folder);
    dialogs->clearRecords();
    QString at = folder;
    if (c.next == Export) inFreshStart(folder, 11);
    if (c.next == ExportRenamed) inFreshStart(at = Renamed(folder), 11);
    if (c.next == StartAwayThenBack) {
      const QString away = Renamed(folder);
      startIn(folder);
      EXPECT_EQ(dialogs->messageTexts().filter("ist nicht erreichbar").size(), 1);
      ASSERT_TRUE(QDir().rename(away, folder));
      dialogs->clearRecords();
    }
    if (c.next == Start || c.next == StartAwayThenBack) startIn(folder);
    QList<RecordedMessage> said = dialogs->messages();
    said.removeIf([](const RecordedMessage& m) { return !m.text.contains("wurde unterbrochen"); });
    ASSERT_EQ(said.size(), c.said ? 1 : 0) << dialogs->messageTexts().join('\n').toStdString();
    if (c.said) {
      const QString in = "fahrt.csv, fahrt.pkt und fahrt.lne im Ordner " + QDir(at).absolutePath();
      EXPECT_TRUE(said[0].text.contains(c.said) && said[0].text.contains(in)) << said[0].text.toStdString();
      EXPECT_EQ(said[0].icon, c.said == kComplete ? MsgIcon::Information : MsgIcon::Exclamation);
    }
    EXPECT_TRUE(setIn(at) == c.set);
    EXPECT_EQ(filesIn(at), c.files);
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
// folder: the surveyor's Messung.pkt beside stays as it is, and what is refused is named.
TEST_F(ExportSetInstancesTest, FilesOfOthersAreNeitherFollowedNorCarriedOut) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives files to a second user";
  const QByteArray measured = "meine Messung\r\n";
  const QString victimFolder = newFolder("Opfer"), victim = victimFolder + "Messung.pkt";
  // A journal at `at` putting planted text at member, in the format of before (absolute paths) or of now.
  const auto journal = [&](const QString& at, const QString& member, bool earlier) {
    const QString planted = QFileInfo(at).absolutePath() + "/" + QFileInfo(member).fileName() + ".abcdef";
    Write(planted, "boese\r\n");
    struct stat s {};
    ::stat(QFile::encodeName(planted), &s);
    const QString stamp = QString("%1\t%2\t%3").arg(s.st_size).arg(s.st_mtim.tv_sec).arg(s.st_mtim.tv_nsec);
    Write(at, earlier ? ("Orvenil-Dateisatz\r\n" + member + "\t" + planted + "\t\t" + stamp + "\r\n").toUtf8()
                      : "Orvenil-Dateisatz 2\r\n" + QUrl::toPercentEncoding(member) + "\t.abcdef\t\t" +
                            stamp.toUtf8() + "\t-1\t0\t0\r\n");
  };
  // Another user's journal at the victim, noted for the next start where the program looks for notes.
  const auto noted = [&](bool earlier) {
    return [&, earlier](auto f) {
      const QString satz = victim + ".satz";
      journal(satz, earlier ? victim : "Messung.pkt", earlier);
      test::GiveToSecondUser(satz);
      const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(satz), QCryptographicHash::Sha1);
      for (const QString& notes : {QDir::cleanPath(f) + ".temp/", QDir::cleanPath(f) + ".zustand/"})
        QDir().mkpath(notes),
            Write(notes + "Dateisatz_" + hash.toHex().left(24) + ".txt", QFile::encodeName(satz));
    };
  };
  const struct {
    const char* said;  // what names the refused file
    std::function<void(const QString& folder)> plant;
    bool atStart = false;  // else at the export of fahrt.csv
  } cases[] = {
      {nullptr, [&](auto f) { QFile::link(victim, f + "fahrt.csv.satz.neu"); }},
      {"Die Verknüpfung",
       [&](auto f) { QFile::link(victim, f + "fahrt.pkt"), test::GiveToSecondUser(f + "fahrt.pkt"); }},
      {"fahrt.csv.satz", [&](auto f) { journal(f + "fahrt.csv.satz", victim, true); }},
      {"fahrt.csv.satz", [&](auto f) { journal(f + "fahrt.csv.satz", "../Opfer/Messung.pkt", false); }},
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
    c.atStart ? startIn(folder) : inFreshStart(folder, 11);
    EXPECT_EQ(bytesOf(victim), measured);
    if (c.said) {
      EXPECT_EQ(dialogs->messageTexts().filter(c.said).filter(c.atStart ? victimFolder : folder).size(), 1)
          << dialogs->messageTexts().join('\n').toStdString();
    }
  }
}

// A set cut by a kill in a folder read-only at the next start (a locked card): the killed
// program's lock stays, and the start says the set could not be mended, not that another has it.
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
  EXPECT_EQ(dialogs->messageTexts().filter("wurde unterbrochen und konnte nicht ausgebessert werden").size(),
            1)
      << dialogs->messageTexts().join('\n').toStdString();
}
