#pragma once
// As root nothing is closed to the tests: a check of what the user cannot write runs as a second user.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstdio>

namespace orv::test {

constexpr unsigned kSecondUser = 65534;  // nobody

// Gives path itself (a link is not followed) to kSecondUser; false unless root.
inline bool GiveToSecondUser(const QString& path) {
  return ::lchown(QFile::encodeName(path).constData(), kSecondUser, kSecondUser) == 0;
}

// Runs check in a child process, as kSecondUser under root; the test fails with what it returns unless "".
template <typename Check>
void RunAsSecondUser(const Check& check) {
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) || ::setgid(kSecondUser) || ::setuid(kSecondUser)))
          std::_Exit(2);
        const QString failed = check();
        std::fputs(qPrintable(failed + QLatin1Char('\n')), stderr);
        std::_Exit(failed.isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace orv::test
