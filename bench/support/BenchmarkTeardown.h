#pragma once
// Work a benchmark program runs once all benchmarks are done and before its application goes:
// windows a benchmark kept between runs are destroyed while the window layer still stands.

#include <functional>

namespace pxr9::bench {

void RunAtBenchmarksEnd(std::function<void()> teardown);

} // namespace pxr9::bench
