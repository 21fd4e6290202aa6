#pragma once
// A medium for the tests of files on sticks, mounted through FUSE inside the
// test's private mount namespace (see PrivateMountNamespace.h): a small FAT
// image (fusefat: no Unix modes, no hard links, no ":" in names), or a plain
// folder seen through bindfs. pull() ends the FUSE process as pulling the
// stick out does: every access, also through open folders, fails from then
// on; plugIn() mounts it again. Where FUSE or the tool is missing,
// mounted() is false and skipReason() says why.
#include <QProcess>
#include <QString>
#include <memory>

namespace orv::test {

class FuseMedium {
 public:
  // A FAT image of 8 MB made beside mountPoint, mounted there.
  static std::unique_ptr<FuseMedium> Fat(const QString& mountPoint);
  // folder seen at mountPoint.
  static std::unique_ptr<FuseMedium> Bound(const QString& folder, const QString& mountPoint);
  ~FuseMedium();

  bool mounted() const { return mounted_; }
  QString skipReason() const { return reason_; }
  void pull();
  bool plugIn();

 private:
  FuseMedium(const QString& program, const QStringList& arguments, const QString& mountPoint);
  bool mount();
  void unmount();

  QString program_, mountPoint_;
  QStringList arguments_;
  std::unique_ptr<QProcess> process_;
  bool mounted_ = false;
  QString reason_;
};

}  // namespace orv::test
