/*
 * Applies a host rewrite to a copy, so the listed host keeps its text.
 */
#include "outside/pingbench/ServerLists.h"

namespace pxr9::pingbench {

CString HostRewrite::Apply(const CString& host) const
{
    if (from.IsEmpty() || to.IsEmpty()) {
        return host;
    }
    CString rewritten = host;
    rewritten.Replace(from, to);
    return rewritten;
}

} // namespace pxr9::pingbench
