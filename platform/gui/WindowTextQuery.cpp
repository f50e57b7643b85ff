#include "platform/gui/WindowTextQuery.h"

#include "platform/gui/WindowTypes.h"

#include <algorithm>
#include <cwchar>

namespace pxr9::gui::detail {

LRESULT AnswerTextQuery(std::wstring_view text, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETTEXTLENGTH) {
        return static_cast<LRESULT>(text.size());
    }
    const auto capacity = static_cast<std::size_t>(wParam);
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::wmemcpy(buffer, text.data(), length);
    buffer[length] = L'\0';
    return static_cast<LRESULT>(length);
}

} // namespace pxr9::gui::detail
