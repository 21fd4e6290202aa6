#include "shell/EarlierVersionFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstdio>

#include "foundation/FileErrorReason.h"
#include "foundation/OwnFiles.h"

namespace orv {

namespace {

constexpr char kEarlierJournalHead[] = "Orvenil-Dateisatz";
constexpr char kJournalHead[] = "Orvenil-Dateisatz 2";

QByteArray Native(const QString& path) { return QFile::encodeName(path); }
QByteArray Field(const QString& text) { return Native(text).toPercentEncoding(); }
QString FieldText(const QByteArray& field) {
  return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

bool IsThere(const QString& path) {
  struct stat info;
  return ::lstat(Native(path).constData(), &info) == 0;
}

// A regular file or a real folder of the user's own, no link (a folder's
// path is judged without the "/" at its end, which would follow a link).
bool IsOwn(const QString& path, bool folder) {
  struct stat info;
  return ::lstat(Native(QDir::cleanPath(path)).constData(), &info) == 0 &&
         (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)) && info.st_uid == ::geteuid();
}

// Size and time of change as this version's journals hold them.
QByteArray StampText(const QString& path) {
  struct stat info;
  if (::lstat(Native(path).constData(), &info) != 0) return "-1\t0\t0";
  return QByteArray::number(static_cast<qint64>(info.st_size)) + '\t' +
         QByteArray::number(static_cast<qint64>(info.st_mtim.tv_sec)) + '\t' +
         QByteArray::number(static_cast<qint64>(info.st_mtim.tv_nsec));
}

// The journal a note of the earlier version names: the note is the user's
// own and carries the name its journal gives it; "" otherwise.
QString JournalOfNote(const QString& folder, const QString& name) {
  QFile note(folder + name);
  if (!IsOwn(note.fileName(), false) || !note.open(QIODevice::ReadOnly)) return QString();
  const QByteArray path = note.read(1 << 16);
  const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(24);
  if (name != QStringLiteral("Dateisatz_") + QString::fromLatin1(hash) + QStringLiteral(".txt"))
    return QString();
  const QString journal = QFile::decodeName(path);
  return QDir::isAbsolutePath(journal) ? journal : QString();
}

FileSetMend Refused(const QString& journal, const QString& reason) {
  return {
      QStringLiteral("Die Datei ") + journal +
          QStringLiteral(
              " beschreibt einen unterbrochen geschriebenen Dateisatz, wird aber nicht ausgeführt: ") +
          reason +
          QStringLiteral(". Keine Datei wurde verändert. Bitte prüfen Sie die Dateien in ihrem Ordner und "
                         "löschen Sie danach diese Datei."),
      MsgIcon::Exclamation};
}

// The earlier version's journal (whole paths, no old files' stamps) in this
// version's form: members by their names in the journal's folder, their
// temporary and old files by their endings. Where an old file has its
// second name that name still shows it as it was; where it has none yet it
// is still in its place unless the new file is. False (why: "") when the
// journal is not one of the earlier version; why names what stands in the
// way otherwise.
bool Rewritten(const QString& journal, QByteArray& bytes, QStringList& temporaries, QString& why) {
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.value(0).trimmed() != kEarlierJournalHead) return false;
  const QString folder = QFileInfo(journal).absolutePath();
  QByteArray text = QByteArray(kJournalHead) + "\r\n";
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].trimmed().split('\t');
    if (f.size() == 1 && f[0].isEmpty()) continue;
    if (f.size() != 6) return false;
    const QString path = FieldText(f[0]), temporary = FieldText(f[1]), backup = FieldText(f[2]);
    if (QFileInfo(path).absolutePath() != folder || !temporary.startsWith(path) ||
        (!backup.isEmpty() && !backup.startsWith(path))) {
      why = QStringLiteral("sie nennt Dateien außerhalb ihres Ordners oder fremde Namen");
      return false;
    }
    temporaries << temporary;
    const QByteArray fresh = f[3] + '\t' + f[4] + '\t' + f[5];
    QByteArray old = "-1\t0\t0";  // there was no file of the name
    if (!backup.isEmpty() && IsThere(backup))
      old = StampText(backup);
    else if (!backup.isEmpty())
      old = IsThere(path) && StampText(path) != fresh ? StampText(path) : QByteArray("0\t-1\t-1");  // lost
    text += Field(QFileInfo(path).fileName()) + '\t' + Field(temporary.mid(path.size())) + '\t' +
            Field(backup.mid(path.size())) + '\t' + fresh + '\t' + old + "\r\n";
  }
  bytes = text;
  return true;
}

