#pragma once
// Drives a modal dialog from inside its own loop: a call that opens a dialog runs a nested loop,
// so the test's steps run as posted turns of that loop.

#include "platform/core/Messages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Wnd.h"

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace pxr9::testing {

// Runs steps from inside the modal loop of a dialog that a call opens: each posted turn runs the
// current step until it answers true, then the next. After the limit every dialog still open is
// cancelled, so a dialog that never ends fails the test instead of hanging it.
class ModalDriver final : public core::IMessageTarget
{
public:
    using Step = std::function<bool()>;
    explicit ModalDriver(std::vector<Step> steps)
        : m_steps(std::move(steps)), m_handle(core::RegisterWindow(this)),
          m_limit(std::chrono::steady_clock::now() + std::chrono::seconds(20))
    {
        PostMessage(m_handle, kTurn, 0, 0);
    }
    ~ModalDriver() { core::UnregisterWindow(m_handle); }

    [[nodiscard]] bool Finished() const { return m_next == m_steps.size(); }

    LRESULT HandleMessage(UINT message, WPARAM, LPARAM) override
    {
        if (message != kTurn)
            return 0;
        if (std::chrono::steady_clock::now() > m_limit) {
            for (const HWND window : CollectDialogWindows()) {
                if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(window)))
                    dialog->EndDialog(IDCANCEL);
            }
            return 0;
        }
        if (m_next < m_steps.size() && m_steps[m_next]())
            ++m_next;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PostMessage(m_handle, kTurn, 0, 0);
        return 0;
    }

    // The open dialog of the type (the newest one); null when none.
    template <class Dialog>
    static Dialog* Find()
    {
        Dialog* found = nullptr;
        for (const HWND window : CollectDialogWindows()) {
            if (auto* dialog = dynamic_cast<Dialog*>(CWnd::FromHandle(window)); dialog && dialog->IsWindowVisible())
                found = dialog;
        }
        return found;
    }

private:
    static constexpr UINT kTurn = WM_USER + 9001;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    HWND m_handle;
    std::chrono::steady_clock::time_point m_limit;
};

} // namespace pxr9::testing
