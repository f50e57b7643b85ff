#pragma once
// The desktop's web browser: the Linux form of ShellExecute "open" on a web address.

#include "platform/core/CString.h"

#include <functional>

namespace pxr9::gui {

// True for a valid http or https address.
[[nodiscard]] bool IsHttpAddress(const CString& url);
// Opens an http or https address in the desktop's browser; anything else is refused (false).
bool OpenWebAddress(const CString& url);

// Hands an address that passed the checks to the desktop: QDesktopServices by default; tests
// install a recorder so that no browser starts.
using WebAddressOpener = std::function<bool(const CString& url)>;

// Replaces how checked addresses are opened for the object's lifetime; nestable. UI thread.
class ScopedWebAddressOpener final
{
public:
    explicit ScopedWebAddressOpener(WebAddressOpener opener);
    ~ScopedWebAddressOpener();
    ScopedWebAddressOpener(const ScopedWebAddressOpener&) = delete;
    ScopedWebAddressOpener& operator=(const ScopedWebAddressOpener&) = delete;

private:
    WebAddressOpener m_previous;
};

} // namespace pxr9::gui
