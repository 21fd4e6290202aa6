#pragma once
// Folders the program cannot write and files of another user. Where the
// tests run as root nothing is closed to them: the check then runs in a
// child process that plays a second user (nobody), to whom a folder of mode
// 0555 is closed. Elsewhere the test's own user is closed out by the mode.
#include <QString>
#include <functional>
#include <sys/types.h>

namespace orv::test {

// The uid of the user the check runs as.
uid_t SecondUserUid();
// Makes folder (and its parents) that user's own, mode 0700, and opens the
// folders from `openFrom` down to it (0755) so that user reaches it.
void MakeSecondUsersFolder(const QString& openFrom, const QString& folder);
// Runs check in a child process as that user; the test fails with what
// check returns when that is not "" (also when check throws).
void RunAsSecondUser(const std::function<QString()>& check);

}  // namespace orv::test
