#pragma once
// Where the update task reports. Called on the task's thread; an implementation hands each report
// to the wizard's thread (the wizard posts them to its window) and must outlive the task.

#include <cstdint>
#include <string>

namespace pxr9::updater {

enum class UpdatePhase
{
    Downloading, // may be cancelled
    Unpacking,   // from here on the task runs to its end
    Installing,
};

class IUpdateTaskSink
{
public:
    virtual ~IUpdateTaskSink() = default;
    // The task's status line; failure marks an error text.
    virtual void OnStatus(bool failure, const std::string& text) = 0;
    // Bytes downloaded over the whole update (all its packages); total is -1 while unknown.
    virtual void OnProgress(std::int64_t total, std::int64_t done) = 0;
    virtual void OnPhase(UpdatePhase phase) = 0;
    // The package is installed.
    virtual void OnDone() = 0;
    // Every address failed: a retry may help.
    virtual void OnFailed() = 0;
};

} // namespace pxr9::updater
