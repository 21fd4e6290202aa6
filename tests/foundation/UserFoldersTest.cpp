// Where the private folders may stand: never below a folder another user may
// change, never in a home that is not the process's own.
#include <QDir>
#include <QFile>

#include "TempFolderFixture.h"
#include "foundation/OwnFiles.h"
#include "foundation/UserFolders.h"
#include "support/SecondUser.h"

namespace orv {
namespace {

// Sets an environment variable for the scope (unset for a null value).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QString& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, QFile::encodeName(value));
  }
  ~ScopedVariable() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

// XDG_STATE_HOME=<above>/state: the state folder below is made only where <above> is the user's (or
// root's) and others may not rename what is in it; otherwise it is named and the home's is used.
struct AboveCase {
  const char* what;
  mode_t mode;
  bool anotherUsers, safe;
  const char* said;
};
class FolderAboveTest : public TempFolderTest, public ::testing::WithParamInterface<AboveCase> {};

TEST_P(FolderAboveTest, PrivateFolderIsMadeOnlyBelowSafeFolders) {
  const AboveCase& c = GetParam();
  const QString above = path("xdg-surveyor"), folder = above + "/state/orvenil/";
  ASSERT_TRUE(QDir().mkdir(above) && ::chmod(QFile::encodeName(above).constData(), c.mode) == 0);
  if (c.anotherUsers && !test::GiveToSecondUser(above)) GTEST_SKIP() << "needs root";
  const QString refused = MakePrivateFolder(folder);
  EXPECT_EQ(refused.isEmpty(), c.safe) << refused.toStdString();
  EXPECT_EQ(QFileInfo::exists(above + "/state"), c.safe);
  EXPECT_TRUE(c.safe || (refused.contains(above) && refused.contains(c.said))) << refused.toStdString();

  const ScopedVariable state("XDG_STATE_HOME", above + "/state");
  const ChosenFolder chosen = ChooseStateFolder();
  EXPECT_EQ(chosen.folder == folder, c.safe) << chosen.folder.toStdString();
  EXPECT_EQ(chosen.notes.join(' ').contains(folder), !c.safe) << chosen.notes.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderAboveTest,
                         ::testing::Values(AboveCase{"another_users_sticky", 01777, true, false, "gehört dem Benutzer"},
                                           AboveCase{"writable_by_all", 0777, false, false, "beschreibbar"},
                                           AboveCase{"own_sticky", 01777, false, true, ""},
                                           AboveCase{"own_closed", 0755, false, true, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// Started with another user's home (sudo -E, su -m): nothing is chosen in it, also where XDG_STATE_HOME
// and XDG_CACHE_HOME point into it; the home of the process's own user is taken, and that is said.
TEST_F(TempFolderTest, HomeOfAnotherUserHoldsNoStateOrCacheFolder) {
  const QString home = path("surveyor");
  ASSERT_TRUE(QDir().mkdir(home));
  if (!test::GiveToSecondUser(home)) GTEST_SKIP() << "needs root";
  const ScopedVariable homeVariable("HOME", home);
  for (const QString& xdg : {QString(), home}) {
    const ScopedVariable state("XDG_STATE_HOME", xdg.isNull() ? xdg : xdg + "/.local/state");
    const ScopedVariable cache("XDG_CACHE_HOME", xdg.isNull() ? xdg : xdg + "/.cache");
    for (const ChosenFolder& chosen : {ChooseStateFolder(), ChooseCacheFolder()}) {
      EXPECT_FALSE(chosen.folder.startsWith(home)) << chosen.folder.toStdString();
      EXPECT_TRUE(chosen.notes.join(' ').contains("'" + home + "'")) << chosen.notes.join(' ').toStdString();
    }
  }
}

}  // namespace
}  // namespace orv
