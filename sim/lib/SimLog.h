#pragma once
// The broker's log: one line per event on stderr, from any thread.

#include <string>

namespace pxr9::sim {

void SimLog(const std::string& text);

} // namespace pxr9::sim
