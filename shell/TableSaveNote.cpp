#include "shell/TableSaveNote.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "foundation/OwnFiles.h"

namespace orv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString NotePath(const QString& stateFolder, const QString& base) {
  if (stateFolder.isEmpty()) return QString();
  const QString folder =
      stateFolder.endsWith(QLatin1Char('/')) ? stateFolder : stateFolder + QLatin1Char('/');
  const QByteArray hash =
      QCryptographicHash::hash(Native(QFileInfo(base).absoluteFilePath()), QCryptographicHash::Sha1).toHex();
  return folder + QStringLiteral("Tabelle_") + QString::fromLatin1(hash.left(24)) + QStringLiteral(".txt");
}

// The note's text: the table, then the text file's size and time of change
// ("-1" when there is none).
QByteArray NoteText(const QString& base) {
  QByteArray text = Native(QFileInfo(base).absoluteFilePath()).toPercentEncoding() + '\n';
  struct stat info;
  if (::lstat(Native(base + QStringLiteral(".dat")).constData(), &info) != 0) return text + "-1\n";
  return text + QByteArray::number(static_cast<qint64>(info.st_size)) + ' ' +
         QByteArray::number(static_cast<qint64>(info.st_mtim.tv_sec)) + ' ' +
         QByteArray::number(static_cast<qint64>(info.st_mtim.tv_nsec)) + '\n';
}

}  // namespace

void NoteTableSave(const QString& stateFolder, const QString& base) {
  const QString note = NotePath(stateFolder, base);
  if (note.isEmpty() || !MakePrivateFolder(stateFolder).isEmpty()) return;
  const QByteArray bytes = NoteText(base);
  QString temporary;
  const int fd = CreateUniqueFile(note, 0600, temporary);
  if (fd < 0) return;
  const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
  ::close(fd);
  if (!written || std::rename(Native(temporary).constData(), Native(note).constData()) != 0)
    ::unlink(Native(temporary).constData());
}

void DropTableSaveNote(const QString& stateFolder, const QString& base) {
  if (const QString note = NotePath(stateFolder, base); !note.isEmpty()) ::unlink(Native(note).constData());
}

bool TableSaveWasCut(const QString& stateFolder, const QString& base) {
  const QString note = NotePath(stateFolder, base);
  struct stat info;
  if (note.isEmpty() || ::lstat(Native(note).constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_uid != ::geteuid())
    return false;
  QFile file(note);
  return file.open(QIODevice::ReadOnly) && file.read(1 << 16) == NoteText(base);
}

}  // namespace orv
