#include "foundation/LongStep.h"

#include <chrono>
#include <exception>
#include <future>

#include "foundation/DialogService.h"

namespace orv {

void RunLongStep(const std::function<void()>& step) {
  std::future<void> done = std::async(std::launch::async, step);
  do {
    Dialogs().processEvents();
  } while (done.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready);
  done.get();
}

}  // namespace orv
