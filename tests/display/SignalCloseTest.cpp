// The end of the desktop session (SIGTERM) closes the program without a
// message box that would hold up the logout: what the box would have said
// goes to the standard error output.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "WindowManager.h"
#include "support/RealDisplay.h"

TEST(SignalCloseTest, ASessionEndClosesWithoutABoxAndSaysWhatItWouldHaveShown) {
  ORV_REQUIRE_REAL_DISPLAY();
  orvtest::WindowManager wm;
  ORV_REQUIRE_WINDOW_MANAGER(wm);
  QTemporaryDir root;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* folder : {"TMPDIR", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
    QDir(root.path()).mkdir(folder);
    env.insert(folder, root.path() + "/" + folder);
  }
  QDir(root.path()).mkdir("Programm");
  ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_BINARY_DIR "/orvenil"), root.path() + "/Programm/orvenil"));
  // A German desktop writes 1.1 as "1,1": the program switches its numbers to "." at its start and says
  // so in a box, and switching back at its end it would say so again.
  env.insert("LC_ALL", "de_DE.UTF-8");
  QProcess orvenil;
  orvenil.setProcessEnvironment(env);
  orvenil.start(root.path() + "/Programm/orvenil", {});
  ASSERT_TRUE(orvenil.waitForStarted());
  // The session ends while the box of the start is still open.
  EXPECT_TRUE(orvtest::Eventually([] {
    QProcess tree;
    tree.start("xwininfo", {"-root", "-tree"});
    tree.waitForFinished(5000);
    return tree.readAll().contains("Dezimaltrennzeichen");
  }));
  ASSERT_EQ(::kill(orvenil.processId(), SIGTERM), 0);
  const bool ended = orvenil.waitForFinished(15000);
  if (!ended) orvenil.kill();
  EXPECT_TRUE(ended) << "a box holds up the end";
  EXPECT_EQ(orvenil.exitStatus(), QProcess::NormalExit);
  EXPECT_TRUE(orvenil.readAllStandardError().contains(
      "Orvenil: Das Dezimalkennzeichen wurde von 'Punkt' nach 'Komma' ge\xC3\xA4ndert!"));
}
