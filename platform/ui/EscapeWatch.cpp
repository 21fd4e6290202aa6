#include "platform/ui/EscapeWatch.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace orv {

EscapeWatch::EscapeWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

EscapeWatch::~EscapeWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    pressed_ = true;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orv
