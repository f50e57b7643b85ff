/*
 * Keeps one process-wide path behind a mutex; the getter returns a copy, so a later set cannot
 * change what a caller already holds.
 */
#include "foundation/HttpTrust.h"

#include <mutex>

namespace pxr9::foundation {

namespace {

std::mutex g_mutex;
std::string g_caFile; // guarded by g_mutex

} // namespace

void SetHttpCaFile(std::string path)
{
    std::lock_guard lock(g_mutex);
    g_caFile = std::move(path);
}

std::string GetHttpCaFile()
{
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

} // namespace pxr9::foundation
