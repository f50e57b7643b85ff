#pragma once
// A few threads that paint parts of one picture at once while the UI thread waits: a paint that
// writes thousands of texts splits its picture into areas that do not overlap and gives each area
// to one of them. The threads are made when first asked for and kept until the application goes
// (each keeps its own caches of laid-out lines and text stamps, which must go before the fonts
// do). Part k of a run always goes to the same thread, so a list painting its blocks page after
// page finds each block's texts in the caches of the thread that painted them last. Run is called
// on the UI thread only.

#include <cstddef>
#include <functional>
#include <memory>

namespace pxr9::gui {

class PaintThreads final
{
public:
    // The threads, made on the first call (the UI thread among them).
    [[nodiscard]] static PaintThreads& Get();

    ~PaintThreads();
    PaintThreads(const PaintThreads&) = delete;
    PaintThreads& operator=(const PaintThreads&) = delete;

    // How many parts a run does at once: the UI thread and the workers.
    [[nodiscard]] std::size_t Count() const;
    // Calls paint(k) for each k below `parts` (at most Count()) and returns when all have
    // returned: part 0 on the calling thread, part k on worker k.
    void Run(std::size_t parts, const std::function<void(std::size_t part)>& paint);

private:
    explicit PaintThreads(std::size_t workers);

    class Workers;
    std::unique_ptr<Workers> m_workers;
};

// Whether the caller runs on the application's thread (or before there is an application): a
// cache kept per thread registers its clean-up at the application's end only there; a worker's
// goes with the worker.
[[nodiscard]] bool OnApplicationThread();

} // namespace pxr9::gui
