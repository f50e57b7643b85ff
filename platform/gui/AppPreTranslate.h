#pragma once
// The application's own look at every input message before the target window's pre-translation,
// as an application object's PreTranslateMessage sees the messages of its thread. One hook per
// process; it returns true to drop the message. UI thread only.

#include "platform/gui/WindowTypes.h"

#include <functional>

namespace pxr9::gui {

using ApplicationPreTranslate = std::function<bool(MSG&)>;

// Installs the hook (an empty function removes it).
void SetApplicationPreTranslate(ApplicationPreTranslate hook);

namespace detail {
// Called by the event translation for every input message; true when the hook dropped it.
bool RunApplicationPreTranslate(MSG& msg);
} // namespace detail

} // namespace pxr9::gui
