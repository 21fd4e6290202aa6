#include "foundation/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <QRandomGenerator>

#include "foundation/FileErrorReason.h"
#include "foundation/OwnFiles.h"

namespace orv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// ".XXXXXX": six random letters and digits.
QString RandomEnding() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString ending = QStringLiteral(".");
  for (int i = 0; i < 6; ++i) ending += QLatin1Char(kChars[QRandomGenerator::system()->bounded(62)]);
  return ending;
}

// Why the user may not replace the file described by old in the folder fd:
// a folder with the sticky bit lets only the owner of a file (or of the
// folder) replace or remove it. "" when the user may.
QString OnlyOwnerMayReplace(int folder, const struct stat& old) {
  struct stat st {};
  if (old.st_uid == ::geteuid() || ::geteuid() == 0 || ::fstat(folder, &st) != 0 || !(st.st_mode & S_ISVTX) ||
      st.st_uid == ::geteuid())
    return QString();
  return QStringLiteral("Nur ihr Eigentümer %1 darf sie in diesem Ordner ersetzen (der Ordner lässt Dateien "
                        "nur von ihrem Eigentümer ersetzen oder löschen)")
      .arg(UserNameOf(old.st_uid));
}

// An error number with which media refuse a name for its characters.
bool MayBeRefusedName(int errorNumber) {
  return errorNumber == EINVAL || errorNumber == EPERM || errorNumber == EACCES || errorNumber == ENOENT ||
         errorNumber == EILSEQ;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (!temporary_.isEmpty()) cancelWriting();
}

bool ReplacingFile::openFor(const QString& target) {
  cancelWriting();
  target_ = target;
  error_.clear();
  folder_ = FolderOfPath(target);
  if (folder_.fd() < 0) {
    error_ = folder_.refused().isEmpty() ? SystemErrorReason(folder_.error()) : folder_.refused();
    return false;
  }
  struct stat old {};
  const bool replaces = ::fstatat(folder(), Native(placeName()).constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (replaces && S_ISDIR(old.st_mode)) error_ = SystemErrorReason(EISDIR);
  if (replaces && error_.isEmpty()) error_ = OnlyOwnerMayReplace(folder(), old);
  if (!error_.isEmpty()) return false;
  // A file that replaces another is closed to others until it takes that
  // file's mode; a new one is made as any program makes it, the umask or
  // the folder's default ACL deciding who may read and write it.
  madePrivate_ = replaces;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary_ = SideName(placeName(), RandomEnding());
    fd = ::openat(folder(), Native(temporary_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  replaces ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int reason = errno;
    temporary_.clear();
    error_ = creationError(reason);
    return false;
  }
  temporaryPath_ = writtenPath().left(writtenPath().size() - placeName().size()) + temporary_;
  if (!open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    cancelWriting();
    error_ = FileErrorReason(0, *this);
    return false;
  }
  return true;
}

QString ReplacingFile::creationError(int errorNumber) const {
  if (MayBeRefusedName(errorNumber) && !RefusedCharacters(placeName()).isEmpty()) {
    // A name without those characters can be made: the medium refuses them.
    const QString probe = QStringLiteral("~orvenil") + RandomEnding();
    const int fd = ::openat(folder(), Native(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlinkat(folder(), Native(probe).constData(), 0);
      return RefusedCharactersText(placeName());
    }
  }
  return SystemErrorReason(errorNumber);
}

qint64 ReplacingFile::writeData(const char* data, qint64 length) {
  errno = 0;
  const qint64 written = QFile::writeData(data, length);
  // A write the system took only in part (the disk filled up) fails as well.
  if (written < length && error_.isEmpty()) error_ = FileErrorReason(errno, *this);
  return written;
}

bool ReplacingFile::finishWriting() {
  errno = 0;
  if (!flush()) {
    if (error_.isEmpty()) error_ = FileErrorReason(errno, *this);
    return false;
  }
  // The file gets the mode of the file it replaces; one made for a file
  // that is gone since gets a new file's mode. A medium without modes keeps
  // neither, which is no failure.
  struct stat old {};
  if (::fstatat(folder(), Native(placeName()).constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
    ::fchmod(handle(), old.st_mode & 0777);
  else if (madePrivate_)
    ::fchmod(handle(), 0666 & ~CurrentUmask());
  close();
  return true;
}

bool ReplacingFile::moveIntoPlace() {
  if (::renameat(folder(), Native(temporary_).constData(), folder(), Native(placeName()).constData()) != 0) {
    const int reason = errno;
    // The temporary file was made, so the folder takes new files: a name
    // refused now is refused for its characters.
    error_ = MayBeRefusedName(reason) && !RefusedCharacters(placeName()).isEmpty()
                 ? RefusedCharactersText(placeName())
                 : SystemErrorReason(reason);
    cancelWriting();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::cancelWriting() {
  close();
  if (!temporary_.isEmpty()) ::unlinkat(folder(), Native(temporary_).constData(), 0);
  temporary_.clear();
}

QString ReplacingFile::lastError() const { return error_.isEmpty() ? FileErrorReason(0, *this) : error_; }

}  // namespace orv
