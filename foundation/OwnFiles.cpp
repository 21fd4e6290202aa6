#include "foundation/OwnFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "foundation/FileErrorReason.h"
#include "foundation/UserFolders.h"

namespace orv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ModeText(mode_t mode) { return QString::number(mode & 07777, 8).rightJustified(4, QLatin1Char('0')); }

// Why the folder described by st is not the user's alone; "" when it is.
QString PrivateFolderRefusal(const QString& folder, const struct stat& st) {
  const QString quoted = QLatin1Char('\'') + folder + QLatin1Char('\'');
  const QString owner = UserNameOf(st.st_uid);
  if (S_ISLNK(st.st_mode))
    return QStringLiteral("Der Ordner %1 ist eine Verknüpfung des Benutzers %2, kein eigener Ordner.")
        .arg(quoted, owner);
  if (!S_ISDIR(st.st_mode))
    return QStringLiteral("Der Name %1 bezeichnet keinen Ordner (Eigentümer: %2).").arg(quoted, owner);
  if (st.st_uid != ::getuid())
    return QStringLiteral("Der Ordner %1 gehört dem Benutzer %2, nicht Ihnen.").arg(quoted, owner);
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    return QStringLiteral("Der Ordner %1 (Eigentümer: %2) ist für andere Benutzer beschreibbar (Rechte %3).")
        .arg(quoted, owner, ModeText(st.st_mode));
  return QString();
}

}  // namespace

QString UserNameOf(uid_t uid) {
  char buffer[4096];
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name);
  return QString::number(uid);
}

QString MakePrivateFolder(const QString& folder) {
  QString path = QDir::cleanPath(folder);
  // A folder another user may rename or replace is no safe place for it;
  // nothing is made there.
  if (const QString unsafe = UnsafeFolderWayReason(path); !unsafe.isEmpty())
    return QStringLiteral("Der Ordner '%1' wird nicht als privater Ordner verwendet: %2").arg(path, unsafe);
  const QString parent = QFileInfo(path).path();
  // Missing folders above it are made for the user alone as well (as
  // ~/.local/state on a new account).
  if (!QFileInfo(parent).isDir()) {
    QString made = parent.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral(".");
    for (const QString& part : parent.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
      made += QLatin1Char('/') + part;
      ::mkdir(Native(made).constData(), 0700);
    }
  }
  if (::mkdir(Native(path).constData(), 0700) != 0 && errno != EEXIST)
    return QStringLiteral("Der Ordner '%1' kann nicht angelegt werden: %2")
        .arg(path, SystemErrorReason(errno));
  // The folder is judged by what the open descriptor shows, so nothing can
  // be put in its place between the check and the closing of its mode.
  const int fd = ::open(Native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) {
    const int reason = errno;
    if (::lstat(Native(path).constData(), &st) == 0) {
      const QString refused = PrivateFolderRefusal(path, st);
      if (!refused.isEmpty()) return refused;
    }
    return QStringLiteral("Der Ordner '%1' kann nicht geöffnet werden: %2")
        .arg(path, SystemErrorReason(reason));
  }
  QString refused;
  if (::fstat(fd, &st) != 0)
    refused =
        QStringLiteral("Der Ordner '%1' kann nicht geprüft werden: %2").arg(path, SystemErrorReason(errno));
  else
    refused = PrivateFolderRefusal(path, st);
  if (refused.isEmpty() && (st.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0)
    refused = QStringLiteral("Der Ordner '%1' kann nicht für andere Benutzer gesperrt werden: %2")
                  .arg(path, SystemErrorReason(errno));
  ::close(fd);
  return refused;
}

int CreateNewFile(const QString& path, mode_t mode) {
  const int fd =
      ::open(Native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0600);
  if (fd < 0) return -1;
  // The umask may have narrowed the mode; the file gets exactly what was asked.
  if (::fchmod(fd, mode) != 0) {
    const int reason = errno;
    ::close(fd);
    ::unlink(Native(path).constData());
    errno = reason;
    return -1;
  }
  return fd;
}

int CreateUniqueFile(const QString& stem, mode_t mode, QString& created) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    QString name = stem + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
      name += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
    const int fd = CreateNewFile(name, mode);
    if (fd >= 0) {
      created = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

mode_t CurrentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
      if (!line.startsWith("Umask:")) continue;
      bool ok = false;
      const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok) return mode_t(mask & 0777);
    }
  }
  static const mode_t remembered = [] {
    // Set to 077 for the moment between the two calls, so that a file
    // another thread creates then is narrower, never wider.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
  }();
  return remembered;
}

mode_t ModeForReplacing(const QString& path) {
  struct stat st {};
  if (::stat(Native(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  return 0666 & ~CurrentUmask();
}

QString ForeignSymbolicLinkText(const QString& path) {
  QFileInfo link(path);
  for (int depth = 0; depth < 64 && link.isSymLink(); ++depth) {
    struct stat st {};
    if (::lstat(Native(link.filePath()).constData(), &st) != 0) break;
    if (st.st_uid != ::getuid())
      return QStringLiteral("Die Verknüpfung '%1' gehört dem Benutzer %2; ihr wird nicht gefolgt.")
          .arg(link.filePath(), UserNameOf(st.st_uid));
    link.setFile(link.symLinkTarget());
  }
  return QString();
}

bool IsForeignSymbolicLink(const QString& path) { return !ForeignSymbolicLinkText(path).isEmpty(); }

}  // namespace orv
