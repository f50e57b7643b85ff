#pragma once
// The update task: downloads the package (and the resource packages, if any) from their addresses
// in turn over verified HTTPS, checks each against its detached signature (the address with ".sig"
// appended), unpacks it into the installation's staging folder, waits for the running terminal to
// end, and installs all or nothing (PackageInstall.h). With resource packages the sizes of both
// packages are asked first, so that the progress counts bytes over the whole update. Runs on a
// worker thread; reports through an IUpdateTaskSink.

#include "updater/lib/UpdateContext.h"
#include "updater/lib/UpdateTaskSink.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace pxr9::updater {

struct UpdateTaskOptions
{
    // The Base64 public key the packages must be signed with (ConfiguredPublicKey()).
    std::string publicKey;
    std::int64_t terminalWaitMs = 30000;
    unsigned pauseAfterDownloadMs = 1000;
    long connectTimeoutMs = 15000;
};

struct UpdateTaskResult
{
    bool failed = false;
    std::string text; // the last status text, handed to the wizard at the end
};

// Runs the whole task. A stop request is honoured while downloading; once unpacking has begun the
// task runs to its end so that the installation is never left half done.
UpdateTaskResult DownloadUpdateTask(UpdateContext& context, const UpdateTaskOptions& options, IUpdateTaskSink& sink,
                                    std::stop_token stop = {});

// The address of a package's detached signature.
[[nodiscard]] std::string SignatureUrl(const std::string& packageUrl);

} // namespace pxr9::updater
