/*
 * Runs dialogs on real windows and checks how they end, which input they take and how they treat
 * their controls. DoModal blocks its caller, so the modal tests queue their steps beforehand, as
 * posted messages, queued calls or zero timers, and the dialog's own loop carries them out. The
 * modeless tests call Create and then send keys, commands and clicks directly. Small dialog and
 * owner classes record what reached them in public members that the tests read afterwards. The
 * last tests cover the lists of open dialogs and popups and the ending of message boxes from code.
 */
#include "platform/gui/Dialog.h"
#include "platform/gui/DialogWindows.h"

#include "platform/gui/Button.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;
using pxr9::gui::test::SendKey;

// ListeningOwner also uses WM_FINISH + 1, so another private message here needs a higher number.
constexpr UINT WM_FINISH = WM_USER + 1;
constexpr UINT ID_SAVE = 1001;
constexpr UINT ID_SHARE = 1002;
constexpr UINT ID_SOUND = 1003;
constexpr UINT ID_ORPHAN = 1004;

// Ends itself with the result a posted message carries.
class FinishingDialog : public CDialog
{
public:
    explicit FinishingDialog(CWnd* owner) : CDialog(100, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(240, 160), L"modal", WS_POPUP | WS_CAPTION, 0});
        // Both states are sampled before EndDialog, so they describe the dialog while it is still
        // modal. The result travels in wParam and becomes the return value of DoModal.
        MapMessage(WM_FINISH, [this](WPARAM wParam, LPARAM) {
            ownerEnabledWhileModal = m_pParentWnd->IsWindowEnabled() != FALSE;
            takesInputWhileModal = GetWidget() != nullptr && GetWidget()->isEnabled();
            EndDialog(static_cast<int>(wParam));
            return LRESULT{0};
        });
    }
    // Tests that end the dialog by another route clear this before DoModal; otherwise the queued
    // 42 would end it first.
    bool postFromInit = true;
    // This flag and the next start at the opposite of what the test expects, so a handler that
    // never ran fails the test instead of passing unnoticed.
    bool ownerEnabledWhileModal = true;
    bool takesInputWhileModal = false;
    HWND handleSeenByInit = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        handleSeenByInit = m_hWnd;
        if (postFromInit) {
            // Posted, not sent: the message waits in the queue until the modal loop takes it, so
            // EndDialog runs inside the loop and not during initialisation.
            PostMessage(WM_FINISH, 42);
        }
        return TRUE;
    }
};

// Gives each test a visible owner window. Tests that need an owner of a special type use plain
// TEST and create their own.
struct DialogTest : ::testing::Test
{
    CWnd owner;
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    }
};

TEST_F(DialogTest, ModalDialogEndsWithThePostedResultAndReenablesItsOwner)
{
    FinishingDialog dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), 42);
    // The handle was noted inside OnInitDialog, so this shows that the window already exists when
    // initialisation runs, although m_hWnd is null again by now.
    EXPECT_NE(dialog.handleSeenByInit, nullptr);
    EXPECT_FALSE(dialog.ownerEnabledWhileModal);
    EXPECT_TRUE(dialog.takesInputWhileModal) << "the disabled owner does not disable the dialog";
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "DoModal destroys the window";
}

TEST_F(DialogTest, AWorkerThreadEndsAModalDialogByPosting)
{
    FinishingDialog dialog(&owner);
    dialog.postFromInit = false;
    // The worker posts from its own thread once the modal loop runs.
    std::atomic<HWND> handle{nullptr};
    // The worker touches only the atomic handle and never reads the dialog object, whose m_hWnd
    // belongs to the UI thread. It spins until a handle is published, then posts 7 as the result.
    std::thread worker([&handle] {
        while (handle.load() == nullptr) {
            std::this_thread::yield();
        }
        ::PostMessage(handle.load(), WM_FINISH, 7, 0);
    });
    // Queued, so it runs only when the modal loop processes events. By then the window exists and
    // the handle is valid; a direct call here would store null and leave the worker spinning.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { handle = dialog.m_hWnd; }, Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), 7);
    // The thread refers to the local handle, so it must be joined before the test returns;
    // destroying a joinable std::thread would also terminate the program.
    worker.join();
}