// Puts bytes in place of the journal, written under a name no one can
// foresee; why not, else "".
QString Replace(const QString& journal, const QByteArray& bytes) {
  QString temporary;
  const int fd = CreateUniqueFile(journal, 0600, temporary);
  if (fd < 0) return SystemErrorReason(errno);
  bool ok =
      ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  if (ok && std::rename(Native(temporary).constData(), Native(journal).constData()) != 0)
    ok = false, error = errno;
  if (ok) return QString();
  ::unlink(Native(temporary).constData());
  return SystemErrorReason(error);
}

FileSetMend MendEarlierSet(const QString& journal) {
  if (const QString link = ForeignSymbolicLinkText(journal); !link.isEmpty())
    return Refused(journal, link.chopped(1));
  // A journal that is not the user's own, or not one of the earlier
  // version, is judged as any of this version.
  QByteArray bytes;
  QStringList temporaries;
  QString why;
  if (IsOwn(journal, false) && Rewritten(journal, bytes, temporaries, why)) {
    if (const QString failed = Replace(journal, bytes); !failed.isEmpty())
      return {
          QStringLiteral("Die Datei ") + journal +
              QStringLiteral(
                  " beschreibt einen unterbrochen geschriebenen Dateisatz der früheren Version und "
                  "konnte nicht übernommen werden: ") +
              failed +
              QStringLiteral(". Keine Datei wurde verändert; beim nächsten Start wird es erneut versucht."),
          MsgIcon::Exclamation};
  }
  if (!why.isEmpty()) return Refused(journal, why);
  FileSetMend mended = MendFileSet(journal);
  // A new file cut short stays under its temporary name, which the earlier
  // version noted in the journal alone.
  if (!IsThere(journal))
    for (const QString& temporary : std::as_const(temporaries))
      if (IsOwn(temporary, false)) ::unlink(Native(temporary).constData());
  return mended;
}

}  // namespace

QString EarlierVersionTemporaryFolder() {
  return QDir::tempPath() + QStringLiteral("/orvenil-") + UserNameOf(::getuid()) + QLatin1Char('/');
}

std::vector<FileSetMend> MendEarlierVersionFileSets(const QString& folder) {
  std::vector<FileSetMend> mended;
  if (folder.isEmpty() || !IsOwn(folder, true)) return mended;
  const QString at = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  for (const QString& name :
       QDir(at).entryList({QStringLiteral("Dateisatz_*.txt")}, QDir::Files | QDir::Hidden | QDir::System)) {
    const QString journal = JournalOfNote(at, name);
    if (journal.isEmpty()) continue;
    const QString setFolder = QFileInfo(journal).absolutePath();
    if (!QFileInfo(setFolder).isDir()) {
      // A stick or share not there: asked again at the next start.
      mended.push_back(
          {QStringLiteral("Im Ordner ") + setFolder + QStringLiteral(" wurde das Schreiben von ") +
               QFileInfo(journal).fileName().chopped(5) +
               QStringLiteral(" und den Dateien seines Satzes unterbrochen. Der Ordner ist nicht erreichbar, "
                              "daher konnten die Dateien nicht geprüft werden; das geschieht beim nächsten "
                              "Start, wenn der Ordner wieder da ist."),
           MsgIcon::Exclamation});
      continue;
    }
    if (IsThere(journal)) {
      // A set another running instance is putting in place is its own.
      const FileSetLockResult lock = LockFileSet(journal, 0);
      if (lock.heldByOther) continue;
      if (FileSetMend m = MendEarlierSet(journal); !m.text.isEmpty()) mended.push_back(std::move(m));
    }
    if (!IsThere(journal)) ::unlink(Native(at + name).constData());
  }
  return mended;
}

void RemoveEarlierVersionDatabases(const QString& folder, const QString& tempFolder) {
  struct stat earlier, current;
  if (folder.isEmpty() || !IsOwn(folder, true) ||
      ::lstat(Native(QDir::cleanPath(folder)).constData(), &earlier) != 0)
    return;
  if (::stat(Native(tempFolder).constData(), &current) == 0 && current.st_dev == earlier.st_dev &&
      current.st_ino == earlier.st_ino)
    return;
  const QDir dir(folder);
  const auto names = [&dir](const QString& pattern) {
    return dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
  };
  // An instance of that version still at work keeps its lock there; a lock
  // whose process is gone is removed by taking it.
  for (const QString& name : names(QStringLiteral("orvenil-instance-*.lock"))) {
    if (!IsOwn(dir.filePath(name), false)) continue;
    QLockFile lock(dir.filePath(name));
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) continue;
    if (lock.error() == QLockFile::LockFailedError) return;
  }
  for (const QString& name : names(QStringLiteral("tmp_dao_orvenil*")))
    if (IsOwn(dir.filePath(name), false)) ::unlink(Native(dir.filePath(name)).constData());
  ::rmdir(Native(QDir::cleanPath(folder)).constData());
}

}  // namespace orv
