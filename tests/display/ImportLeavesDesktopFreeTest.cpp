// An import whose file is in another start system than the window shows
// leaves no list open: an open list holds the pointer and the keyboard of
// the whole desktop, and the first click after the import only closes it.
#include <QApplication>

#include "WindowManager.h"
#include "import/ImportFixture.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/VbToolBar.h"
#include "support/RealDisplay.h"

namespace {

// The program's own dialog service; the test chooses the file and the start data.
class ChoosingDialogs : public orv::QtDialogService {
 public:
  QString file;
  orv::MsgResult messageBox(const QString& text, orv::MsgButtons, orv::MsgIcon, const QString&) override {
    ADD_FAILURE() << text.toStdString();
    return orv::MsgResult::Ok;
  }
  orv::FileDialogResult openFileDialog(const orv::FileDialogRequest&) override { return {false, file, 1}; }
  int showModal(QDialog* dialog) override {
    auto* startData = static_cast<orv::FormOrvenilSystemAuswahl*>(dialog);
    if (startData->Timer1->isActive()) startData->Timer1_Timer();
    startData->Startsys->select(1);  // GK42/83
    startData->cmdLaden_Click();
    return QDialog::Accepted;
  }
};

}  // namespace

TEST_F(ImportTest, AnImportInAnotherStartSystemLeavesNoListOpen) {
  ORV_REQUIRE_REAL_DISPLAY();
  orvtest::WindowManager wm;
  ORV_REQUIRE_WINDOW_MANAGER(wm);
  putAllTables();
  start();
  form->show();
  ChoosingDialogs desktop;
  desktop.file = writeFile("gk.txt", {"1 K 4590123.456 5821234.567 312.5"});
  orv::SetDialogService(&desktop);
  form->Coolbar2->Click(orv::kKeyDbOeffnen);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "an open list holds the pointer and the keyboard";
  orv::SetDialogService(&*dialogs);
  EXPECT_EQ(form->GridKooDb->RowCount(), 1);
  EXPECT_TRUE(form->Startsys->isSelected(1));
  EXPECT_EQ(form->zielZone->List(1), "03/15");
}
