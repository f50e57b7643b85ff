/*
 * Bounds a count read from an ini file by the caller's maximum and by the number of keys present.
 */
#include "platform/core/ProfileCount.h"

#include "platform/core/Profile.h"

#include <algorithm>

namespace pxr9::core {

int ReadProfileCount(const CString& file, const CString& section, const CString& key, int def, int maxCount)
{
    const int count = ReadProfileInt(file, section, key, def);
    // Must precede the casts, where a negative count would become huge.
    if (count <= 0 || maxCount <= 0) {
        return 0;
    }
    const std::size_t keys = ReadKeyNames(file, section).size();
    return static_cast<int>(std::min({static_cast<std::size_t>(count), static_cast<std::size_t>(maxCount), keys}));
}

} // namespace pxr9::core
