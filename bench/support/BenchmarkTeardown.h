#pragma once
// Work a benchmark program runs once all benchmarks are done and before its application goes:
// windows a benchmark kept between runs are destroyed while the window layer still stands.

#include <functional>
#include <memory>

namespace pxr9::bench {

void RunAtBenchmarksEnd(std::function<void()> teardown);

// The scene a program's benchmarks share: made on first use, kept between them and destroyed once
// they are all done, while the window layer still stands.
template <typename Scene>
Scene& KeptScene()
{
    static std::unique_ptr<Scene> scene;
    if (!scene) {
        scene = std::make_unique<Scene>();
        RunAtBenchmarksEnd([] { scene.reset(); });
    }
    return *scene;
}

} // namespace pxr9::bench
