// Exports onto media as surveyors carry them: a FAT stick without Unix modes
// or hard links and with characters it refuses in names, names as long as the
// medium takes, and a stick pulled out while a vessel set replaces an old one.
#include <QDir>
#include <utility>

#include "export/ExportFixture.h"
#include "foundation/FileSetJournal.h"
#include "support/FullFolder.h"
#include "support/FuseMedium.h"
#include "support/PrivateMountNamespace.h"

using namespace orv;

class ExportOnMediaTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    fillVesselTrip(10);
  }
  // Exports in format filter (5: the vessel set) to path, saying Yes when asked to overwrite.
  void exportTo(const QString& path, int filter = 5) {
    const bool there = QFileInfo::exists(path);
    exportAs(path, filter, "18,19", filter == 5 ? "Ziel Kalkschiff Brisa" : "", [&] {
      if (there) dialogs->expectMessage("Datei schon vorhanden! Überschreiben?", MsgResult::Yes);
    });
  }
  static QList<QByteArray> setIn(const QString& folder) {
    return {bytesOf(folder + "fahrt.csv"), bytesOf(folder + "fahrt.pkt"), bytesOf(folder + "fahrt.lne")};
  }
  static std::string filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
  }
  QString failures() {
    return dialogs->messageTexts().filter("Die Datei ").join('\n'); }
};

TEST_F(ExportOnMediaTest, VesselSetIsWrittenOnAStickWithoutModes) {
  const char* inside = "ORV_TEST_SET_ON_FAT";
  if (!test::InsidePrivateMountNamespace(inside)) return test::RunAgainInPrivateMountNamespace(inside);
  const auto fat = test::FuseMedium::Fat(out + "stick");
  if (!fat->mounted()) GTEST_SKIP() << fat->skipReason().toStdString();
  exportTo(out + "fahrt.csv");
  const QList<QByteArray> fresh = setIn(out);
  const QString stick = out + "stick/";
  for (const bool overOld : {false, true}) {
    SCOPED_TRACE(overOld ? "over FAHRT.*" : "new");
    if (overOld)
      for (const char* name : {"FAHRT.CSV", "FAHRT.PKT", "FAHRT.LNE"}) test::FullFolder::Put(stick + name, "alt\r\n");
    dialogs->clearRecords();
    exportTo(stick + "fahrt.csv");
    EXPECT_EQ(failures(), "");
    EXPECT_TRUE(setIn(stick) == fresh);
    EXPECT_EQ(QDir(stick).entryList(QDir::Files | QDir::Hidden).size(), 3) << filesIn(stick);
    for (const QString& name : QDir(stick).entryList(QDir::Files)) QFile::remove(stick + name);
  }
}

TEST_F(ExportOnMediaTest, ANameWithCharactersTheStickRefusesNamesThem) {
  const char* inside = "ORV_TEST_NAME_ON_FAT";
  if (!test::InsidePrivateMountNamespace(inside)) return test::RunAgainInPrivateMountNamespace(inside);
  const auto fat = test::FuseMedium::Fat(out + "stick");
  if (!fat->mounted()) GTEST_SKIP() << fat->skipReason().toStdString();
  const struct {
    const char* name;
    int filter;
    const char* named;
  } cases[] = {{"Punkte 12:30.pkt", 1, ": (nicht erlaubt"}, {"Fahrt <2>?.csv", 5, "< > ? (nicht erlaubt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs->clearRecords();
    exportTo(out + "stick/" + c.name, c.filter);
    EXPECT_TRUE(failures().contains(QString(c.name) + " enthält Zeichen, die der Datenträger nicht annimmt: " +
                                    c.named))
        << failures().toStdString();
    EXPECT_EQ(filesIn(out + "stick/"), "");
  }
}

TEST_F(ExportOnMediaTest, NamesAsLongAsTheMediumTakesAreWritten) {
  const struct {
    int filter;
    QString name;
    int files;
  } cases[] = {{4, QString(246, 'p') + ".csv", 1}, {5, QString(243, 'f') + ".csv", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const QString folder = out + QString::number(c.filter) + "/";
    QDir().mkpath(folder);
    for (int again = 0; again < 2; ++again) {  // new, then over the old file
      dialogs->clearRecords();
      exportTo(folder + c.name, c.filter);
      EXPECT_EQ(failures(), "");
      EXPECT_GT(bytesOf(folder + c.name).size(), 20);
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), c.files) << filesIn(folder);
    }
  }
}

TEST_F(ExportOnMediaTest, AStickPulledOutDuringAVesselSetIsMendedWhenItIsBack) {
  const char* inside = "ORV_TEST_SET_PULLED";
  if (!test::InsidePrivateMountNamespace(inside)) return test::RunAgainInPrivateMountNamespace(inside);
  exportTo(out + "fahrt.csv");
  const QList<QByteArray> fresh = setIn(out), old{"alte Fahrt\r\n", "P1 1 1.0 2.0\r\n", "1 ( P1 P2 )\r\n"};
  for (const bool nextIsStart : {false, true}) {
    SCOPED_TRACE(nextIsStart ? "next start" : "next export");
    const QString content = out + (nextIsStart ? "inhalt2/" : "inhalt1/"), stick = out + "stick/";
    QDir().mkpath(content);
    const auto medium = test::FuseMedium::Bound(content, stick);
    if (!medium->mounted()) GTEST_SKIP() << medium->skipReason().toStdString();
    for (int i = 0; i < 3; ++i) test::FullFolder::Put(stick + "fahrt." + QString("csvpktlne").mid(3 * i, 3), old[i]);
    // Pulled right after the new fahrt.csv took its place.
    bool pulled = false;
    SetFileSetProbe([&](const QString& path) {
      if (path == stick + "fahrt.csv" && !std::exchange(pulled, true)) medium->pull();
    });
    dialogs->clearRecords();
    exportTo(stick + "fahrt.csv");
    SetFileSetProbe({});
    ASSERT_TRUE(pulled);
    EXPECT_TRUE(failures().contains("darauf sind jetzt gemischt") &&
                failures().contains("Sobald der Datenträger wieder da ist, werden sie ausgebessert"))
        << failures().toStdString();
    ASSERT_TRUE(medium->plugIn());
    dialogs->clearRecords();
    if (nextIsStart)
      start();
    else
      exportTo(stick + "fahrt.csv");
    const QStringList said = dialogs->messageTexts();
    EXPECT_EQ(said.filter("Die neuen Dateien waren vollständig geschrieben und stehen jetzt alle").size(), 1)
        << said.join('\n').toStdString();
    EXPECT_EQ(failures(), "");
    EXPECT_TRUE(setIn(stick) == fresh);
    EXPECT_EQ(filesIn(content), "fahrt.csv fahrt.lne fahrt.pkt");
  }
}
