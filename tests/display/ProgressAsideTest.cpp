// The progress window stays on top of the other windows while a run works.
// Under a window manager that keeps such a window on top, a message box the
// run opens is not covered by it: while the box is open it is the topmost
// window, and the progress window is back when the box is answered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include "platform/ui/ProgressWindow.h"
#include "platform/ui/QtDialogService.h"
#include "support/RealDisplay.h"

namespace {

// The client windows of the display from bottom to top, as the window
// manager stacks them; empty while no window manager runs.
QList<WId> Stacking() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  xprop.waitForFinished(5000);
  QList<WId> windows;
  const QString output = QString::fromLatin1(xprop.readAllStandardOutput());
  for (const QRegularExpressionMatch& m : QRegularExpression("0x[0-9a-f]+").globalMatch(output))
    windows << m.captured().toULongLong(nullptr, 16);
  return windows;
}

// Lets the window manager and the program handle their events until done() or 5 s.
template <typename Done>
bool Settle(Done done) {
  QElapsedTimer since;
  since.start();
  while (!done() && since.elapsed() < 5000) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  return done();
}

class ProgressAsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORV_REQUIRE_REAL_DISPLAY();
    windowManager.start("openbox", {});
    if (!windowManager.waitForStarted(5000)) GTEST_SKIP() << "openbox fehlt (scripts/setup-deps.sh installiert es)";
    owner.resize(800, 600);
    owner.show();
    ASSERT_TRUE(Settle([&] { return Stacking().contains(owner.winId()); })) << "kein Fenstermanager";
    dialogs.setDialogParent(&owner);
    orv::SetDialogService(&dialogs);
  }
  void TearDown() override {
    orv::ReleaseStatusForm();
    orv::SetDialogService(nullptr);
    windowManager.terminate();
    windowManager.waitForFinished(5000);
  }

  QProcess windowManager;
  QWidget owner;
  orv::QtDialogService dialogs;
};

TEST_F(ProgressAsideTest, AMessageBoxOfARunIsNotCoveredByTheProgressWindow) {
  orv::ShowProgress(100, 0, 100, true, QStringLiteral(" Zeilen exportiert..."));
  const WId progress = orv::ExistingStatusForm()->winId();
  ASSERT_TRUE(Settle([&] { return Stacking().contains(progress); }));

  QList<WId> whileOpen;
  WId box = 0;
  QTimer::singleShot(0, [&] {
    QWidget* shown = nullptr;
    Settle([&] {
      shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return shown && Stacking().contains(shown->winId());
    });
    if (!shown) return;
    box = shown->winId();
    whileOpen = Stacking();
    static_cast<QMessageBox*>(shown)->accept();
  });
  dialogs.messageBox(QStringLiteral("Export: 3 Koordinaten ohne gültigen Wert!"), orv::MsgButtons::Ok,
                     orv::MsgIcon::Exclamation, QStringLiteral("Orvenil"));
  ASSERT_NE(box, 0u);
  EXPECT_EQ(whileOpen.last(), box) << "the progress window covers the message box";
  EXPECT_TRUE(Settle([&] { return Stacking().contains(progress); })) << "the run's progress window is back";
}

}  // namespace
