/*
 * Holds the display language in one atomic, so reads and writes need no lock.
 */
#include "marketdata/DisplayLanguage.h"

#include <atomic>

namespace pxr9::marketdata {
namespace {
std::atomic<int> g_language{kLanguageNotRead};
}

int GetDisplayLanguage()
{
    return g_language.load();
}

void SetDisplayLanguage(int language)
{
    g_language.store(language);
}

} // namespace pxr9::marketdata
