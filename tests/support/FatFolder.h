#pragma once
// A folder on a FAT medium as cameras and Windows format memory cards: no Unix modes, changing one fails
// with ENOSYS. An image made by mkfs.vfat, mounted through fusefat; path() is "" where that cannot be done.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace orv::test {

class FatFolder {
 public:
  static constexpr const char* kMissing = "no FAT medium: needs mkfs.vfat (dosfstools), fusefat and /dev/fuse";
  FatFolder() {
    const QString image = dir_.filePath("fat.img"), stick = dir_.filePath("stick");
    mounted_ = QProcess::execute("truncate", {"-s", "16M", image}) == 0 && QDir().mkdir(stick) &&
               QProcess::execute("mkfs.vfat", {image}) == 0 &&
               QProcess::execute("fusefat", {"-o", "rw+", image, stick}) == 0 &&
               QProcess::execute("mountpoint", {"-q", stick}) == 0;
  }
  ~FatFolder() {
    if (mounted_) QProcess::execute("umount", {"-l", dir_.filePath("stick")});
  }
  QString path() const { return mounted_ ? dir_.filePath("stick") + "/" : QString(); }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace orv::test
