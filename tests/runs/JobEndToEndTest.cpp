// A job through the window from its point file on: a GK42/83 file imported,
// transformed with the default set "ETRS89 - GK42/83" in reverse into UTM,
// exported as ASCII, compared with an independent pipeline of PROJ (reference values made by
// tools/references/make_run_references.sh) to 0.1 mm.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTextStream>

#include "foundation/NumberText.h"
#include "import/ImportFixture.h"
#include "platform/ui/VbComboBox.h"

namespace {

class JobEndToEndTest : public ImportTest {};

}  // namespace

TEST_F(JobEndToEndTest, GaussKruegerFileToUtmMatchesIndependentPipeline) {
  putRunTables();
  start();
  dialogs->clearRecords();

  struct Expected {
    int meridian;
    double easting, northing, h;
  };
  QStringList lines;
  QList<Expected> expected;
  QFile file(QStringLiteral(ORV_TEST_DATA_DIR) + "/runs/seven_parameter_reference.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(' ', Qt::SkipEmptyParts);
    if (f.size() != 8 || f[0] != "gk_file") continue;
    lines << QString::number(lines.size() + 1) + " K " + f[1] + " " + f[2] + " " + f[3];
    expected << Expected{f[4].toInt(), f[5].toDouble(), f[6].toDouble(), f[7].toDouble()};
  }
  ASSERT_EQ(lines.size(), 4);
  runImport(writeFile("gk.txt", lines), 1, [](orv::FormOrvenilSystemAuswahl& d) { d.Startsys->select(1); });
  ASSERT_EQ(form->GridKooDb->RowCount(), 4);

  form->AuswahlTrafoTyp->select(1);
  form->AuswahlTrafoRichtung->select(1);
  form->ComboTrafoPara->SetListIndex(0);
  ASSERT_TRUE(form->cmdTrafoStart->isEnabled());
  dialogs->setAcceptOkMessages(true);  // the notice of points in two zones
  form->cmdTrafoStart_Click();

  // ASCII export of point, code and the target's easting, northing, height.
  orv::State().SpeichernSpaltenNr = "1,2,18,19,20";
  dialogs->expectSaveFile(root.path() + "/utm", 1);
  form->ExportCoordinateTable();
  const QStringList exported = QDir(root.path()).entryList({"utm*"}, QDir::Files);
  ASSERT_EQ(exported.size(), 1);
  QStringList out =
      QString::fromLatin1(bytesOf(root.path() + "/" + exported[0])).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(out.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const QStringList f = out[i].split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(f.size(), 5) << out[i].toStdString();
    const double digit = (expected[i].meridian + 3) / 6 * 1000000.0;
    EXPECT_NEAR(orv::Val(f[2]) - digit, expected[i].easting, 1e-4) << "row " << i;
    EXPECT_NEAR(orv::Val(f[3]), expected[i].northing, 1e-4) << "row " << i;
    EXPECT_NEAR(orv::Val(f[4]), expected[i].h, 1e-4) << "row " << i;
  }
}

// A UTM file imported with "EGM96 Deutschland", then "ETRS89 - GK42/83 (EPSG 1775)" forward: the target of
// H + N. Reference: cct +proj=pipeline +step +proj=cart +ellps=GRS80 +step +proj=helmert (the set,
// coordinate_frame) +step +inv +proj=cart +a=6378245 +rf=298.3 (the last step left out for X, Y, Z).
TEST_F(JobEndToEndTest, GeoidHeightsOfAProjectedFileReachTheSevenParameterRun) {
  putRunTables();
  putDefaultGeoidFiles();
  start();
  runImport(writeFile("utm.txt",
                      {"1 Aachen 32294409.4027 5628892.4110 100", "2 Görlitz 33499104.7766 5666783.7646 100",
                       "3 Garmisch 32657823.6870 5262024.0461 100"}),
            1, [](orv::FormOrvenilSystemAuswahl& d) { d.cmbGeoidmodell->SetListIndex(1); });
  form->AuswahlTrafoTyp->select(1);
  form->AuswahlTrafoRichtung->select(0);
  form->ComboTrafoPara->SetListIndex(0);
  dialogs->setAcceptOkMessages(true);
  form->cmdTrafoStart_Click();
  const QStringList columns{"sHgZiel", "sXzZiel", "sYzZiel", "sZzZiel"};
  const double expected[3][4] = {{95.540060, 4018732.851329, 428464.259656, 4917972.561161},
                                 {104.218512, 3872528.929059, 1036844.605469, 4944398.564769},
                                 {100.291640, 4236856.840381, 831006.970749, 4679126.810796}};
  const auto r = rows();
  ASSERT_EQ(r.size(), 3);
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(orv::Val(r[i][columns[c]]), expected[i][c], 1e-4) << i << " " << c;
}
