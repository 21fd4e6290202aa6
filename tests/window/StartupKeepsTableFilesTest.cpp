// A start leaves the user's own files beside the system tables as they are: a text file changed by hand
// after its grid file, and copies named like the tables' temporary files.
#include <QFile>

#include "MainWindowFixture.h"

using namespace orv;

// A set added, or a cell changed, in sys_7Parameter.dat after a start made its grid file: the next start
// reads the grid file and leaves the text file as the user wrote it.
TEST_F(MainWindowTest, AStartLeavesATextFileChangedByHand) {
  const struct {
    const char* name;
    QByteArray from, to;  // "" from: the line is added
  } cases[] = {
      {"a set added", "",
       "Satz Vier vom Kollegen;04.04.2024;WGS1984;Bessel;ellipsoidisch;Bursa Wolf;1;2;3;4;5;6;7;0;0;0\r\n"},
      {"a cell changed", "Satz Eins;01.01.2020", "Satz Eins;01.01.2025"},
  };
  for (const auto& c : cases) {
    putAllTables();
    QFile::remove(dbFile("sys_7Parameter.fil"));
    start();
    ASSERT_TRUE(QFile::exists(dbFile("sys_7Parameter.fil")));
    QByteArray edited = bytesOf(dbFile("sys_7Parameter.dat"));
    c.from.isEmpty() ? edited.append(c.to) : edited.replace(c.from, c.to);
    QFile file(dbFile("sys_7Parameter.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(edited) == edited.size());
    file.close();
    start();
    EXPECT_EQ(bytesOf(dbFile("sys_7Parameter.dat")).toStdString(), edited.toStdString()) << c.name;
  }
}

// Copies named as a save's temporary files would be ("<table>.dat.XXXXXX") are the user's; a start that
// finds them keeps every one.
TEST_F(MainWindowTest, AStartKeepsCopiesOfTheTables) {
  putAllTables();
  const QStringList copies = {"sys_7Parameter.dat.backup", "sys_7Parameter.fil.sicher", "sys_NTv2.dat.backup",
                              "Quasigeoidmodell.fil.sicher", "sys_7Parameter_eigene_Fassung_1.dat.kopie1"};
  for (const QString& name : copies) QFile::copy(dbFile("sys_NTv2.dat"), dbFile(name));
  start();
  start();  // the second start finds the grid files of the first
  for (const QString& name : copies) EXPECT_TRUE(QFile::exists(dbFile(name))) << name.toStdString();
}
