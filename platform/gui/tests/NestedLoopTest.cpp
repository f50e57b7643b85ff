// The nested loops of the window layer keep the program's own messages flowing: a message posted
// before a message box opened, and a timer that comes due while it is open, reach their window
// while the box waits for the user, also when the box was opened by a handler the message pump's
// own timer called. A message delivered while a box, dialog or menu is open may destroy the
// window it was opened for: the box or menu then ends as cancelled, and nothing touches the dead
// window.

#include "platform/gui/ColorDialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <memory>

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

// What became of a box or menu opened for a window that died while it was open.
struct Outcome
{
    int result = -1;
    bool finished = false;
    QObject giveUpScope; // the give-up timer ends with the case
};

// Runs the program's loop until `outcome` is in, at most twice the give-up time.
void WaitFor(const Outcome& outcome)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (outcome.finished)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(2 * kGiveUpMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// Picks the first item of an open menu, confirms an open dialog or box: what a user would do if
// the owner's death had not ended it. A test that gets here sees a result that is no cancel.
void ConfirmWhatIsOpen()
{
    pxr9::gui::EndOpenMessageBoxes(IDOK);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu != nullptr)
        menu->actions().front()->trigger();
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog != nullptr)
        dialog->accept();
}

constexpr UINT WM_OPEN_FOR_OWNER = WM_USER + 3;
constexpr UINT WM_DESTROY_OWNER = WM_USER + 4;
constexpr UINT kMenuCommand = 100;

// A window that lives on the heap and frees itself once destroyed, as the program's frames and
// pages do. It opens something for itself after asking for its own destruction: that message
// arrives while the thing is open.
class DoomedOwner final : public CWnd
{
public:
    using Opener = std::function<int(CWnd& owner)>;

    DoomedOwner(Opener open, Outcome& outcome) : m_open(std::move(open)), m_outcome(outcome)
    {
        MapMessage(WM_OPEN_FOR_OWNER, [this](WPARAM, LPARAM) {
            OpenForSelf();
            return LRESULT{0};
        });
        MapMessage(WM_DESTROY_OWNER, [this](WPARAM, LPARAM) {
            DestroyWindow();
            return LRESULT{0};
        });
    }

protected:
    void PostNcDestroy() override { delete this; }

private:
    void OpenForSelf()
    {
        Outcome& outcome = m_outcome; // `this` may be freed once the box or menu returns
        PostMessage(WM_DESTROY_OWNER);
        QTimer::singleShot(kGiveUpMs, &outcome.giveUpScope, [] { ConfirmWhatIsOpen(); });
        outcome.result = m_open(*this);
        outcome.finished = true;
    }

    Opener m_open;
    Outcome& m_outcome;
};

int ShowPopupMenu(CWnd& owner, UINT flags)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kMenuCommand, L"pick me");
    return menu.TrackPopupMenu(flags | TPM_NONOTIFY, 10, 10, &owner);
}

struct OpenerCase
{
    const char* name;
    DoomedOwner::Opener open;
    int cancelled;
};

TEST(NestedLoop, AWindowDestroyedWhileItsBoxOrMenuIsOpenEndsItAsCancelled)
{
    const OpenerCase cases[] = {
        {"a message box", [](CWnd& owner) { return ::MessageBox(owner.m_hWnd, L"waiting", L"box", MB_OKCANCEL); },
         IDCANCEL},
        {"a colour dialog",
         [](CWnd& owner) {
             CColorDialog dialog(RGB(1, 2, 3), CC_RGBINIT, &owner);
             return static_cast<int>(dialog.DoModal());
         },
         IDCANCEL},
        {"a pop-up menu that returns its command", [](CWnd& owner) { return ShowPopupMenu(owner, TPM_RETURNCMD); }, 0},
        {"a pop-up menu that posts its command to the window", [](CWnd& owner) { return ShowPopupMenu(owner, 0); }, 0},
    };
    for (const OpenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        auto owner = std::make_unique<DoomedOwner>(c.open, outcome);
        ASSERT_TRUE(owner->CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
        const HWND handle = owner->m_hWnd;
        owner.release()->PostMessage(WM_OPEN_FOR_OWNER); // the window frees itself from now on
        WaitFor(outcome);
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.result, c.cancelled) << "the owner's death did not end it";
        EXPECT_FALSE(::IsWindow(handle));
        EXPECT_EQ(pxr9::gui::CountOpenMessageBoxes(), 0);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
