#pragma once
// openbox on the test's private display, and what it and the program's
// windows say to each other in the windows' X properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <functional>

namespace orvtest {

struct WindowManager {
  WindowManager() { process.start("openbox", {}); }
  ~WindowManager() { process.terminate(), process.waitForFinished(5000); }
  QProcess process;
};

inline QString WindowProperty(WId window, const QString& name) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window), name});
  return xprop.waitForFinished(5000) ? QString::fromUtf8(xprop.readAll()) : QString();
}

// Lets the program and the window manager work until the condition holds, at most 5 s.
inline bool Eventually(const std::function<bool()>& holds) {
  QElapsedTimer since;
  for (since.start(); !holds() && since.elapsed() < 5000;) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return holds();
}

}  // namespace orvtest

#define ORV_REQUIRE_WINDOW_MANAGER(wm) \
  if (!(wm).process.waitForStarted(5000)) GTEST_SKIP() << "openbox fehlt (scripts/setup-deps.sh installiert es)"
