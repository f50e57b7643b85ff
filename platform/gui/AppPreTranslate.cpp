#include "platform/gui/AppPreTranslate.h"

#include <utility>

namespace pxr9::gui {
namespace {

ApplicationPreTranslate& Hook()
{
    static ApplicationPreTranslate hook;
    return hook;
}

} // namespace

void SetApplicationPreTranslate(ApplicationPreTranslate hook)
{
    Hook() = std::move(hook);
}

namespace detail {

bool RunApplicationPreTranslate(MSG& msg)
{
    // A copy: the hook may replace itself while it runs.
    const ApplicationPreTranslate hook = Hook();
    return hook && hook(msg);
}

} // namespace detail
} // namespace pxr9::gui