// Notes whether the dialog's DoModal had returned when a message reached it.
class ListeningOwner : public CWnd
{
public:
    ListeningOwner()
    {
        // Copies the flag at the moment of delivery. The test sets dialogReturned only after
        // DoModal, so a message handled inside the dialog's loop records false.
        MapMessage(WM_FINISH + 1, [this](WPARAM, LPARAM) {
            returnedWhenHeard = dialogReturned;
            return LRESULT{0};
        });
    }
    bool dialogReturned = false;
    // Empty means the message never arrived, which is a different failure from arriving too early
    // (false).
    std::optional<bool> returnedWhenHeard;
};

TEST(DialogEnd, WhatWasQueuedBehindTheMessageThatEndedTheDialogReachesTheOwnerAfterDoModalReturns)
{
    // The owner's message is queued right behind the one that ends the dialog, as a second click
    // or a test's next step is; it must not run inside the ended dialog's loop, where the owner
    // has not yet taken the dialog's result.
    ListeningOwner owner;
    owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    FinishingDialog dialog(&owner);
    dialog.postFromInit = false;
    // Both posts are made from within the running loop, so they stand one behind the other in the
    // queue: first the message that ends the dialog, then the owner's.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            dialog.PostMessage(WM_FINISH, 5);
            owner.PostMessage(WM_FINISH + 1);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), 5);
    // Must come before ProcessPending, which delivers the message still waiting; in the other
    // order the owner would record false even when the loop behaved correctly.
    owner.dialogReturned = true;
    MessagePump::ProcessPending();
    ASSERT_TRUE(owner.returnedWhenHeard.has_value()) << "the owner's message is delivered";
    EXPECT_TRUE(*owner.returnedWhenHeard) << "after the dialog's loop returned";
}

// Counts the user's presses that reach it; ends with WM_FINISH.
class PressCountingDialog final : public FinishingDialog
{
public:
    using FinishingDialog::FinishingDialog;
    int presses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The press is counted and still passed on, so the dialog handles it as usual and
        // FinishingDialog's WM_FINISH mapping keeps working.
        if (message == WM_LBUTTONDOWN)
            ++presses;
        return FinishingDialog::WindowProc(message, wParam, lParam);
    }
};

// Input as the window system gives it while a modal dialog runs: the owner and its controls are
// disabled and take no click, key or wheel (a click on the frame's menu bar would otherwise open
// another dialog over the first); the dialog takes its clicks. Once the dialog is ended, a click
// the user gives at once reaches the owner, though the loop has not yet re-enabled it.
TEST(DialogModalInput, TheOwnerAndItsControlsTakeNoInputWhileTheDialogTakesItsClicks)
{
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    RecordingWnd control;
    control.CreateEx(0, nullptr, L"control", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &owner, 0);
    PressCountingDialog dialog(&owner);
    dialog.postFromInit = false;
    // The whole scene runs as one queued call inside the dialog's loop, because the owner is
    // disabled only while DoModal is running.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // The clicks go to the QWindow, not to a chosen widget, so Qt itself picks the
            // receiver. Point (300, 200) hits the bare owner, while (20, 20) lies within the
            // control's rectangle from (10, 10) to (110, 60).
            QWindow* ownerWindow = owner.GetWidget()->windowHandle();
            QTest::mouseClick(ownerWindow, Qt::LeftButton, {}, QPoint(300, 200));
            QTest::mouseClick(ownerWindow, Qt::LeftButton, {}, QPoint(20, 20)); // on the control
            QTest::keyClick(ownerWindow, Qt::Key_F5);
            pxr9::gui::test::SendWheel(owner.GetWidget(), QPoint(300, 200), 120);
            QCoreApplication::processEvents();
            QTest::mouseClick(dialog.GetWidget()->windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
            // Checked here as well as after DoModal, because the click that follows EndDialog does
            // count. The final total of 1 alone would not show which click got through.
            EXPECT_EQ(owner.Count(WM_LBUTTONDOWN) + control.Count(WM_LBUTTONDOWN), 0U);
            // EndDialog only marks the end: the loop cannot return until this call does. The next
            // click therefore falls in the gap between the dialog's end and DoModal's return.
            dialog.EndDialog(IDOK);
            QTest::mouseClick(ownerWindow, Qt::LeftButton, {}, QPoint(300, 200));
        },
        Qt::QueuedConnection);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 1U) << "the click after the dialog's end";
    EXPECT_EQ(control.Count(WM_LBUTTONDOWN), 0U);
    EXPECT_EQ(owner.Count(WM_KEYDOWN) + control.Count(WM_KEYDOWN), 0U);
    EXPECT_EQ(owner.Count(WM_MOUSEWHEEL) + control.Count(WM_MOUSEWHEEL), 0U);
    EXPECT_EQ(dialog.presses, 1);
}

