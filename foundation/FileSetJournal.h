#pragma once
// What a set of files put in place one rename after another (a
// ReplacingFileSet) is about to become, written down beside the set before
// its first hard link or rename: a program killed between the renames leaves
// a folder in which the journal tells which files are new, where the old
// ones stand, whether every new file is complete and which file each place
// held before. The next commit of the same set, or the next start of the
// program, then finishes the set when all its new files are complete and
// otherwise puts the old set back; a file the user put at a place since is
// never replaced, and a set that stays mixed is named member by member.
//
// A journal describes its own set and nothing else: it names its members by
// their names in its own folder, the temporary files and second names only
// by the endings this program gives them (".XXXXXX", ".bisher[N]"), and it
// is carried out only when it belongs to the user. Anything else is refused
// by name, and no file is touched.
//
// The next start finds the sets through notes in the user's state folder,
// one a set from its first temporary file until the set is settled; the sets
// lie in folders the user chose, which no start could search. The notes
// outlive a reboot, and only the user can write them. A folder that is away
// at the start keeps its note and is named.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/DialogService.h"

class QLockFile;

namespace orv {

struct FileSetMember {
  QString path;       // the file of the set, as named in the set's folder
  QString temporary;  // the complete new file until it is renamed to path
  QString backup;     // the name the old file gets; "" when there is none
};

// The journal of the set whose first member is firstPath.
QString FileSetJournalPath(const QString& firstPath);
// Takes the lock of the set journal belongs to, waiting up to waitMs for
// another instance writing it. Null when another instance holds it; a lock
// that cannot be made at all (no room, no rights), and one left by this
// process or by a process that is gone, which is taken over where it can be
// removed (not where it cannot: a read-only folder), are held by nobody else
// and are not waited for.
struct FileSetLockResult {
  std::unique_ptr<QLockFile> lock;  // null: not held
  bool heldByOther = false;
};
FileSetLockResult LockFileSet(const QString& journal, int waitMs);

// The temporary file of a member of a set (or of a single file) while it is
// written: locked with flock, which tells every other instance that it is
// still being written (through its close and rename), and noted for the next
// start and the next commit of its set, which remove it after a kill.
class NotedTemporary {
 public:
  NotedTemporary() = default;
  NotedTemporary(NotedTemporary&& other) noexcept;
  ~NotedTemporary() { end(); }
  NotedTemporary& operator=(NotedTemporary&&) = delete;
  // Locks temporary, the new file of target open as fd, and notes it for
  // the set of journal; "" when done, else why not.
  QString begin(const QString& journal, const QString& target, const QString& temporary, int fd);
  // Lets go of the lock and clears what is left of the set's temporaries.
  void end();

 private:
  int fd_ = -1;
  QString journal_;
};

// Writes the journal of members (complete new files, in the order of their
// renames) before any of their old files gets its second name: under a name
// no one can foresee, to disk, then renamed; notes it. "" when done, else why
// not.
QString WriteFileSetJournal(const QString& journal, const std::vector<FileSetMember>& members);
// Removes the journal and the noted temporary files of its set that no
// running instance writes any more; the note goes with the last of them.
void DropFileSetJournal(const QString& journal);

// The message of a set mended: text "" when there was nothing to tell.
struct FileSetMend {
  QString text;
  MsgIcon icon = MsgIcon::Information;
};
// Finishes the set journal describes or puts its old files back, when the
// journal is there, and removes what a killed commit of the set left under
// temporary names; the caller holds the set's lock. names are the members
// of the set being written ({} takes those of the journal). The journal
// stays when a file cannot be renamed, for the next attempt, and when it is
// refused.
FileSetMend MendFileSet(const QString& journal, const QStringList& names = {});

// "a", "a und b", "a, b und c".
QString Enumeration(const QStringList& names);

// The user's state folder for the notes ($XDG_STATE_HOME/orvenil/, by
// default ~/.local/state/orvenil/).
QString DefaultFileSetNoteFolder();
// The folder where sets are noted; "" notes none. It is made 0700 when
// missing and used only while it is the user's alone.
void SetFileSetNoteFolder(const QString& folder);
// Mends every set noted whose lock no running instance holds; a set whose
// folder cannot be reached keeps its note and is named.
std::vector<FileSetMend> MendFileSetsLeftOpen();

// Said with its path each time a set has made or renamed a file; a test
// stops the program there to see what a program ended at that step leaves
// behind.
void SetFileSetProbe(std::function<void(const QString& path)> probe);
void ProbeFileSet(const QString& path);

}  // namespace orv
