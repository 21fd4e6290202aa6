// What the previous version left in its temporary folder: the notes of sets its kill cut off, read by the
// start, and its work databases, removed by it.
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

#include "MainWindowFixture.h"
#include "support/SecondUser.h"

using namespace orv;

namespace {

void Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray Field(const QString& path) { return QFile::encodeName(path).toPercentEncoding(); }

// The previous version killed in the renames of fahrt.csv/.pkt/.lne: the old files linked to their
// second names, the journal (whole paths) written, the new csv in its place, the others under their
// temporary names; the note in its folder names the journal. The journal names the .pkt at
// pktFolder ("": beside the others).
void PutEarlierCutSet(const QString& job, const QString& earlier, const QString& pktFolder = QString()) {
  QByteArray journal = "Orvenil-Dateisatz\r\n";
  for (const QString ext : {"csv", "pkt", "lne"}) {
    const QString path = (ext == "pkt" && !pktFolder.isEmpty() ? pktFolder : job) + "fahrt." + ext;
    ASSERT_NO_FATAL_FAILURE(Put(job + "fahrt." + ext, "alt " + ext.toLatin1()));
    ASSERT_NO_FATAL_FAILURE(Put(job + "fahrt." + ext + ".Ab12Cd", "neu " + ext.toLatin1()));
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(job + "fahrt." + ext + ".Ab12Cd").constData(), &st), 0);
    journal += Field(path) + '\t' + Field(path + ".Ab12Cd") + '\t' + Field(path + ".bisher") + '\t' +
               QByteArray::number(qint64(st.st_size)) + '\t' + QByteArray::number(qint64(st.st_mtim.tv_sec)) +
               '\t' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + "\r\n";
    ASSERT_EQ(::link(QFile::encodeName(job + "fahrt." + ext).constData(),
                     QFile::encodeName(job + "fahrt." + ext + ".bisher").constData()),
              0);
  }
  ASSERT_NO_FATAL_FAILURE(Put(job + "fahrt.csv.satz", journal));
  ASSERT_EQ(std::rename(QFile::encodeName(job + "fahrt.csv.Ab12Cd").constData(),
                        QFile::encodeName(job + "fahrt.csv").constData()),
            0);
  const QByteArray path = QFile::encodeName(job + "fahrt.csv.satz");
  ASSERT_NO_FATAL_FAILURE(Put(earlier + "Dateisatz_" +
                                  QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(24) + ".txt",
                              path));
}

QByteArray SetText(const QString& job) {
  QByteArray text;
  for (const char* ext : {"csv", "pkt", "lne"}) {
    QFile f(job + "fahrt." + ext);
    text += f.open(QIODevice::ReadOnly) ? f.readAll() + ' ' : QByteArray("- ");
  }
  return text;
}

}  // namespace

// A set the previous version left cut is finished or put back by the next start when its note and journal
// are the user's own and name the set in its folder; otherwise the set is named and nothing is changed.
TEST_F(MainWindowTest, AStartMendsTheSetsThePreviousVersionLeftCut) {
  putAllTables();
  dialogs->setAcceptOkMessages(true);
  const struct {
    const char* name;
    std::function<bool(const QString& job, const QString& earlier)> alter;  // false: needs root
    QByteArray set;   // the three files after the start
    QString message;  // "" for none
  } cases[] = {
      {"all new files complete", nullptr, "neu csv neu pkt neu lne ", "stehen jetzt alle an ihrem Platz"},
      {"a new file cut short", [](auto job, auto) { return QFile(job + "fahrt.lne.Ab12Cd").resize(2); },
       "alt csv alt pkt alt lne ", "der bisherige Stand der Dateien ist wiederhergestellt"},
      {"a note of another user",
       [](auto, auto earlier) { return test::GiveToSecondUser(earlier + QDir(earlier).entryList({"Dateisatz_*"})[0]); },
       "neu csv alt pkt alt lne ", ""},
      {"a journal of another user", [](auto job, auto) { return test::GiveToSecondUser(job + "fahrt.csv.satz"); },
       "neu csv alt pkt alt lne ", "gehört einem anderen Benutzer"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const QString job = root.path() + "/Auftrag" + QString::number(++n) + "/";
    folders.earlierTempFolder = root.path() + "/orvenil-frueher" + QString::number(n) + "/";
    ASSERT_TRUE(QDir().mkpath(job) && QDir().mkpath(folders.earlierTempFolder));
    ASSERT_NO_FATAL_FAILURE(PutEarlierCutSet(job, folders.earlierTempFolder));
    if (c.alter && !c.alter(job, folders.earlierTempFolder)) continue;  // not root
    dialogs->clearRecords();
    start();
    EXPECT_EQ(SetText(job), c.set) << c.name;
    const QString shown = dialogs->messageTexts().join("\n");
    EXPECT_TRUE(c.message.isEmpty() ? shown.isEmpty() : shown.contains(c.message)) << c.name << shown.toStdString();
    // A set mended leaves no second name, temporary file or journal.
    EXPECT_EQ(QDir(job).entryList(QDir::Files).size(), c.set == "neu csv alt pkt alt lne " ? 9 : 3) << c.name;
  }

  // A journal that names a file outside its folder (the previous version followed the user's links) is
  // named, and nothing is changed.
  const QString job = root.path() + "/Auftrag-Verknuepft/";
  folders.earlierTempFolder = root.path() + "/orvenil-verknuepft/";
  ASSERT_TRUE(QDir().mkpath(job) && QDir().mkpath(folders.earlierTempFolder) && QDir().mkpath(root.path() + "/ziel"));
  ASSERT_NO_FATAL_FAILURE(PutEarlierCutSet(job, folders.earlierTempFolder, root.path() + "/ziel/"));
  dialogs->clearRecords();
  start();
  EXPECT_EQ(SetText(job), "neu csv alt pkt alt lne ");
  EXPECT_TRUE(dialogs->messageTexts().join("\n").contains("außerhalb ihres Ordners"));
}

// The previous version's work databases (readable by every local user) go at the start, another user's
// file stays; the folder goes with the last of them.
TEST_F(MainWindowTest, AStartRemovesThePreviousVersionsDatabases) {
  for (const bool anotherUsersFile : {false, true}) {
    folders.earlierTempFolder = root.path() + (anotherUsersFile ? "/orvenil-b/" : "/orvenil-a/");
    ASSERT_TRUE(QDir().mkpath(folders.earlierTempFolder));
    for (const char* name : {"tmp_dao_orvenil_01012026101010_4711.mdb", "tmp_dao_orvenil_h_01012026101010_4711.mdb",
                             "tmp_dao_orvenil_gsa_01012026101010_4711.mdb-journal"})
      ASSERT_NO_FATAL_FAILURE(Put(folders.earlierTempFolder + name, "SQLite format 3"));
    const QString foreign = folders.earlierTempFolder + "tmp_dao_orvenil_fremd.mdb";
    if (anotherUsersFile) {
      ASSERT_NO_FATAL_FAILURE(Put(foreign, "SQLite format 3"));
      if (!test::GiveToSecondUser(foreign)) GTEST_SKIP() << "needs root";
    }
    putAllTables();
    start();
    EXPECT_EQ(QDir(folders.earlierTempFolder).entryList(QDir::Files),
              anotherUsersFile ? QStringList{"tmp_dao_orvenil_fremd.mdb"} : QStringList{});
    EXPECT_EQ(QFileInfo::exists(folders.earlierTempFolder), anotherUsersFile);
  }
}