// A dialog opened from a dialog and ended there leaves the frame disabled for the outer one: a
// click the user gives at once on the frame reaches nothing, one on the outer dialog reaches it.
TEST(DialogModalInput, ADialogEndedInsideAnotherLeavesTheFrameToTheOuterDialog)
{
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    PressCountingDialog outer(&owner);
    outer.postFromInit = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // Owned by the outer dialog, not by the frame, so the two modal states are stacked:
            // the frame waits for outer, and outer waits for inner.
            PressCountingDialog inner(&outer);
            inner.postFromInit = false;
            // Queued before inner.DoModal, so the innermost loop runs it. It ends inner and clicks
            // at once, before either loop has returned.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [&] {
                    inner.EndDialog(IDOK);
                    QTest::mouseClick(owner.GetWidget()->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
                    QTest::mouseClick(outer.GetWidget()->windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
                },
                Qt::QueuedConnection);
            inner.DoModal();
            // Reached only after the inner loop has returned. The message then ends outer with
            // IDOK, since WM_FINISH passes its wParam to EndDialog.
            outer.PostMessage(WM_FINISH, IDOK);
        },
        Qt::QueuedConnection);
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 0U);
    EXPECT_EQ(outer.presses, 1);
}

// Records OK and Cancel instead of closing.
class KeyDialog : public CDialog
{
public:
    explicit KeyDialog(CWnd* owner) : CDialog(101, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(200, 100), L"keys", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0});
    }
    int oks = 0;
    int cancels = 0;

protected:
    // Neither override calls the base class, so the dialog stays open and one test can count
    // several keys and a close request.
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
};

TEST_F(DialogTest, EnterAndEscapeReachOkAndCancelFromAnyControl)
{
    KeyDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(101, &owner));
    pxr9::gui::test::RecordingWnd field;
    // A plain recording window, not an edit or a button, so a WM_KEYDOWN that slipped past the
    // dialog would show in its count.
    field.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &dialog, 5);

    SendKey(field.GetWidget(), QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    SendKey(field.GetWidget(), QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_EQ(dialog.cancels, 1);
    EXPECT_EQ(field.Count(WM_KEYDOWN), 0u) << "the dialog took the keys first";

    // WM_CLOSE ends up in OnCancel, which here only counts. That is why the total rises to 2 and
    // the window handle is still there afterwards.
    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.cancels, 2) << "the close box means Cancel";
    EXPECT_NE(dialog.m_hWnd, nullptr);
}

// A dialog that only its own buttons and the close box end.
class ButtonsOnlyDialog : public KeyDialog
{
public:
    // Only the key handling changes. OnOK and OnCancel remain the counters of KeyDialog, so zero
    // counts mean that the keys never got that far.
    explicit ButtonsOnlyDialog(CWnd* owner) : KeyDialog(owner) { SetDialogKeys(DialogKeys::Swallowed); }
};

TEST_F(DialogTest, ADialogThatSwallowsEnterAndEscapeNeitherPressesAButtonNorPassesThemOn)
{
    ButtonsOnlyDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(101, &owner));
    pxr9::gui::test::RecordingWnd field;
    field.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &dialog, 5);

    SendKey(field.GetWidget(), QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    SendKey(field.GetWidget(), QEvent::KeyPress, Qt::Key_Escape);
    // Sent to the dialog's own widget this time, since keys must be swallowed whether a control or
    // the dialog itself receives them.
    SendKey(dialog.GetWidget(), QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(dialog.oks, 0);
    EXPECT_EQ(dialog.cancels, 0);
    EXPECT_EQ(field.Count(WM_KEYDOWN), 0u) << "the focused control does not get them either";

    dialog.SendMessage(WM_CLOSE);
    EXPECT_EQ(dialog.cancels, 1) << "the close box still means Cancel";
}

// A dialog whose buttons follow update handlers.
class UpdatingDialog : public CDialog
{
public:
    // The four buttons cover each combination of handlers: Save has a command and an update
    // handler, Share only a command, Sound only an update handler, and Orphan none. The update
    // handlers read the public flags when called, so changing a flag alters nothing on screen
    // until the next update.
    explicit UpdatingDialog(CWnd* owner) : CDialog(102, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(300, 120), L"update", WS_POPUP | WS_CAPTION, 0});
        MapCommand(ID_SAVE, [this] { ++saves; });
        MapUpdateCommandUi(ID_SAVE, [this](CCmdUI* state) { state->Enable(canSave); });
        MapCommand(ID_SHARE, [] {});
        MapUpdateCommandUi(ID_SOUND, [this](CCmdUI* state) { state->SetCheck(soundOn ? 1 : 0); });
    }
    bool canSave = false;
    bool soundOn = true;
    int saves = 0;
    CButton save;
    CButton share;
    CButton sound;
    CButton orphan;

