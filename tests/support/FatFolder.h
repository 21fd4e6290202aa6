#pragma once
// A folder on a FAT medium, as cameras and Windows format memory cards: a
// small FAT image made by mkfs.vfat and mounted through fusefat, which keeps
// no Unix modes (changing one fails with ENOSYS). Where the tools or the
// right to mount are missing, path() is empty and skipReason() says why.
#include <QString>
#include <QTemporaryDir>

namespace orv::test {

class FatFolder {
 public:
  FatFolder();
  ~FatFolder();
  FatFolder(const FatFolder&) = delete;
  FatFolder& operator=(const FatFolder&) = delete;

  // The mounted medium's root, ending with "/"; "" when not mounted.
  QString path() const { return mounted_ ? dir_.path() + QStringLiteral("/stick/") : QString(); }
  QString skipReason() const { return reason_; }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  QString reason_;
};

}  // namespace orv::test
