#include "SecondUser.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace orv::test {

namespace {
constexpr uid_t kNobody = 65534;
}

uid_t SecondUserUid() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

void MakeSecondUsersFolder(const QString& openFrom, const QString& folder) {
  QDir().mkpath(folder);
  for (QString f = QDir::cleanPath(folder); f.startsWith(openFrom) && f.size() >= openFrom.size();
       f = QFileInfo(f).path())
    ::chmod(QFile::encodeName(f).constData(), 0755);
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  if (::geteuid() == 0) {
    EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
  }
}

void RunAsSecondUser(const std::function<QString()>& check) {
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
          std::fputs("cannot become the second user\n", stderr);
          std::_Exit(2);
        }
        QString failed;
        try {
          failed = check();
        } catch (const std::exception& e) {
          failed = QString::fromLocal8Bit(e.what());
        }
        std::fputs(qPrintable(failed + QLatin1Char('\n')), stderr);
        std::_Exit(failed.isEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace orv::test
