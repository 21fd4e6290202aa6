#include "FuseMedium.h"

#include <sys/mount.h>
#include <sys/vfs.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace orv::test {

namespace {
constexpr long kFuseMagic = 0x65735546;

bool IsFuse(const QString& path) {
  struct statfs fs {};
  return ::statfs(QFile::encodeName(path).constData(), &fs) == 0 && fs.f_type == kFuseMagic;
}
}  // namespace

std::unique_ptr<FuseMedium> FuseMedium::Fat(const QString& mountPoint) {
  const QString image = QDir::cleanPath(mountPoint) + QStringLiteral(".img");
  QFile file(image);
  const bool made = file.open(QIODevice::WriteOnly) && file.resize(8 << 20);
  file.close();
  std::unique_ptr<FuseMedium> medium(new FuseMedium("fusefat", {"-f", "-o", "rw+", image, mountPoint}, mountPoint));
  if (!made || QProcess::execute("mkfs.vfat", {image}) != 0) {
    medium->reason_ = QStringLiteral("no FAT image can be made here (mkfs.vfat of dosfstools)");
    return medium;
  }
  medium->mount();
  return medium;
}

std::unique_ptr<FuseMedium> FuseMedium::Bound(const QString& folder, const QString& mountPoint) {
  std::unique_ptr<FuseMedium> medium(new FuseMedium("bindfs", {"-f", folder, mountPoint}, mountPoint));
  medium->mount();
  return medium;
}

FuseMedium::FuseMedium(const QString& program, const QStringList& arguments, const QString& mountPoint)
    : program_(program), mountPoint_(mountPoint), arguments_(arguments) {
  QDir().mkpath(mountPoint);
}

FuseMedium::~FuseMedium() { unmount(); }

bool FuseMedium::mount() {
  if (QStandardPaths::findExecutable(program_).isEmpty()) {
    reason_ = program_ + QStringLiteral(" is not installed");
    return false;
  }
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start(program_, arguments_);
  for (int i = 0; i < 100 && !IsFuse(mountPoint_); ++i) QThread::msleep(50);
  mounted_ = IsFuse(mountPoint_);
  if (!mounted_) reason_ = program_ + QStringLiteral(" could not mount a medium here (no FUSE?)");
  return mounted_;
}

void FuseMedium::pull() {
  if (!process_) return;
  process_->kill();
  process_->waitForFinished(5000);
}

void FuseMedium::unmount() {
  pull();
  if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
  mounted_ = false;
  process_.reset();
}

bool FuseMedium::plugIn() {
  unmount();
  return mount();
}

}  // namespace orv::test