protected:
    BOOL OnInitDialog() override
    {
        save.Create(L"Save", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 30), this, ID_SAVE);
        share.Create(L"Share", WS_CHILD | WS_VISIBLE, CRect(90, 10, 160, 30), this, ID_SHARE);
        sound.Create(L"Sound", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 40, 100, 60), this, ID_SOUND);
        orphan.Create(L"Orphan", WS_CHILD | WS_VISIBLE, CRect(170, 10, 240, 30), this, ID_ORPHAN);
        return TRUE;
    }
};

TEST_F(DialogTest, CommandUpdatesEnableAndCheckControls)
{
    UpdatingDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(102, &owner));
    // TRUE asks for controls without any handler to be disabled, which is what separates Share
    // from Orphan. On this first pass canSave is false and soundOn is true.
    dialog.UpdateDialogControls(&dialog, TRUE);
    EXPECT_FALSE(dialog.save.IsWindowEnabled());
    EXPECT_TRUE(dialog.share.IsWindowEnabled()) << "a command handler without an update handler";
    EXPECT_FALSE(dialog.orphan.IsWindowEnabled()) << "no handler at all";
    EXPECT_EQ(dialog.sound.GetCheck(), BST_CHECKED);

    dialog.canSave = true;
    dialog.soundOn = false;
    dialog.UpdateDialogControls(&dialog, TRUE);
    EXPECT_TRUE(dialog.save.IsWindowEnabled());
    EXPECT_EQ(dialog.sound.GetCheck(), BST_UNCHECKED);

    // Works only because the second update enabled the button. The click travels as a notification
    // to the dialog, which runs the command mapped to the same id.
    dialog.save.Click();
    EXPECT_EQ(dialog.saves, 1) << "BN_CLICKED routes to the command handler";
}

TEST_F(DialogTest, AMenuCommandThatItsUpdateHandlerDisablesIsNotCarriedOut)
{
    UpdatingDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(102, &owner));
    // An lParam of 0 names no control, which is the form a menu command takes. The update handler
    // has to be asked when the command arrives.
    dialog.SendMessage(WM_COMMAND, ID_SAVE, 0);
    EXPECT_EQ(dialog.saves, 0);
    dialog.canSave = true;
    // No UpdateDialogControls call comes between the flag and the command, so the new value of
    // canSave must be read afresh and not taken from the button's state.
    dialog.SendMessage(WM_COMMAND, ID_SAVE, 0);
    EXPECT_EQ(dialog.saves, 1);
}

