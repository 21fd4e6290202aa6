#include "foundation/ReplacingFile.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>

#include <QFileInfo>

#include "foundation/FileErrorReason.h"
#include "foundation/OwnFiles.h"

namespace orv {

namespace {

// The file a path leads to through its symbolic links, followed one by one
// so that a link to a file not yet there names that file; the path itself
// when the links run in a circle.
QString FollowSymbolicLinks(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 64; ++depth) {
    if (!info.isSymLink()) return info.filePath();
    info.setFile(info.symLinkTarget());
  }
  return path;
}

}  // namespace

bool ReplacingFile::openFor(const QString& target) {
  target_ = target;
  error_ = ForeignSymbolicLinkText(target);
  if (!error_.isEmpty()) return false;
  written_ = FollowSymbolicLinks(target);
  setAutoRemove(true);
  setFileTemplate(written_ + QStringLiteral(".XXXXXX"));
  errno = 0;
  if (open()) return true;
  error_ = FileErrorReason(errno, *this);
  return false;
}

qint64 ReplacingFile::writeData(const char* data, qint64 length) {
  errno = 0;
  const qint64 written = QTemporaryFile::writeData(data, length);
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
  // The file gets the mode of the file it replaces, or a new file's mode.
  ::fchmod(handle(), ModeForReplacing(written_));
  close();
  return true;
}

bool ReplacingFile::moveIntoPlace() {
  const QString temporary = fileName();
  if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(written_).constData()) != 0) {
    error_ = SystemErrorReason(errno);
    QFile::remove(temporary);
    return false;
  }
  setAutoRemove(false);
  return true;
}

void ReplacingFile::cancelWriting() {
  const QString temporary = fileName();
  close();
  QFile::remove(temporary);
}

QString ReplacingFile::lastError() const { return error_.isEmpty() ? FileErrorReason(0, *this) : error_; }

}  // namespace orv
