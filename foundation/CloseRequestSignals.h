#pragma once
// SIGTERM (the end of the desktop session) and SIGHUP (a closed terminal) as
// a close request: the signal handler only writes a byte into a socket pair,
// and the event loop reads it and passes the request on. A second signal
// ends the program at once, as the signal does by default; what was saved
// stays, since every file is put in place whole.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace orv {

class CloseRequestSignals {
 public:
  // onRequest runs on the thread of the event loop, once.
  explicit CloseRequestSignals(std::function<void()> onRequest);
  // The signals end the program again as by default.
  ~CloseRequestSignals();
  CloseRequestSignals(const CloseRequestSignals&) = delete;
  CloseRequestSignals& operator=(const CloseRequestSignals&) = delete;

 private:
  int fds_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::function<void()> onRequest_;
};

}  // namespace orv
