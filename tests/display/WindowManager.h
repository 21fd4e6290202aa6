#pragma once
// A window manager (openbox) on the test's private display, and what it and
// the program's windows say to each other in the windows' X properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWidget>
#include <functional>

namespace orvtest {

class WindowManager {
 public:
  WindowManager() {
    process_.start("openbox", {});
    started_ = process_.waitForStarted(5000);
  }
  ~WindowManager() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  bool started() const { return started_; }

 private:
  QProcess process_;
  bool started_ = false;
};

// An X property of a window as xprop prints it.
inline QString WindowProperty(WId window, const QString& name) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window), name});
  xprop.waitForFinished(5000);
  return QString::fromUtf8(xprop.readAll());
}

// Lets the program and the window manager work until the condition holds, at most 5 s.
inline bool Eventually(const std::function<bool()>& holds) {
  QElapsedTimer since;
  for (since.start(); !holds() && since.elapsed() < 5000;) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return holds();
}

}  // namespace orvtest

#define ORV_REQUIRE_WINDOW_MANAGER(wm) \
  if (!(wm).started()) GTEST_SKIP() << "openbox fehlt (scripts/setup-deps.sh installiert es)"
