#include "FatFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace orv::test {

FatFolder::FatFolder() {
  const QString image = dir_.path() + QStringLiteral("/fat.img"), mountPoint = dir_.path() + QStringLiteral("/stick");
  for (const char* tool : {"mkfs.vfat", "fusefat"})
    if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}).isEmpty()) {
      reason_ = QStringLiteral("no FAT medium: %1 is not installed (dosfstools, fusefat)").arg(tool);
      return;
    }
  QFile img(image);
  if (!dir_.isValid() || !QDir().mkpath(mountPoint) || !img.open(QIODevice::WriteOnly) || !img.resize(16 << 20)) {
    reason_ = QStringLiteral("no FAT medium: no room for its image");
    return;
  }
  img.close();
  QProcess mkfs;
  mkfs.start(QStringLiteral("mkfs.vfat"), {image});
  if (!mkfs.waitForFinished(60000) || mkfs.exitCode() != 0) {
    reason_ = QStringLiteral("no FAT medium: mkfs.vfat failed");
    return;
  }
  // fusefat forks into the background once the medium is mounted.
  if (QProcess::execute(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, mountPoint}) != 0 ||
      !QDir(mountPoint).exists() || QProcess::execute(QStringLiteral("mountpoint"), {QStringLiteral("-q"), mountPoint}) != 0) {
    reason_ = QStringLiteral("no FAT medium: fusefat cannot mount here (needs /dev/fuse and the right to mount)");
    return;
  }
  mounted_ = true;
}

FatFolder::~FatFolder() {
  if (mounted_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path() + QStringLiteral("/stick")});
}

}  // namespace orv::test