TEST_F(DialogTest, AutomaticRadioButtonsUncheckTheirGroup)
{
    CDialog dialog(103, &owner);
    ASSERT_TRUE(dialog.Create(103, &owner));
    CButton first;
    CButton second;
    CButton other;
    // WS_GROUP opens a group that runs in creation order up to the next control with that style: A
    // and B form one group, C starts another.
    first.Create(L"A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 0, 50, 20), &dialog, 11);
    second.Create(L"B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 20, 50, 40), &dialog, 12);
    other.Create(L"C", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 40, 50, 60), &dialog, 13);
    // Checked before the clicks, so that a click which cleared buttons beyond its own group would
    // be noticed.
    other.SetCheck(BST_CHECKED);
    first.Click();
    second.Click();
    EXPECT_EQ(first.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(second.GetCheck(), BST_CHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED) << "another group";
    EXPECT_EQ(dialog.IsDlgButtonChecked(12), BST_CHECKED);
}

// A visible dialog whose controls the tests add.
class PlainDialog : public CDialog
{
public:
    explicit PlainDialog(CWnd* owner) : CDialog(104, owner)
    {
        SetDialogTemplate(DialogTemplate{CSize(300, 200), L"plain", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0});
    }
};

// Sends a key to whichever window has the focus. The release goes to the same window as the press,
// even when the press moved the focus. A failed ASSERT here leaves only this helper, and the
// calling test goes on.
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    SendKey(focus->GetWidget(), QEvent::KeyPress, key, QString(), modifiers);
    SendKey(focus->GetWidget(), QEvent::KeyRelease, key, QString(), modifiers);
}

TEST_F(DialogTest, TabFollowsCreationOrderPastWhatCannotTakeTheFocus)
{
    PlainDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(104, &owner));
    CEdit symbol;
    CStatic label;
    CButton apply;
    CEdit volume;
    CButton hidden;
    // Creation order sets the tab order: symbol, label, apply, volume, hidden. At first only
    // symbol and volume can take the focus, because label is a static without WS_TABSTOP, apply is
    // disabled and hidden lacks WS_VISIBLE.
    symbol.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 100, 30), &dialog, 21);
    label.Create(L"lots", WS_CHILD | WS_VISIBLE, CRect(110, 10, 150, 30), &dialog, 22);
    apply.Create(L"Apply", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, CRect(10, 40, 100, 60), &dialog, 23);
    volume.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 70, 100, 90), &dialog, 24);
    hidden.Create(L"Hidden", WS_CHILD | WS_TABSTOP, CRect(10, 100, 100, 120), &dialog, 25);

    symbol.SetFocus();
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(CWnd::GetFocus(), &volume) << "past the static and the disabled button";
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(CWnd::GetFocus(), &symbol) << "round again, past the hidden button";
    // Enabling the button puts it back in its place between symbol and volume, so the next Tab
    // from symbol stops there. The order follows the current state and is not fixed at creation.
    apply.EnableWindow(TRUE);
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(CWnd::GetFocus(), &apply);
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetFocus(), &symbol) << "Shift+Tab goes back";
    // From symbol, the first stop, going back wraps to the end and passes over the hidden button
    // to reach volume.
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetFocus(), &volume);
}

TEST_F(DialogTest, ArrowKeysMoveWithinARadioGroupAndCheckWhatTheyReach)
{
    PlainDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(104, &owner));
    CButton market;
    CButton limit;
    CButton stop;
    CButton ok;
    CEdit price;
    // Only the first radio button has WS_TABSTOP, and its WS_GROUP opens the group. The WS_GROUP
    // on OK closes it, so the arrow keys move among market, limit and stop.
    market.Create(L"Market", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, CRect(10, 10, 90, 30),
                  &dialog, 31);
    limit.Create(L"Limit", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 30, 90, 50), &dialog, 32);
    stop.Create(L"Stop", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(10, 50, 90, 70), &dialog, 33);
    ok.Create(L"OK", WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, CRect(10, 80, 90, 100), &dialog, IDOK);
    price.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(100, 80, 190, 100), &dialog, 34);
    market.SetCheck(BST_CHECKED);

    market.SetFocus();
    PressKey(Qt::Key_Down);
    EXPECT_EQ(CWnd::GetFocus(), &limit);
    EXPECT_EQ(limit.GetCheck(), BST_CHECKED);
    EXPECT_EQ(market.GetCheck(), BST_UNCHECKED);
    // Right moves forward just as Down does: limit to stop, then stop wraps to market. Up from
    // market wraps the other way, back to stop.
    PressKey(Qt::Key_Right);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(CWnd::GetFocus(), &market) << "the group wraps round, never leaving it";
    PressKey(Qt::Key_Up);
    EXPECT_EQ(CWnd::GetFocus(), &stop);
    EXPECT_EQ(stop.GetCheck(), BST_CHECKED);

    // Stop is still checked from the last arrow key. Shift+Tab must land on it, although market is
    // the button that carries WS_TABSTOP.
    ok.SetFocus();
    PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(CWnd::GetFocus(), &stop) << "Tab enters a radio group at its checked button";

    price.SetFocus();
    PressKey(Qt::Key_Left);
    EXPECT_EQ(CWnd::GetFocus(), &price) << "an edit keeps its arrow keys";
}

} // namespace

