// Where the private folders may stand: never below a folder another user may
// change, never in a home that is not the process's own.
#include <QDir>

#include "TempFolderFixture.h"
#include "foundation/OwnFiles.h"
#include "foundation/UserFolders.h"
#include "support/SecondUser.h"

namespace orv {
namespace {

// <above>/state/orvenil is made only where <above> is the user's (or root's) and others may not rename
// what is in it; otherwise nothing is made, and as XDG_STATE_HOME it is passed over by name.
TEST_F(TempFolderTest, PrivateFolderIsMadeOnlyBelowSafeFolders) {
  const struct {
    const char* above;
    mode_t mode;
    bool anotherUsers, safe;
  } cases[] = {{"fremd", 01777, true, false}, {"offen", 0777, false, false},
               {"eigen-sticky", 01777, false, true}, {"eigen", 0755, false, true}};
  for (const auto& c : cases) {
    const QString above = path(c.above), folder = above + "/state/orvenil/";
    ASSERT_TRUE(QDir().mkdir(above) && ::chmod(QFile::encodeName(above).constData(), c.mode) == 0);
    if (c.anotherUsers && !test::GiveToSecondUser(above)) continue;  // needs root
    const QString refused = MakePrivateFolder(folder);
    EXPECT_EQ(refused.isEmpty(), c.safe) << refused.toStdString();
    EXPECT_EQ(QFileInfo::exists(above + "/state"), c.safe);
    qputenv("XDG_STATE_HOME", QFile::encodeName(above + "/state"));
    const ChosenFolder chosen = ChooseStateFolder();
    EXPECT_EQ(chosen.folder == folder, c.safe) << c.above;
    EXPECT_EQ(chosen.notes.join(' ').contains("'" + above + "'"), !c.safe) << chosen.notes.join(' ').toStdString();
  }
  qunsetenv("XDG_STATE_HOME");
}

// Started with another user's HOME (sudo -E, su -m), also with XDG variables into it: neither state nor
// cache folder lies in it, and that home is named.
TEST_F(TempFolderTest, HomeOfAnotherUserHoldsNoStateOrCacheFolder) {
  const QString home = path("surveyor"), homeBefore = qEnvironmentVariable("HOME");
  ASSERT_TRUE(QDir().mkdir(home));
  if (!test::GiveToSecondUser(home)) GTEST_SKIP() << "needs root";
  qputenv("HOME", QFile::encodeName(home));
  for (const bool xdg : {false, true}) {
    if (xdg) qputenv("XDG_STATE_HOME", QFile::encodeName(home + "/.local/state"));
    if (xdg) qputenv("XDG_CACHE_HOME", QFile::encodeName(home + "/.cache"));
    for (const ChosenFolder& chosen : {ChooseStateFolder(), ChooseCacheFolder()}) {
      EXPECT_FALSE(chosen.folder.startsWith(home)) << chosen.folder.toStdString();
      EXPECT_TRUE(chosen.notes.join(' ').contains("'" + home + "'")) << chosen.notes.join(' ').toStdString();
    }
  }
  qunsetenv("XDG_STATE_HOME");
  qunsetenv("XDG_CACHE_HOME");
  qputenv("HOME", QFile::encodeName(homeBefore));
}

}  // namespace
}  // namespace orv
