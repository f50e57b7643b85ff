#pragma once
// The desktop's web browser: the Linux form of ShellExecute "open" on a web address. The address
// goes to the desktop's opener (xdg-open), whose answer arrives later; when there is no opener, or
// it ends without having opened the address (no browser installed, or the browser failed), the
// failure notice the program set tells the trader; it also tells the trader of a page the settings
// name no address for. UI thread.

#include "platform/core/CString.h"

#include <functional>
#include <string>

namespace pxr9::gui {

// True for a valid http or https address.
[[nodiscard]] bool IsHttpAddress(const CString& url);
// Opens an http or https address in the desktop's browser; anything else is refused (false). True
// when the address went to the opener; a later failure of the opener reaches the failure notice.
bool OpenWebAddress(const CString& url);
// Tells the trader, through the failure notice with an empty address and after the caller is done,
// that a page meant for the desktop's browser has no address.
void TellPageHasNoAddress();

// Hands an address that passed the checks to the desktop: the desktop's opener by default; tests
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

// What tells the trader that a web address could not be opened in the desktop's browser, or (`url`
// empty) that a page has no address (the program shows a message); unset, nobody is told. UI thread.
using WebAddressFailureNotice = std::function<void(const CString& url)>;
void SetWebAddressFailureNotice(WebAddressFailureNotice notice);

// The desktop's opener as the program uses it, with the command named: it starts `command` with
// the address and tells the failure notice when the command is missing, cannot start or ends with
// an error. Answers false when it could not start.
bool OpenWithDesktopCommand(const CString& url, const std::string& command);

} // namespace pxr9::gui
