#pragma once
// The rules for the files and folders this program makes for itself, on a
// machine other users share:
//   - a private folder (the temporary folder, the state and cache folders)
//     is made 0700 and an existing one is used only when it is a real folder,
//     no link, owned by the user and closed to group and others;
//   - a file the program creates is made exclusively, without following a
//     link, under a name nobody can foresee;
//   - a file that replaces another keeps that file's mode, a new file gets
//     0666 & ~umask, as any other program's would;
//   - a symbolic link owned by another user is not followed (the rule the
//     kernel's protected_symlinks applies in sticky folders).
#include <sys/types.h>
#include <QString>

namespace orv {

// The user's name for uid, or the number when the system knows no name.
QString UserNameOf(uid_t uid);

// Makes folder (its parents as usual when missing, the folder itself with
// mode 0700), or accepts it when it exists as a real folder owned by the
// user and writable by no one else; one that only group or others may read
// or enter is closed to them. Every folder above it must be safe as
// UnsafeFolderWayReason judges it, or nothing is made. "" when the folder is
// the user's alone, else why not, naming the folder and its owner.
QString MakePrivateFolder(const QString& folder);

// Creates the file path exclusively (never an existing file, never through a
// link) with the given mode, whatever the umask; the open descriptor, or -1
// with errno set.
int CreateNewFile(const QString& path, mode_t mode);
// Creates a new file named stem + "." + six random letters and digits, as
// CreateNewFile does; the descriptor and the name in created, or -1 with
// errno set.
int CreateUniqueFile(const QString& stem, mode_t mode, QString& created);

// The process's umask. Read from /proc/self/status, which leaves it as it
// is; where that is unavailable it is set and set back once and remembered
// (it is process-wide, and the program itself never changes it).
mode_t CurrentUmask();
// The mode of a file the program writes under path: the permission bits of
// the file it replaces (links followed) when there is one, else
// 0666 & ~umask.
mode_t ModeForReplacing(const QString& path);

// True when path is a symbolic link owned by a user other than this one, or
// leads through such a link.
bool IsForeignSymbolicLink(const QString& path);
// "Die Verknüpfung <link> gehört dem Benutzer <owner>; ihr wird nicht
// gefolgt." for the first such link on path's way; "" when there is none.
QString ForeignSymbolicLinkText(const QString& path);

}  // namespace orv
