// The main of the benchmarks that paint windows: the window layer's application on Qt's offscreen
// platform (unless the environment names another), then the benchmarks, then their teardowns.

#include "bench/support/BenchmarkTeardown.h"
#include "platform/gui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

std::vector<std::function<void()>>& Teardowns()
{
    static std::vector<std::function<void()>> teardowns;
    return teardowns;
}

} // namespace

void pxr9::bench::RunAtBenchmarksEnd(std::function<void()> teardown)
{
    Teardowns().push_back(std::move(teardown));
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    pxr9::gui::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& teardown : Teardowns()) {
        teardown();
    }
    return 0;
}
