#pragma once
// A step that lets no window events through itself (one long database
// statement: emptying a table of millions of rows, compacting the file,
// building an index, reading a grid's row ids) runs on a thread of its own,
// while the window thread lets events through every few hundredths of a
// second, so that the progress window stays drawn. The window thread leaves
// what the step uses alone meanwhile; what the step throws is thrown here.
#include <functional>

namespace orv {

void RunLongStep(const std::function<void()>& step);

}  // namespace orv
