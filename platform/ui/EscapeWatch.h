#pragma once
// Escape pressed in any window of the program while a long step runs: the
// step asks pressed() between its parts and stops. The key is taken while
// watched, so no dialog or field acts on it as well.
#include <QObject>

namespace orv {

class EscapeWatch : public QObject {
 public:
  EscapeWatch();
  ~EscapeWatch() override;
  EscapeWatch(const EscapeWatch&) = delete;
  EscapeWatch& operator=(const EscapeWatch&) = delete;
  bool pressed() const { return pressed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace orv
