#include "foundation/CloseRequestSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orv {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
int gWriteEnd = -1;
volatile sig_atomic_t gRequested = 0;

// Only async-signal-safe calls here.
void OnCloseSignal(int number) {
  if (gRequested) {
    // The second one: the program ends as the signal ends it by default.
    std::signal(number, SIG_DFL);
    std::raise(number);
    return;
  }
  gRequested = 1;
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gWriteEnd, &byte, 1);
  errno = saved;
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kSignals) sigaction(number, &action, nullptr);
}

}  // namespace

CloseRequestSignals::CloseRequestSignals(std::function<void()> onRequest) : onRequest_(std::move(onRequest)) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) return;
  gWriteEnd = fds_[0];
  gRequested = 0;
  notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
    char byte = 0;
    [[maybe_unused]] const ssize_t read = ::read(fds_[1], &byte, 1);
    notifier_->setEnabled(false);
    if (onRequest_) onRequest_();
  });
  SetHandler(OnCloseSignal);
}

CloseRequestSignals::~CloseRequestSignals() {
  if (!notifier_) return;
  SetHandler(SIG_DFL);
  delete notifier_;
  gWriteEnd = -1;
  close(fds_[0]);
  close(fds_[1]);
}

}  // namespace orv
