// Under a window manager, a message box a run opens is the topmost window while it is open, and the
// progress window is back when the box is answered. The progress window stays in front of its main window
// only: not above other programs, and minimised with the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "platform/ui/ProgressWindow.h"
#include "WindowManager.h"
#include "platform/ui/QtDialogService.h"
#include "support/RealDisplay.h"

namespace {

// The client windows from bottom to top, as the window manager stacks them.
QList<WId> Stacking() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  xprop.waitForFinished(5000);
  QList<WId> windows;
  for (const auto& m : QRegularExpression("0x[0-9a-f]+").globalMatch(QString::fromLatin1(xprop.readAll())))
    windows << m.captured().toULongLong(nullptr, 16);
  return windows;
}

// Lets the window manager and the program work until the window is stacked or 5 s.
bool Stacked(const QWidget* window) {
  QElapsedTimer since;
  for (since.start(); window && !Stacking().contains(window->winId()) && since.elapsed() < 5000;)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return window && Stacking().contains(window->winId());
}

}  // namespace

TEST(ProgressAsideTest, AMessageBoxOfARunIsNotCoveredByTheProgressWindow) {
  ORV_REQUIRE_REAL_DISPLAY();
  orvtest::WindowManager wm;
  ORV_REQUIRE_WINDOW_MANAGER(wm);
  QWidget owner;
  owner.show();
  ASSERT_TRUE(Stacked(&owner)) << "kein Fenstermanager";
  orv::QtDialogService dialogs;
  dialogs.setDialogParent(&owner);
  orv::SetDialogService(&dialogs);
  orv::ShowProgress(100, 0, 100, true, QStringLiteral(" Zeilen exportiert..."));
  ASSERT_TRUE(Stacked(orv::ExistingStatusForm()));
  QList<WId> whileOpen;  // the stacking while the box is open
  WId box = 0;
  QTimer::singleShot(0, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!Stacked(shown)) return;
    box = shown->winId();
    whileOpen = Stacking();
    shown->accept();
  });
  dialogs.messageBox("Export: 3 Koordinaten ohne gültigen Wert!", orv::MsgButtons::Ok, orv::MsgIcon::Exclamation, "");
  ASSERT_NE(box, 0u);
  EXPECT_EQ(whileOpen.last(), box) << "the progress window covers the message box";
  EXPECT_TRUE(Stacked(orv::ExistingStatusForm())) << "the progress window is back";
  orv::ReleaseStatusForm();
  orv::SetDialogService(nullptr);
}

TEST(ProgressAsideTest, TheProgressWindowGoesWithItsMainWindowOnly) {
  ORV_REQUIRE_REAL_DISPLAY();
  orvtest::WindowManager wm;
  ORV_REQUIRE_WINDOW_MANAGER(wm);
  QMainWindow owner;
  owner.show();
  ASSERT_TRUE(Stacked(&owner)) << "kein Fenstermanager";
  orv::ShowProgress(1, 0, 100, true, QStringLiteral(" Zeilen eingelesen..."));
  const QWidget* status = orv::ExistingStatusForm();
  ASSERT_TRUE(Stacked(status));
  EXPECT_FALSE(orvtest::WindowProperty(status->winId(), "_NET_WM_STATE").contains("ABOVE"));
  EXPECT_TRUE(orvtest::WindowProperty(status->winId(), "WM_TRANSIENT_FOR").contains(QString::number(owner.winId(), 16)));
  QProcess other;  // the user works in another program meanwhile
  other.start("xmessage", {"anderes Programm"});
  ASSERT_TRUE(orvtest::Eventually([] { return Stacking().size() == 3; }));
  const WId otherWindow = Stacking().last();
  orv::ShowProgress(50, 0, 100, true, QStringLiteral(" Zeilen eingelesen..."));
  EXPECT_FALSE(orvtest::Eventually([&] { return Stacking().last() != otherWindow; })) << "covers the other program";
  other.kill();
  other.waitForFinished();
  owner.showMinimized();
  EXPECT_TRUE(orvtest::Eventually([&] { return orvtest::WindowProperty(status->winId(), "WM_STATE").contains("Iconic"); }))
      << "the progress window stays on the screen";
  orv::ReleaseStatusForm();
}
