#include "platform/gui/InputObserver.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pxr9::gui::detail {
namespace {

std::vector<InputObserver*>& Observers()
{
    static std::vector<InputObserver*> observers;
    return observers;
}

} // namespace

InputObserver::InputObserver(HWND window, std::function<void(const MSG&)> observe)
    : m_window(window), m_observe(std::move(observe))
{
    Observers().push_back(this);
}

InputObserver::~InputObserver()
{
    std::erase(Observers(), this);
}

void InputObserver::Notify(const MSG& msg)
{
    // An observer may go away while others are told: ask for each one whether it is still there.
    const std::vector<InputObserver*> snapshot = Observers();
    for (InputObserver* observer : snapshot) {
        const auto& live = Observers();
        if (std::find(live.begin(), live.end(), observer) != live.end() && observer->m_window == msg.hwnd) {
            observer->m_observe(msg);
        }
    }
}

} // namespace pxr9::gui::detail
