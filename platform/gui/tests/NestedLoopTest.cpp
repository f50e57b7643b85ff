// The nested loops of the window layer keep the program's own messages flowing: a message posted
// before a message box opened, and a timer that comes due while it is open, reach their window
// while the box waits for the user, also when the box was opened by a handler the message pump's
// own timer called.

#include "platform/gui/MessageBox.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

constexpr UINT WM_OPEN_BOX = WM_USER + 1;
constexpr UINT WM_WHILE_OPEN = WM_USER + 2;
constexpr UINT_PTR kOpeningTimer = 1;
constexpr UINT_PTR kWhileOpenTimer = 2;
// Ends a box nobody else ended, so that a fault fails the test instead of hanging it.
constexpr int kGiveUpMs = 3000;

// Opens a message box from a handler; what arrives while the box is open closes it with IDOK.
class BoxOpener final : public CWnd
{
public:
    BoxOpener()
    {
        MapMessage(WM_OPEN_BOX, [this](WPARAM, LPARAM) {
            OpenBox();
            return LRESULT{0};
        });
        MapMessage(WM_WHILE_OPEN, [this](WPARAM, LPARAM) {
            ArrivedWhileOpen();
            return LRESULT{0};
        });
    }

    std::function<void(BoxOpener&)> beforeOpening;
    int boxResult = 0;
    bool arrivedWhileOpen = false;
    bool finished = false;

    void OpenBox()
    {
        if (beforeOpening)
            beforeOpening(*this);
        QTimer::singleShot(kGiveUpMs, [] { pxr9::gui::EndOpenMessageBoxes(IDCANCEL); });
        boxResult = AfxMessageBox(L"waiting", MB_OKCANCEL);
        finished = true;
    }

protected:
    void OnTimer(UINT_PTR nIDEvent) override
    {
        KillTimer(nIDEvent);
        if (nIDEvent == kOpeningTimer)
            OpenBox();
        else if (nIDEvent == kWhileOpenTimer)
            ArrivedWhileOpen();
    }

private:
    void ArrivedWhileOpen()
    {
        arrivedWhileOpen = pxr9::gui::CountOpenMessageBoxes() > 0;
        pxr9::gui::EndOpenMessageBoxes(IDOK);
    }
};

struct Case
{
    const char* name;
    // Starts the opener: it opens the box from a handler the message pump calls.
    std::function<void(BoxOpener&)> start;
};

TEST(NestedLoop, AMessageBoxDeliversPostedMessagesAndTimersWhileItIsOpen)
{
    const Case cases[] = {
        {"a message posted before the box opened, from a posted message",
         [](BoxOpener& opener) {
             opener.PostMessage(WM_OPEN_BOX);
             opener.PostMessage(WM_WHILE_OPEN);
         }},
        {"a timer that comes due while the box is open, from the pump's timer",
         [](BoxOpener& opener) {
             opener.beforeOpening = [](BoxOpener& open) { open.SetTimer(kWhileOpenTimer, 40, nullptr); };
             opener.SetTimer(kOpeningTimer, 10, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxOpener opener;
        ASSERT_TRUE(opener.CreateEx(0, nullptr, L"opener", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
        c.start(opener);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (opener.finished)
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(2 * kGiveUpMs, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(opener.finished);
        EXPECT_TRUE(opener.arrivedWhileOpen);
        EXPECT_EQ(opener.boxResult, IDOK) << "the box waited for the user instead";
        opener.DestroyWindow();
    }
}

} // namespace
