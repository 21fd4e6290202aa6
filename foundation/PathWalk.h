#pragma once
// The folder of a file, found by walking its path one name at a time from
// the root (or the working folder) on, each folder opened without following
// a link, as the kernel's protected_symlinks would in a sticky folder: a
// symbolic link is followed only when it belongs to the user or to root, so
// no link of another user is followed anywhere along the path. The folder
// stays open: the file is made, renamed and linked relative to it, so the
// path cannot be changed under the write once it is checked.
#include <QString>

namespace orv {

class FolderOfPath {
 public:
  // Walks path; a link of the user's own at its last name is followed too
  // (its file need not exist yet).
  explicit FolderOfPath(const QString& path);
  ~FolderOfPath();
  FolderOfPath(const FolderOfPath&) = delete;
  FolderOfPath& operator=(const FolderOfPath&) = delete;
  FolderOfPath(FolderOfPath&& other) noexcept;
  FolderOfPath& operator=(FolderOfPath&& other) noexcept;

  // The open folder (O_PATH), -1 when the walk failed.
  int fd() const { return fd_; }
  // The file's name in that folder.
  const QString& name() const { return name_; }
  // The folder as the walk reached it, links resolved, for messages.
  const QString& folder() const { return folder_; }
  // folder() + "/" + name().
  QString path() const;
  // Why the walk failed, in the words shown to the user; "" when it did not.
  const QString& refused() const { return refused_; }
  // The system's error number of a failed walk (0 for a refused link).
  int error() const { return error_; }

 private:
  int fd_ = -1;
  QString name_, folder_, refused_;
  int error_ = 0;
};

}  // namespace orv
