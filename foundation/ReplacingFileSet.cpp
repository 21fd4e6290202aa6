#include "foundation/ReplacingFileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "foundation/DialogService.h"
#include "foundation/FileErrorReason.h"
#include "foundation/FileSetJournal.h"
#include "foundation/OrvenilError.h"
#include "foundation/OwnFiles.h"

namespace orv {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool IsThereAt(int folder, const QString& name) {
  struct stat info;
  return ::fstatat(folder, Native(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

// How long a commit waits for another instance putting the same set in
// place; that takes a few renames.
constexpr int kLockWaitMs = 10000;

}  // namespace

ReplacingFileSet::ReplacingFileSet(const QStringList& targets) {
  members_.reserve(static_cast<size_t>(targets.size()));
  if (targets.isEmpty()) throw std::logic_error("ReplacingFileSet: no files");
  for (const QString& target : targets) {
    members_.emplace_back();
    members_.back().target = target;
    members_.back().file = std::make_unique<ReplacingFile>();
  }
  journal_ = FileSetJournalPath(QFileInfo(targets.value(0)).absoluteFilePath());
  for (Member& m : members_) {
    if (!m.file->openFor(m.target)) fail(m.target, m.file->lastError());
    if (const QString why = m.noted.begin(journal_, m.target, m.file->fileName(), m.file->handle()); !why.isEmpty())
      fail(m.target, why);
  }
}

ReplacingFileSet::~ReplacingFileSet() {
  if (settled_) return;
  for (Member& m : members_) undo(m);
  release();
}

ReplacingFile& ReplacingFileSet::file(const QString& target) {
  for (Member& m : members_)
    if (m.target == target) return *m.file;
  throw std::logic_error("ReplacingFileSet::file: not a target of the set");
}

void ReplacingFileSet::release() {
  for (Member& m : members_) m.noted.end();
}

QString ReplacingFileSet::chooseBackup(Member& m) {
  const int folder = m.file->folder();
  struct stat info;
  if (::fstatat(folder, Native(m.file->placeName()).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return QString();  // no old file
  if (S_ISDIR(info.st_mode)) return SystemErrorReason(EISDIR);
  for (int n = 1; n <= 99; ++n) {
    const QString ending = QStringLiteral(".bisher") + (n > 1 ? QString::number(n) : QString());
    const QString name = SideName(m.file->placeName(), ending);
    if (!IsThereAt(folder, name)) {
      m.backupName = name;
      m.backup = SidePath(m.file->writtenPath(), ending);
      m.old = Old::ToMove;
      return QString();
    }
  }
  return SystemErrorReason(EEXIST);
}

QString ReplacingFileSet::keepBeside(Member& m) {
  if (m.old != Old::ToMove) return QString();
  const int folder = m.file->folder();
  errno = 0;
  if (::linkat(folder, Native(m.file->placeName()).constData(), folder, Native(m.backupName).constData(), 0) == 0) {
    m.old = Old::Linked;
    ProbeFileSet(m.backup);
    return QString();
  }
  // Without hard links the old file moves to its second name just before the
  // new one takes its place.
  return errno == EEXIST ? SystemErrorReason(EEXIST) : QString();
}

void ReplacingFileSet::commit() {
  // What an earlier, cut off commit of the set left is mended first; the
  // message says so once the set's lock is free again, also when this
  // commit fails.
  FileSetMend mended;
  const auto tell = [&mended] {
    if (!mended.text.isEmpty())
      Dialogs().messageBox(mended.text, MsgButtons::Ok, mended.icon, QStringLiteral("Orvenil"));
  };
  try {
    putInPlace(mended);
  } catch (...) {
    tell();
    throw;
  }
  tell();
}

void ReplacingFileSet::putInPlace(FileSetMend& mended) {
  for (Member& m : members_)
    if (!m.file->finishWriting()) fail(m.target, m.file->lastError());
  const FileSetLockResult lock = LockFileSet(journal_, kLockWaitMs);
  if (lock.heldByOther)
    fail(members_.front().target,
         QStringLiteral("Ein anderes laufendes Orvenil schreibt gerade dieselben Dateien; bitte versuchen "
                        "Sie es erneut, wenn es damit fertig ist"));
  QStringList names;
  for (const Member& m : members_) names << QFileInfo(m.target).fileName();
  mended = MendFileSet(journal_, names);
  // A new set laid over one that could not be mended would lose what its
  // journal still holds.
  if (QFileInfo::exists(journal_) || QFileInfo(journal_).isSymLink())
    fail(members_.front().target,
         QStringLiteral("Ein früheres, unterbrochenes Schreiben dieser Dateien ist noch nicht ausgebessert"));
  for (Member& m : members_)
    if (const QString why = chooseBackup(m); !why.isEmpty()) fail(m.target, why);
  std::vector<FileSetMember> written;
  for (const Member& m : members_)
    written.push_back({QFileInfo(m.target).absoluteFilePath(), m.file->fileName(), m.backup});
  if (const QString why = WriteFileSetJournal(journal_, written); !why.isEmpty()) fail(journal_, why);
  journalWritten_ = true;
  for (Member& m : members_)
    if (const QString why = keepBeside(m); !why.isEmpty()) fail(m.target, why);
  for (Member& m : members_) {
    if (m.old == Old::ToMove) {
      if (::renameat(m.file->folder(), Native(m.file->placeName()).constData(), m.file->folder(),
                     Native(m.backupName).constData()) != 0)
        fail(m.target, SystemErrorReason(errno));
      m.old = Old::Moved;
    }
    if (!m.file->moveIntoPlace()) fail(m.target, m.file->lastError());
    m.placed = true;
    ProbeFileSet(m.target);
  }
  settled_ = true;
  for (Member& m : members_)
    if (m.old == Old::Linked || m.old == Old::Moved) ::unlinkat(m.file->folder(), Native(m.backupName).constData(), 0);
  DropFileSetJournal(journal_);
  release();
}

void ReplacingFileSet::undo(Member& m) {
  const int folder = m.file->folder();
  const QByteArray name = Native(m.file->placeName());
  const QByteArray backup = Native(m.backupName);
  bool restored = true;
  if (m.old == Old::ToMove) m.old = Old::None;  // the old file never left its place
  if (m.placed && m.old == Old::None)  // there was no file before
    restored = ::unlinkat(folder, name.constData(), 0) == 0 || errno == ENOENT;
  else if (m.placed || m.old == Old::Moved)
    restored = ::renameat(folder, backup.constData(), folder, name.constData()) == 0;
  else if (m.old == Old::Linked)
    ::unlinkat(folder, backup.constData(), 0);
  if (!m.placed && !m.file->fileName().isEmpty()) m.file->cancelWriting();
  if (restored) {
    m.placed = false;
    m.old = Old::None;
    m.backup.clear();
    m.backupName.clear();
  }
}

bool ReplacingFileSet::folderGone() const {
  const ReplacingFile& first = *members_.front().file;
  struct stat held {}, named {};
  const QString folder = first.writtenPath().left(first.writtenPath().size() - first.placeName().size());
  return ::fstat(first.folder(), &held) != 0 || ::stat(Native(folder).constData(), &named) != 0 ||
         held.st_dev != named.st_dev || held.st_ino != named.st_ino;
}

void ReplacingFileSet::fail(const QString& target, const QString& reason) {
  for (Member& m : members_) undo(m);
  settled_ = true;  // an old file that stays under its second name is left there
  QString kept = keptText();
  if (journalWritten_ && folderGone()) {
    // The medium was pulled out: nothing on it can be put back now. The
    // journal stays there and the note with it, so the set is mended when
    // the medium is back.
    bool mixed = false;
    QStringList names;
    for (const Member& m : members_) {
      mixed = mixed || m.placed;
      names << QFileInfo(m.target).fileName();
    }
    kept = QStringLiteral("Der Datenträger mit dem Ordner ") + QFileInfo(journal_).absolutePath() +
           QStringLiteral(" ist nicht mehr erreichbar. ") +
           (mixed ? QStringLiteral("Die Dateien ") + Enumeration(names) +
                        QStringLiteral(" darauf sind jetzt gemischt (teils neu, teils bisherig).")
                  : QStringLiteral("Die Dateien ") + Enumeration(names) +
                        QStringLiteral(" darauf sind noch nicht ersetzt.")) +
           QStringLiteral(" Sobald der Datenträger wieder da ist, werden sie ausgebessert: beim nächsten Start "
                          "von Orvenil oder beim nächsten Schreiben dieser Dateien.");
  } else if (journalWritten_) {
    DropFileSetJournal(journal_);
  }
  release();
  throw OrvenilError(kErrDeviceIoError, FileNotWrittenMessage(target, reason) + QLatin1Char('\n') + kept);
}

QString ReplacingFileSet::keptText() const {
  QStringList kept, absent, lost;
  for (const Member& m : members_) {
    const QString name = QFileInfo(m.target).fileName();
    if (!m.backup.isEmpty())
      lost << QStringLiteral("Die bisherige Fassung von ") + name + QStringLiteral(" steht jetzt in ") + m.backup;
    else
      (QFileInfo::exists(m.target) ? kept : absent) << name;
  }
  QStringList parts;
  if (kept.size() == 1) parts << QStringLiteral("Die bisherige Datei ") + kept[0] + QStringLiteral(" bleibt unverändert");
  if (kept.size() > 1)
    parts << QStringLiteral("Die bisherigen Dateien ") + Enumeration(kept) + QStringLiteral(" bleiben unverändert");
  if (!kept.isEmpty() && !absent.isEmpty())
    parts << Enumeration(absent) +
                 (absent.size() == 1 ? QStringLiteral(" wurde nicht angelegt") : QStringLiteral(" wurden nicht angelegt"));
  else if (!absent.isEmpty())
    parts << (absent.size() == 1 ? QStringLiteral("Die Datei ") + absent[0] + QStringLiteral(" wurde nicht angelegt")
                                 : QStringLiteral("Keine der Dateien ") + Enumeration(absent) +
                                       QStringLiteral(" wurde angelegt"));
  QStringList sentences{parts.join(QStringLiteral("; "))};
  sentences += lost;
  return sentences.join(QStringLiteral(".\n")) + QLatin1Char('.');
}

}  // namespace orv
