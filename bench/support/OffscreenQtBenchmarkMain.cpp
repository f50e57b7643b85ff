// The main of the benchmarks that paint windows: the window layer's application on Qt's offscreen
// platform (unless the environment names another), then the benchmarks.

#include "platform/gui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    pxr9::gui::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
