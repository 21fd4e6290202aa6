// A job as large as a long grid search: the second import keeps its progress
// window shown through the emptying and the compaction of the old job, and a
// search of the grid shows the progress window from its start and stops at
// Escape.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ImportFixture.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/VbStatusBar.h"
#include "shell/GridEventRules.h"

class LongStepsShowProgressTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    startWithTables(false);
    QStringList lines;
    for (int i = 1; i <= orv::kLongSearchRows; ++i)
      lines << QString("%1 K 4512345.678 %2.5 101.5").arg(i).arg(5700000 + i);
    job = writeFile("gross.txt", lines);
    runImport(job, 1, kGaussKrueger);
    ASSERT_EQ(form->GridKooDb->RowCount(), orv::kLongSearchRows);
  }
  static bool ProgressShown() { return orv::ExistingStatusForm() && orv::ExistingStatusForm()->isVisible(); }

  static constexpr auto kGaussKrueger = [](orv::FormOrvenilSystemAuswahl& d) { d.Startsys->select(1); };
  QString job;
};

TEST_F(LongStepsShowProgressTest, SecondImportKeepsItsProgressWindowThroughEmptyingAndCompaction) {
  int stepPumps = 0, hiddenPumps = 0;
  dialogs->setOnProcessEvents([&] {
    const QString panel = form->xpStatusBar1->PanelText(6);
    if (panel != "Datenbank löschen   " && panel != "MDB-Komprimierung...  ") return;
    ++stepPumps;
    if (!ProgressShown()) ++hiddenPumps;
  });
  runImport(job, 1, kGaussKrueger);
  dialogs->setOnProcessEvents({});
  EXPECT_GT(stepPumps, 0);
  EXPECT_EQ(hiddenPumps, 0);
  EXPECT_EQ(form->GridKooDb->RowCount(), orv::kLongSearchRows);
}

TEST_F(LongStepsShowProgressTest, GridSearchShowsProgressFromItsStartAndStopsAtEscape) {
  form->GridKooDb->SetCurrentRow(5);
  bool shownAtFirstPump = false, escaped = false;
  dialogs->setOnProcessEvents([&] {
    if (escaped) return;
    escaped = true;
    shownAtFirstPump = ProgressShown();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &escape);
  });
  auto* field = form->GridKooDb->findChild<QLineEdit*>();
  field->setText("kein Punkt heißt so");
  field->returnPressed();
  dialogs->setOnProcessEvents({});
  EXPECT_TRUE(shownAtFirstPump);
  EXPECT_FALSE(ProgressShown());
  EXPECT_EQ(form->GridKooDb->CurrentRow(), 5);
  // Without Escape the search finds the row (northing of point 7).
  field->setText("5700007.5");
  field->returnPressed();
  EXPECT_EQ(form->GridKooDb->CurrentRow(), 7);
}
