// What the previous version left in its temporary folder: notes of the sets its kill cut off, read at the
// start, and its work databases, removed then.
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

// The previous version killed once the new fahrt.csv took its place: the old files linked to their second
// names, the new .pkt and .lne under temporary names, the journal naming all by whole paths (the .pkt in
// pktFolder, "": beside the others), its note in the version's folder.
void PutEarlierCutSet(const QString& job, const QString& earlier, const QString& pktFolder) {
  QByteArray journal = "Orvenil-Dateisatz\r\n";
  for (const QString ext : {"csv", "pkt", "lne"}) {
    const QString file = job + "fahrt." + ext;
    const QString named = (ext == "pkt" && !pktFolder.isEmpty() ? pktFolder : job) + "fahrt." + ext;
    ASSERT_NO_FATAL_FAILURE(Put(file, "alt " + ext.toLatin1()));
    ASSERT_NO_FATAL_FAILURE(Put(file + ".Ab12Cd", "neu " + ext.toLatin1()));
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(file + ".Ab12Cd").constData(), &st), 0);
    ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(file + ".bisher").constData()),
              0);
    for (const QString& path : {named, named + ".Ab12Cd", named + ".bisher"})
      journal += QFile::encodeName(path).toPercentEncoding() + '\t';
    journal += QByteArray::number(qint64(st.st_size)) + '\t' + QByteArray::number(qint64(st.st_mtim.tv_sec)) +
               '\t' + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + "\r\n";
  }
  ASSERT_NO_FATAL_FAILURE(Put(job + "fahrt.csv.satz", journal));
  ASSERT_EQ(std::rename(QFile::encodeName(job + "fahrt.csv.Ab12Cd").constData(),
                        QFile::encodeName(job + "fahrt.csv").constData()),
            0);
  const QByteArray path = QFile::encodeName(job + "fahrt.csv.satz");
  Put(earlier + "Dateisatz_" + QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(24) +
          ".txt",
      path);
}

}  // namespace

// A set the previous version left cut is finished or put back by the next start when its note and journal
// are the user's own and name the set in its own folder; otherwise it is named, or passed over, unchanged.
TEST_F(MainWindowTest, AStartMendsTheSetsThePreviousVersionLeftCut) {
  putAllTables();
  dialogs->setAcceptOkMessages(true);
  const QByteArray left = "neu csv alt pkt alt lne ";  // as the kill left it
  const struct {
    const char* name;
    std::function<bool(const QString& job, const QString& earlier)> alter;  // false: not root
    bool pktElsewhere;
    QByteArray set;  // the three files after the start
    const char* message;
  } cases[] = {
      {"complete", nullptr, false, "neu csv neu pkt neu lne ", "stehen jetzt alle an ihrem Platz"},
      {"a new file cut short", [](auto job, auto) { return QFile(job + "fahrt.lne.Ab12Cd").resize(2); },
       false, "alt csv alt pkt alt lne ", "der bisherige Stand der Dateien ist wiederhergestellt"},
      {"a note of another user",
       [](auto, auto earlier) {
         return test::GiveToSecondUser(earlier + QDir(earlier).entryList({"Dateisatz_*"})[0]);
       },
       false, left, ""},
      {"a journal of another user",
       [](auto job, auto) { return test::GiveToSecondUser(job + "fahrt.csv.satz"); }, false, left,
       "gehört einem anderen Benutzer"},
      {"a member outside its folder", nullptr, true, left, "außerhalb ihres Ordners"},
  };
  for (const auto& c : cases) {
    const QString job = root.path() + "/" + c.name + "/";
    folders.earlierTempFolder = root.path() + "/orvenil " + c.name + "/";
    ASSERT_TRUE(QDir().mkpath(job) && QDir().mkpath(folders.earlierTempFolder));
    ASSERT_NO_FATAL_FAILURE(
        PutEarlierCutSet(job, folders.earlierTempFolder, c.pktElsewhere ? root.path() + "/" : ""));
    if (c.alter && !c.alter(job, folders.earlierTempFolder)) continue;  // needs root
    dialogs->clearRecords();
    start();
    QByteArray set;
    for (const char* ext : {"csv", "pkt", "lne"}) set += bytesOf(job + "fahrt." + ext) + ' ';
    EXPECT_EQ(set, c.set) << c.name;
    const QString shown = dialogs->messageTexts().join("\n");
    EXPECT_TRUE(*c.message ? shown.contains(c.message) : shown.isEmpty()) << c.name << shown.toStdString();
    // A set mended leaves no second name, temporary file or journal.
    EXPECT_EQ(QDir(job).entryList(QDir::Files).size(), c.set == left ? 9 : 3) << c.name;
  }
}

// The previous version's work databases (readable by every local user) go at the start, another user's
// file stays; the folder goes with the last of them.
TEST_F(MainWindowTest, AStartRemovesThePreviousVersionsDatabases) {
  putAllTables();
  for (const bool anotherUsersFile : {false, true}) {
    folders.earlierTempFolder = root.path() + (anotherUsersFile ? "/orvenil-b/" : "/orvenil-a/");
    ASSERT_TRUE(QDir().mkpath(folders.earlierTempFolder));
    for (const char* name :
         {"tmp_dao_orvenil_01012026101010_4711.mdb", "tmp_dao_orvenil_h_01012026101010_4711.mdb",
          "tmp_dao_orvenil_gsa_01012026101010_4711.mdb-journal", "tmp_dao_orvenil_fremd.mdb"})
      ASSERT_NO_FATAL_FAILURE(Put(folders.earlierTempFolder + name, "SQLite format 3"));
    if (anotherUsersFile && !test::GiveToSecondUser(folders.earlierTempFolder + "tmp_dao_orvenil_fremd.mdb"))
      GTEST_SKIP() << "needs root";
    start();
    EXPECT_EQ(QDir(folders.earlierTempFolder).entryList(QDir::Files),
              anotherUsersFile ? QStringList{"tmp_dao_orvenil_fremd.mdb"} : QStringList{});
    EXPECT_EQ(QFileInfo::exists(folders.earlierTempFolder), anotherUsersFile);
  }
}
