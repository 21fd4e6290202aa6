#pragma once
// A file written under a temporary name beside its place and renamed over it
// in one step when complete, so that an older file of the name stays whole
// until then and a failed write leaves nothing behind. Unlike QSaveFile it
// leaves writing the data to disk to the system instead of waiting for it,
// which matters for exports of millions of rows.
//
// The path is checked name by name as the file is opened (see PathWalk.h):
// a symbolic link of the user's own or of root is followed, also one at the
// file whose file does not exist yet (the link stays), a link of another
// user is not. The file is then made and renamed relative to the folder
// found, so the path cannot be changed under the write. In a folder with the
// sticky bit, a file of another user is refused before anything is written:
// only its owner may replace it there.
//
// A file that replaces another gets that file's mode; a new file is made
// with 0666 and gets what the umask or the folder's default ACL leaves of
// it. A medium without Unix modes keeps none, which is no failure.
#include <QFile>
#include <QString>

#include "foundation/PathWalk.h"

namespace orv {

class ReplacingFile : public QFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() override;
  // Opens the temporary file beside the file target names; False when that
  // is impossible or target leads through another user's link.
  bool openFor(const QString& target);
  // The path as given, for messages.
  const QString& target() const { return target_; }
  // Flushes, closes and renames the file over target. False on failure;
  // lastError() says why.
  bool commit() { return finishWriting() && moveIntoPlace(); }
  // The two halves of commit(), for a set of files put in place together:
  // flushes and closes the file; False on failure.
  bool finishWriting();
  // Renames the finished file over target; False on failure (the temporary
  // file is then removed).
  bool moveIntoPlace();
  // The file the rename replaces: target with its symbolic links followed.
  QString writtenPath() const { return folder_.path(); }
  // The folder of writtenPath(), open, and the file's name in it.
  int folder() const { return folder_.fd(); }
  const QString& placeName() const { return folder_.name(); }
  // The temporary file's name in folder().
  const QString& temporaryName() const { return temporary_; }
  // The temporary file, as a path.
  QString fileName() const override { return temporaryPath_; }
  // Drops what was written; the temporary file is removed.
  void cancelWriting();
  // Why the first failed operation failed, in the system's words.
  QString lastError() const;

 protected:
  qint64 writeData(const char* data, qint64 length) override;

 private:
  // Why the temporary file could not be made in the folder (errorNumber).
  QString creationError(int errorNumber) const;

  QString target_;
  FolderOfPath folder_{QString()};
  QString temporary_;      // the temporary file's name in the folder, "" when none
  QString temporaryPath_;  // and its path, kept after the rename
  bool madePrivate_ = false;  // made 0600 to take the replaced file's mode later
  QString error_;
};

}  // namespace orv