namespace {

// A dialog created modeless, as the trading dialog's pop-ups are; it may be docked into a window.
class EmbeddableDialog : public CDialog
{
public:
    explicit EmbeddableDialog(CWnd* owner) : CDialog(200, owner)
    {
        // Has no WS_VISIBLE, so the lists below must include dialogs that exist but are not shown.
        SetDialogTemplate(DialogTemplate{CSize(120, 80), L"plain", WS_POPUP, 0});
    }
};

TEST_F(DialogTest, CollectDialogWindowsListsTopLevelDialogsInCreationOrder)
{
    EmbeddableDialog first(&owner);
    EmbeddableDialog embedded(&owner);
    EmbeddableDialog second(nullptr);
    CWnd popup;
    // Created in a different order from the declarations: second, embedded, first. A list ordered
    // by construction would put first ahead of second and fail.
    ASSERT_TRUE(second.Create(200, nullptr));
    ASSERT_TRUE(embedded.Create(200, &owner));
    // It began as a popup, so the list has to go by the present style and parent. The popup
    // created further down is top-level but no dialog, and must be left out as well.
    embedded.ModifyStyle(WS_POPUP, WS_CHILD); // docked, as the positions panel is in its pane
    embedded.SetParent(&owner);
    ASSERT_TRUE(first.Create(200, &owner));
    popup.CreateEx(0, nullptr, L"popup", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);

    EXPECT_EQ(CollectDialogWindows(), (std::vector<HWND>{second.m_hWnd, first.m_hWnd}));
    second.DestroyWindow();
    EXPECT_EQ(CollectDialogWindows(), (std::vector<HWND>{first.m_hWnd}));
}

TEST_F(DialogTest, CollectPopupWindowsListsTopLevelPopupsDialogsAmongThemButNoChildOrOverlappedWindow)
{
    EmbeddableDialog dialog(&owner);
    ASSERT_TRUE(dialog.Create(200, &owner));
    CWnd popup;
    popup.CreateEx(0, nullptr, L"popup", WS_POPUP, CRect(0, 0, 10, 10), &owner, 0);
    CWnd overlapped;
    overlapped.CreateEx(0, nullptr, L"overlapped", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0);
    CWnd child;
    // No WS_CHILD is passed, yet a window made by Create under a parent must still count as a
    // child and stay off the list.
    child.Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 10, 10), &owner, 7);

    const std::vector<HWND> popups = CollectPopupWindows();
    // Handles are looked up one at a time, since the fixture's owner is itself a top-level
    // WS_POPUP window and the order of the list is not under test here.
    EXPECT_NE(std::find(popups.begin(), popups.end(), dialog.m_hWnd), popups.end());
    EXPECT_NE(std::find(popups.begin(), popups.end(), popup.m_hWnd), popups.end());
    EXPECT_EQ(std::find(popups.begin(), popups.end(), overlapped.m_hWnd), popups.end());
    EXPECT_EQ(std::find(popups.begin(), popups.end(), child.m_hWnd), popups.end());
}

TEST_F(DialogTest, EndOpenMessageBoxesEndsShownBoxesWithTheResult)
{
    EXPECT_EQ(pxr9::gui::EndOpenMessageBoxes(IDCANCEL), 0);
    EXPECT_EQ(pxr9::gui::CountOpenMessageBoxes(), 0);
    // Starting at -1 tells a callback that never ran from one that found no boxes, which gives 0.
    int ended = -1;
    int endedAgain = -1;
    int openWhileShown = -1;
    // MessageBox blocks, so the timer is set first and fires inside the box's own loop, while the
    // box is counted as open.
    QTimer::singleShot(0, [&] {
        openWhileShown = pxr9::gui::CountOpenMessageBoxes();
        ended = pxr9::gui::EndOpenMessageBoxes(IDCANCEL);
        // The box is already ended but has not yet returned, so this call must find nothing to
        // end. Returning 1 or replacing IDCANCEL with IDOK would be wrong.
        endedAgain = pxr9::gui::EndOpenMessageBoxes(IDOK); // an ended box keeps its result
    });
    EXPECT_EQ(MessageBox(owner.m_hWnd, L"Order sent", L"PXR9", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(openWhileShown, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(endedAgain, 0);
    EXPECT_EQ(pxr9::gui::CountOpenMessageBoxes(), 0);

    // Ends a second box with another result, which shows that the value passed in is what
    // MessageBox returns and that nothing is left over from the first box.
    QTimer::singleShot(0, [] { pxr9::gui::EndOpenMessageBoxes(IDYES); });
    EXPECT_EQ(MessageBox(owner.m_hWnd, L"Close?", L"PXR9", MB_YESNO), IDYES);
}

} // namespace
