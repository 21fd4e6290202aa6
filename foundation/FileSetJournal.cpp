#include "foundation/FileSetJournal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "foundation/FileErrorReason.h"
#include "foundation/OwnFiles.h"

namespace orv {

namespace {

constexpr char kJournalHead[] = "Orvenil-Dateisatz 2";

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::function<void(const QString&)>& Probe() {
  static std::function<void(const QString&)> probe;
  return probe;
}

QString& NoteFolder() {
  static QString folder;
  return folder;
}

QString NotePath(const QString& journal) {
  if (NoteFolder().isEmpty()) return QString();
  const QByteArray hash =
      QCryptographicHash::hash(Native(journal), QCryptographicHash::Sha1).toHex().left(24);
  return NoteFolder() + QStringLiteral("Dateisatz_") + QString::fromLatin1(hash) + QStringLiteral(".txt");
}

// A file is known by its size and time of change, which its renames keep
// and any save of the user changes (inodes are not kept by every file
// system across a remount).
struct Stamp {
  bool exists = false;
  qint64 size = -1, seconds = 0, nanoseconds = 0;
  bool operator==(const Stamp& o) const {
    return exists && o.exists && size == o.size && seconds == o.seconds && nanoseconds == o.nanoseconds;
  }
  QByteArray text() const {
    return QByteArray::number(exists ? size : -1) + '\t' + QByteArray::number(seconds) + '\t' +
           QByteArray::number(nanoseconds);
  }
};

Stamp StampOf(const QString& path) {
  struct stat info;
  if (::lstat(Native(path).constData(), &info) != 0) return {};
  return {true, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

Stamp StampFrom(const QList<QByteArray>& f, qsizetype at) {
  const qint64 size = f[at].toLongLong();
  return {size >= 0, size, f[at + 1].toLongLong(), f[at + 2].toLongLong()};
}

bool IsThere(const QString& path) { return StampOf(path).exists; }

// a and b lie in one folder, whatever links their paths lead through.
bool InOneFolder(const QString& a, const QString& b) {
  struct stat x, y;
  return ::stat(Native(QFileInfo(a).absolutePath()).constData(), &x) == 0 &&
         ::stat(Native(QFileInfo(b).absolutePath()).constData(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

bool SameFile(const QString& a, const QString& b) {
  struct stat x, y;
  return ::lstat(Native(a).constData(), &x) == 0 && ::lstat(Native(b).constData(), &y) == 0 &&
         x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// A regular file (no link) of the user's own.
bool IsOwnFile(const QString& path) {
  struct stat info;
  return ::lstat(Native(path).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// ".XXXXXX": the ending of every temporary name of this program's sets.
bool IsTemporaryEnding(const QString& s) {
  if (s.size() != 7 || s[0] != QLatin1Char('.')) return false;
  for (qsizetype i = 1; i < 7; ++i)
    if (s[i].unicode() > 127 || !s[i].isLetterOrNumber()) return false;
  return true;
}

// ".bisher", ".bisher2" … ".bisher99": the second names of old files.
bool IsBackupEnding(const QString& s) {
  if (!s.startsWith(QLatin1String(".bisher"))) return false;
  const QString n = s.mid(7);
  bool number = false;
  const int value = n.toInt(&number);
  return n.isEmpty() || (number && value >= 2 && value <= 99 && n == QString::number(value));
}

QString RandomEnding() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QString ending = QStringLiteral(".");
  for (int i = 0; i < 6; ++i) ending += QLatin1Char(kChars[QRandomGenerator::system()->bounded(62)]);
  return ending;
}

void SyncFolder(const QString& folder) {
  if (const int dir = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// Writes bytes to temporary, a name no one could foresee that must not
// exist yet (a link of the name is not followed), and to disk, then renames
// it to path. The reason in the system's words when that fails, else "".
QString WriteInPlace(const QString& temporary, const QString& path, const QByteArray& bytes) {
  const int fd = CreateNewFile(temporary, 0600);
  if (fd < 0) return SystemErrorReason(errno);
  ::flock(fd, LOCK_EX);  // still being written, for every other instance
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  int error = errno;
  if (ok) ProbeFileSet(temporary);
  if (ok && std::rename(Native(temporary).constData(), Native(path).constData()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) {
    SyncFolder(QFileInfo(path).absolutePath());
    ::close(fd);
    return QString();
  }
  ::unlink(Native(temporary).constData());
  ::close(fd);
  return SystemErrorReason(error);
}

QByteArray Field(const QString& text) { return Native(text).toPercentEncoding(); }
QString FieldText(const QByteArray& field) {
  return QFile::decodeName(QByteArray::fromPercentEncoding(field));
}

// The name of a file in its folder: no folder in it, not "." or "..".
bool IsPlainName(const QString& name) {
  return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
         name != QLatin1String("..");
}

// The folder of the user's notes, made 0700 when missing; "" (and why) when
// it is not the user's alone.
QString NoteFolderReady(QString* why = nullptr) {
  const QString folder = NoteFolder();
  if (folder.isEmpty()) return QString();
  const QString refused = MakePrivateFolder(folder);
  if (refused.isEmpty()) return folder;
  if (why)
    *why = refused + QStringLiteral(" Die Notizen unterbrochen geschriebener Dateisätze werden dort nicht gelesen "
                                    "und nicht geschrieben.");
  return QString();
}

// A note: the journal's path, then one line for each temporary file of the
// set (its member's name in the journal's folder, TAB, the ending).
struct Note {
  QString journal;
  QStringList temporaries;  // "name\t.XXXXXX"
};

Note ReadNote(const QString& notePath) {
  QFile file(notePath);
  if (!IsOwnFile(notePath) || !file.open(QIODevice::ReadOnly)) return {};
  const QList<QByteArray> lines = file.readAll().split('\n');
  Note note{FieldText(lines.value(0).trimmed()), {}};
  for (qsizetype i = 1; i < lines.size(); ++i)
    if (!lines[i].trimmed().isEmpty()) note.temporaries << FieldText(lines[i].trimmed());
  return note;
}

void WriteNote(const Note& note) {
  const QString path = NotePath(note.journal);
  if (path.isEmpty() || NoteFolderReady().isEmpty()) return;
  if (note.temporaries.isEmpty() && !IsThere(note.journal)) {
    ::unlink(Native(path).constData());
    return;
  }
  QByteArray bytes = Field(note.journal) + '\n';
  for (const QString& t : note.temporaries) bytes += Field(t) + '\n';
  WriteInPlace(path + RandomEnding(), path, bytes);
}

// Notes temporary files of journal's set ("name\t.XXXXXX").
void AddToNote(const QString& journal, const QStringList& entries) {
  const QString path = NotePath(journal);
  if (path.isEmpty()) return;
  Note note = ReadNote(path);
  if (note.journal != journal) note = {journal, {}};
  for (const QString& e : entries)
    if (!note.temporaries.contains(e)) note.temporaries << e;
  WriteNote(note);
}

// The file a member name of the journal's folder leads to, through the
// user's own links; "" when another user's link is on the way.
QString MemberPath(const QString& folder, const QString& name) {
  const QString path = folder + QLatin1Char('/') + name;
  if (IsForeignSymbolicLink(path)) return QString();
  QFileInfo at(path);
  for (int depth = 0; depth < 64 && at.isSymLink(); ++depth) at.setFile(at.symLinkTarget());
  return at.isSymLink() ? path : at.filePath();
}

// Removes the temporary files noted for journal's set that no running
// instance still writes (each holds a lock on its own) and keeps the rest
// noted.
void ClearNotedTemporaries(const QString& journal) {
  Note note = ReadNote(NotePath(journal));
  if (note.journal != journal) return;
  const QString folder = QFileInfo(journal).absolutePath();
  // A folder that cannot be reached (a stick pulled out) keeps its note
  // until it is back and what is left there can be seen.
  if (!QFileInfo(folder).isDir()) return;
  QStringList kept;
  for (const QString& entry : std::as_const(note.temporaries)) {
    const QString name = entry.section(QLatin1Char('\t'), 0, 0), ending = entry.section(QLatin1Char('\t'), 1);
    if (!IsPlainName(name) || !IsTemporaryEnding(ending)) continue;
    const QString member = MemberPath(folder, name);
    if (member.isEmpty()) continue;
    const QString temporary = SidePath(member, ending);
    if (!IsOwnFile(temporary)) continue;
    const int fd = ::open(Native(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(Native(temporary).constData());
    else
      kept << entry;
    ::close(fd);
  }
  note.temporaries = kept;
  WriteNote(note);
}

struct JournalMember {
  QString name;       // in the journal's folder
  QString path;       // the file it leads to
  QString temporary;  // the new file until renamed
  QString backup;     // the old file's second name, "" for none
  Stamp fresh, old;
};

// The members the journal names; why it is refused otherwise.
struct JournalText {
  std::vector<JournalMember> members;
  QString refused;
};

JournalText ReadJournal(const QString& journal, const QStringList& names) {
  const QString folder = QFileInfo(journal).absolutePath();
  struct stat info;
  if (::lstat(Native(journal).constData(), &info) != 0 || !S_ISREG(info.st_mode))
    return {{}, QStringLiteral("sie ist keine gewöhnliche Datei")};
  if (info.st_uid != ::geteuid()) return {{}, QStringLiteral("sie gehört einem anderen Benutzer")};
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("sie kann nicht gelesen werden")};
  const QList<QByteArray> lines = file.readAll().split('\n');
  if (lines.value(0).trimmed() != kJournalHead) return {{}, QStringLiteral("sie kann nicht gelesen werden")};
  JournalText text;
  QStringList found;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].trimmed().split('\t');
    if (f.size() == 1 && f[0].isEmpty()) continue;
    if (f.size() != 9) return {{}, QStringLiteral("sie kann nicht gelesen werden")};
    JournalMember m;
    m.name = FieldText(f[0]);
    const QString temporary = FieldText(f[1]), backup = FieldText(f[2]);
    if (!IsPlainName(m.name) || found.contains(m.name) || !IsTemporaryEnding(temporary) ||
        (!backup.isEmpty() && !IsBackupEnding(backup)))
      return {{}, QStringLiteral("sie nennt Dateien außerhalb ihres Ordners oder fremde Namen")};
    m.path = MemberPath(folder, m.name);
    if (m.path.isEmpty()) return {{}, ForeignSymbolicLinkText(folder + QLatin1Char('/') + m.name).chopped(1)};
    m.temporary = SidePath(m.path, temporary);
    m.backup = backup.isEmpty() ? QString() : SidePath(m.path, backup);
    m.fresh = StampFrom(f, 3);
    m.old = StampFrom(f, 6);
    found << m.name;
    text.members.push_back(m);
  }
  if (found.isEmpty() || FileSetJournalPath(found[0]) != QFileInfo(journal).fileName() ||
      (!names.isEmpty() && found != names))
    return {{}, QStringLiteral("sie beschreibt nicht die Dateien dieses Satzes")};
  return text;
}

// Renames from to to; on failure the reason naming the file, else "".
QString Rename(const QString& from, const QString& to) {
  if (std::rename(Native(from).constData(), Native(to).constData()) == 0) return QString();
  return to + QStringLiteral(": ") + SystemErrorReason(errno);
}

// A name beside path for a new file that cannot take its place:
// "<path>.neu", "<path>.neu2", …; "" when all are taken.
QString FreeNewName(const QString& path) {
  for (int n = 1; n <= 99; ++n) {
    const QString name = SidePath(path, QStringLiteral(".neu") + (n > 1 ? QString::number(n) : QString()));
    if (!IsThere(name)) return name;
  }
  return QString();
}

}  // namespace

QString Enumeration(const QStringList& names) {
  if (names.size() < 2) return names.value(0);
  return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" und ") + names.last();
}

QString FileSetJournalPath(const QString& firstPath) { return SidePath(firstPath, QStringLiteral(".satz")); }

namespace {

// The lock was left by this process (where a medium went away while it was
// held; no commit of this process waits for another) or by a process that
// is gone: it holds nothing.
bool IsLeftOver(QLockFile& lock) {
  qint64 pid = 0;
  QString host, application;
  return lock.getLockInfo(&pid, &host, &application) && pid > 0 && host == QSysInfo::machineHostName() &&
         (pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH));
}

}  // namespace

FileSetLockResult LockFileSet(const QString& journal, int waitMs) {
  FileSetLockResult result;
  auto lock = std::make_unique<QLockFile>(journal.chopped(5) + QStringLiteral(".lock"));
  bool locked = lock->tryLock(0);
  if (!locked && lock->error() == QLockFile::LockFailedError && IsLeftOver(*lock)) {
    // Taken over where it can be removed; not waited for where it cannot.
    if (lock->removeStaleLockFile() && lock->tryLock(0)) result.lock = std::move(lock);
    return result;
  }
  if (!locked && waitMs > 0) locked = lock->tryLock(waitMs);
  if (locked) {
    result.lock = std::move(lock);
    return result;
  }
  result.heldByOther = lock->error() == QLockFile::LockFailedError && !IsLeftOver(*lock);
  return result;
}

NotedTemporary::NotedTemporary(NotedTemporary&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), journal_(std::move(other.journal_)) {}

QString NotedTemporary::begin(const QString& journal, const QString& target, const QString& temporary, int fd) {
  journal_ = journal;
  fd_ = ::dup(fd);
  if (fd_ < 0 || ::flock(fd_, LOCK_SH | LOCK_NB) != 0) return SystemErrorReason(errno);
  const QString folder = QFileInfo(journal_).absolutePath(), name = QFileInfo(target).fileName();
  if (const QString written = MemberPath(folder, name); !written.isEmpty() && InOneFolder(written, temporary))
    if (const QString ending = SideEnding(written, temporary); !ending.isEmpty())
      AddToNote(journal_, {name + QLatin1Char('\t') + ending});
  ProbeFileSet(temporary);
  return QString();
}

void NotedTemporary::end() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!journal_.isEmpty()) ClearNotedTemporaries(std::exchange(journal_, QString()));
}

QString WriteFileSetJournal(const QString& journal, const std::vector<FileSetMember>& members) {
  const QString folder = QFileInfo(journal).absolutePath();
  QByteArray bytes = QByteArray(kJournalHead) + "\r\n";
  for (const FileSetMember& m : members) {
    const QString written = MemberPath(folder, QFileInfo(m.path).fileName());
    const QString temporary = SideEnding(written, m.temporary);
    const QString backup = m.backup.isEmpty() ? QString() : SideEnding(written, m.backup);
    if (QFileInfo(m.path).absolutePath() != folder || written.isEmpty() || temporary.isEmpty() ||
        !InOneFolder(written, m.temporary) ||
        (!m.backup.isEmpty() && (backup.isEmpty() || !InOneFolder(written, m.backup))))
      return SystemErrorReason(EINVAL);
    bytes += Field(QFileInfo(m.path).fileName()) + '\t' + Field(temporary) + '\t' + Field(backup) + '\t' +
             StampOf(m.temporary).text() + '\t' + StampOf(written).text() + "\r\n";
  }
  // Complete on disk before its name appears, its name on disk before the
  // first link of the set, and its own temporary noted until then.
  const QString ending = RandomEnding();
  AddToNote(journal, {QFileInfo(journal).fileName() + QLatin1Char('\t') + ending});
  if (const QString why = WriteInPlace(SidePath(journal, ending), journal, bytes); !why.isEmpty()) return why;
  ProbeFileSet(journal);
  ClearNotedTemporaries(journal);
  return QString();
}

void DropFileSetJournal(const QString& journal) {
  ::unlink(Native(journal).constData());
  SyncFolder(QFileInfo(journal).absolutePath());
  ClearNotedTemporaries(journal);
}

void SetFileSetProbe(std::function<void(const QString& path)> probe) { Probe() = std::move(probe); }

void ProbeFileSet(const QString& path) {
  if (Probe()) Probe()(path);
}

FileSetMend MendFileSet(const QString& journal, const QStringList& names) {
  if (!IsThere(journal)) {
    ClearNotedTemporaries(journal);
    return {};
  }
  const JournalText read = ReadJournal(journal, names);
  if (!read.refused.isEmpty())
    return {QStringLiteral("Die Datei ") + journal +
                QStringLiteral(
                    " beschreibt einen unterbrochen geschriebenen Dateisatz, wird aber nicht ausgeführt: ") +
                read.refused +
                QStringLiteral(". Keine Datei wurde verändert. Bitte prüfen Sie die Dateien in ihrem Ordner "
                               "und löschen Sie danach diese Datei."),
            MsgIcon::Exclamation};
  const std::vector<JournalMember>& members = read.members;
  QStringList memberNames;
  for (const JournalMember& m : members) memberNames << m.name;
  const QString head = QStringLiteral("Das Schreiben der Dateien ") + Enumeration(memberNames) +
                       QStringLiteral(" im Ordner ") + QFileInfo(journal).absolutePath() +
                       QStringLiteral(" wurde unterbrochen");

  bool complete = true;
  for (const JournalMember& m : members)
    complete = complete && (StampOf(m.path) == m.fresh || StampOf(m.temporary) == m.fresh);
  QString failure;
  const auto note = [&failure](const QString& why) {
    if (failure.isEmpty()) failure = why;
  };
  const auto removeBackup = [&note](const JournalMember& m) {
    if (!m.backup.isEmpty() && IsThere(m.backup) && ::unlink(Native(m.backup).constData()) != 0)
      note(m.backup + QStringLiteral(": ") + SystemErrorReason(errno));
  };
  // What each member holds now, said only of a set that stays mixed.
  QStringList states;
  bool mixed = false;
  const auto state = [&](const JournalMember& m, const QString& text, bool asWanted) {
    states << QStringLiteral("- ") + m.name + QStringLiteral(": ") + text;
    mixed = mixed || !asWanted;
  };
  for (const JournalMember& m : members) {
    const Stamp place = StampOf(m.path);
    const bool newInPlace = place == m.fresh;
    if (complete) {
      // Every new file is whole: the ones not yet renamed take their places
      // while these still hold the old file (or nothing); a file the user
      // put there since stays, and the new one is kept beside it.
      if (newInPlace) {
        removeBackup(m);
        state(m, QStringLiteral("neue Fassung"), true);
      } else if (!place.exists || place == m.old) {
        note(Rename(m.temporary, m.path));
        removeBackup(m);
        state(m, QStringLiteral("neue Fassung"), true);
      } else if (const QString aside = FreeNewName(m.path); aside.isEmpty()) {
        note(m.path + QStringLiteral(".neu: ") + SystemErrorReason(EEXIST));
      } else {
        note(Rename(m.temporary, aside));
        if (!m.backup.isEmpty() && SameFile(m.backup, m.path)) removeBackup(m);
        state(m,
              QStringLiteral("nach dem Abbruch gespeichert, bleibt unverändert; die neue Fassung steht in ") +
                  QFileInfo(aside).fileName() +
                  (!m.backup.isEmpty() && IsThere(m.backup)
                       ? QStringLiteral(", die bisherige in ") + QFileInfo(m.backup).fileName()
                       : QString()),
              false);
      }
      continue;
    }
    // A new file is missing or cut short: every old file goes back, but
    // none over a file the user put there since.
    if (StampOf(m.temporary) == m.fresh) ::unlink(Native(m.temporary).constData());
    const bool backupThere = !m.backup.isEmpty() && IsThere(m.backup);
    if (backupThere && SameFile(m.backup, m.path)) {
      // The old file is still in place, as the program left it or as the
      // user changed it since; its second name is no other version.
      removeBackup(m);
      if (place == m.old)
        state(m, QStringLiteral("bisherige Fassung wiederhergestellt"), true);
      else
        state(m, QStringLiteral("nach dem Abbruch geändert, bleibt unverändert"), false);
    } else if (backupThere && (newInPlace || !place.exists)) {
      note(Rename(m.backup, m.path));
      state(m, QStringLiteral("bisherige Fassung wiederhergestellt"), true);
    } else if (backupThere) {
      state(m,
            QStringLiteral("nach dem Abbruch geändert, bleibt unverändert; die bisherige Fassung steht in ") +
                QFileInfo(m.backup).fileName(),
            false);
    } else if (place == m.old || (!m.old.exists && !place.exists)) {
      state(m, QStringLiteral("bisherige Fassung wiederhergestellt"), true);
    } else if (!m.old.exists && newInPlace) {
      ::unlink(Native(m.path).constData());  // there was no file of the name before
      state(m, QStringLiteral("bisherige Fassung wiederhergestellt (es gab keine)"), true);
    } else if (newInPlace) {
      state(m, QStringLiteral("neue Fassung; die bisherige ist nicht mehr vorhanden"), false);
    } else {
      state(m, place.exists ? QStringLiteral("nach dem Abbruch geändert, bleibt unverändert")
                            : QStringLiteral("fehlt; die bisherige Fassung ist nicht mehr vorhanden"),
            false);
    }
  }
  if (failure.isEmpty() && ::unlink(Native(journal).constData()) != 0 && errno != ENOENT)
    note(journal + QStringLiteral(": ") + SystemErrorReason(errno));
  if (!failure.isEmpty())
    return {head + QStringLiteral(" und konnte nicht ausgebessert werden: ") + failure +
                QStringLiteral(". Die Datei ") + journal +
                QStringLiteral(
                    " hält fest, was noch zu tun ist; beim nächsten Start oder Schreiben dieser Dateien wird "
                    "es erneut versucht."),
            MsgIcon::Exclamation};
  DropFileSetJournal(journal);
  if (mixed)
    return {head + (complete ? QStringLiteral(". Die neuen Dateien waren vollständig geschrieben, stehen aber "
                                              "nicht alle an ihrem Platz:\n")
                             : QStringLiteral(". Die neuen Dateien waren nicht vollständig, und der bisherige "
                                              "Stand ließ sich nicht für alle Dateien wiederherstellen:\n")) +
                states.join(QLatin1Char('\n')) +
                QStringLiteral("\nDie Dateien passen nicht mehr zueinander; bitte prüfen Sie sie."),
            MsgIcon::Exclamation};
  if (complete)
    return {head + QStringLiteral(
                       ". Die neuen Dateien waren vollständig geschrieben und stehen jetzt alle an ihrem "
                       "Platz."),
            MsgIcon::Information};
  return {head + QStringLiteral(
                     ". Die neuen Dateien waren nicht vollständig; der bisherige Stand der Dateien ist "
                     "wiederhergestellt."),
          MsgIcon::Exclamation};
}

QString DefaultFileSetNoteFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
  return base + QStringLiteral("/orvenil/");
}

void SetFileSetNoteFolder(const QString& folder) {
  NoteFolder() = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::vector<FileSetMend> MendFileSetsLeftOpen() {
  std::vector<FileSetMend> mended;
  QString why;
  const QString folder = NoteFolderReady(&why);
  if (folder.isEmpty()) {
    if (!why.isEmpty()) mended.push_back({why, MsgIcon::Exclamation});
    return mended;
  }
  const QStringList notes =
      QDir(folder).entryList({QStringLiteral("Dateisatz_*.txt")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : notes) {
    const Note note = ReadNote(folder + name);
    // Only a note of the user's own, under the name its journal gives it.
    if (note.journal.isEmpty() || NotePath(note.journal) != folder + name) continue;
    const QString setFolder = QFileInfo(note.journal).absolutePath();
    if (!QFileInfo(setFolder).isDir()) {
      // A stick or share not there, or a folder renamed: asked again at the
      // next start.
      mended.push_back({QStringLiteral("Im Ordner ") + setFolder + QStringLiteral(" wurde das Schreiben von ") +
                            QFileInfo(note.journal).fileName().chopped(5) +
                            QStringLiteral(
                                " und den Dateien seines Satzes unterbrochen. Der Ordner ist nicht erreichbar, "
                                "daher konnten die Dateien nicht geprüft werden; das geschieht beim nächsten "
                                "Start, wenn der Ordner wieder da ist."),
                        MsgIcon::Exclamation});
      continue;
    }
    // A set another running instance is putting in place is its own.
    const FileSetLockResult lock = LockFileSet(note.journal, 0);
    if (lock.heldByOther) continue;
    if (FileSetMend m = MendFileSet(note.journal); !m.text.isEmpty()) mended.push_back(std::move(m));
  }
  return mended;
}

}  // namespace orv
