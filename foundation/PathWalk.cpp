#include "foundation/PathWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "foundation/OwnFiles.h"

namespace orv {

namespace {

// As many links as the kernel follows on one path.
constexpr int kMaxLinks = 40;

int OpenFolder(int at, const QByteArray& name) {
  return ::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

QString Joined(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

}  // namespace

FolderOfPath::FolderOfPath(const QString& path) {
  if (path.isEmpty()) {
    error_ = ENOENT;
    return;
  }
  const bool absolute = path.startsWith(QLatin1Char('/'));
  folder_ = absolute ? QStringLiteral("/") : QDir::currentPath();
  fd_ = OpenFolder(AT_FDCWD, absolute ? QByteArray("/") : QByteArray("."));
  QStringList pending = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  int links = 0;
  const auto fail = [this](int error) {
    error_ = error;
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  };
  if (fd_ < 0) { fail(errno); return; }
  while (!pending.isEmpty()) {
    const QString part = pending.takeFirst();
    const bool last = pending.isEmpty();
    if (part == QLatin1String(".") && !last) continue;
    const QByteArray native = QFile::encodeName(part);
    struct stat st {};
    const bool there = ::fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && !last) { fail(errno); return; }
    if (there && S_ISLNK(st.st_mode)) {
      if (st.st_uid != ::geteuid() && st.st_uid != 0) {
        refused_ = QStringLiteral("Die Verknüpfung '%1' gehört dem Benutzer %2; ihr wird nicht gefolgt.")
                       .arg(Joined(folder_, part), UserNameOf(st.st_uid));
        { fail(0); return; }
      }
      if (++links > kMaxLinks) { fail(ELOOP); return; }
      QByteArray target(4096, '\0');
      const ssize_t length = ::readlinkat(fd_, native.constData(), target.data(), size_t(target.size()));
      if (length < 0) { fail(errno); return; }
      target.truncate(length);
      const QString text = QFile::decodeName(target);
      pending = text.split(QLatin1Char('/'), Qt::SkipEmptyParts) + pending;
      if (text.startsWith(QLatin1Char('/'))) {
        const int root = OpenFolder(AT_FDCWD, "/");
        if (root < 0) { fail(errno); return; }
        ::close(std::exchange(fd_, root));
        folder_ = QStringLiteral("/");
      }
      if (pending.isEmpty()) { fail(ENOENT); return; }  // a link to "/" or ""
      continue;
    }
    if (last && part != QLatin1String("..") && part != QLatin1String(".")) {
      name_ = part;
      return;
    }
    const int next = OpenFolder(fd_, native);
    if (next < 0) { fail(errno); return; }
    ::close(std::exchange(fd_, next));
    folder_ = part == QLatin1String("..") ? QDir::cleanPath(folder_ + QStringLiteral("/..")) : Joined(folder_, part);
    if (last) { fail(EISDIR); return; }
  }
  fail(EISDIR);  // the path names the root
}

FolderOfPath::~FolderOfPath() {
  if (fd_ >= 0) ::close(fd_);
}

FolderOfPath::FolderOfPath(FolderOfPath&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      folder_(std::move(other.folder_)),
      refused_(std::move(other.refused_)),
      error_(other.error_) {}

FolderOfPath& FolderOfPath::operator=(FolderOfPath&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    folder_ = std::move(other.folder_);
    refused_ = std::move(other.refused_);
    error_ = other.error_;
  }
  return *this;
}

QString FolderOfPath::path() const { return Joined(folder_, name_); }

}  // namespace orv
