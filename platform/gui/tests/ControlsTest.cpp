/*
 * Drives the window layer's edit, combo, list, menu, message box, clipboard and bitmap classes and
 * checks what their callers and owners get back. The control tests put a control on a
 * RecordingWnd, act on it through its own calls or through the Qt widget behind it, and read the
 * messages the parent recorded. Menus and message boxes are answered by presenter callbacks, so no
 * test waits for a person. These callbacks write to locals by reference, which must therefore be
 * declared before the presenter.
 */
#include "platform/gui/Bitmap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

using pxr9::gui::MessagePump;
using pxr9::gui::test::RecordingWnd;

// A parent that records the notifications of its controls.
struct ControlsTest : ::testing::Test
{
    RecordingWnd parent;
    void SetUp() override
    {
        parent.CreateEx(0, nullptr, L"controls", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    }
    // Picks the WM_COMMAND messages whose low word is the control's id and returns their high
    // words, the notification codes, in the order recorded. Tests compare the whole list, so a
    // surplus notification fails as well as a missing one.
    [[nodiscard]] std::vector<UINT> CommandCodes(int id) const
    {
        std::vector<UINT> codes;
        for (const auto& item : parent.Of(WM_COMMAND)) {
            if (LOWORD(item.wParam) == id) {
                codes.push_back(HIWORD(item.wParam));
            }
        }
        return codes;
    }
};

TEST_F(ControlsTest, EditReportsChangesAndKeepsItsText)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 200, 30), &parent, 21));
    edit.SetWindowText(L"1850.25");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"1850.25");
    EXPECT_EQ(CommandCodes(21), std::vector<UINT>{EN_CHANGE});
    // From 0 to -1 selects the whole text, so the 9 replaces all of 1850.25; with a caret and no
    // selection it would be inserted. The result is read through the parent by id 21, which checks
    // the id lookup as well.
    edit.SetSel(0, -1);
    edit.ReplaceSel(L"9");
    parent.GetDlgItemText(21, text);
    EXPECT_EQ(text, L"9");
}

TEST_F(ControlsTest, EditLimitsWhatIsTypedButNotWhatTheProgramSets)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 10, 200, 30), &parent, 23));
    // The limit binds the keyboard, not the program: of the six keys typed, e and f are dropped,
    // while the 24 characters set below stay whole under the same limit of 4.
    edit.LimitText(4);
    auto* line = qobject_cast<QLineEdit*>(edit.GetWidget());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("abcdef"));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"abcd");

    edit.SetWindowText(L"a-long-password-of-24chr");
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"a-long-password-of-24chr");

    CEdit digits;
    ASSERT_TRUE(digits.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(10, 40, 200, 60), &parent, 24));
    QTest::keyClicks(qobject_cast<QLineEdit*>(digits.GetWidget()), QStringLiteral("12a3"));
    digits.GetWindowText(text);
    EXPECT_EQ(text, L"123");
}

TEST_F(ControlsTest, ComboReportsOnlyTheUsersSelection)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(10, 40, 200, 60), &parent, 22));
    // CBS_SORT orders the strings whatever the order of adding: DJ30 gets index 0, HK50 1 and
    // XAUUSD 2. The indexes in the rest of the test are these sorted positions, and adding selects
    // nothing.
    combo.AddString(L"XAUUSD");
    combo.AddString(L"DJ30");
    combo.AddString(L"HK50");
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    CString first;
    combo.GetLBText(0, first);
    EXPECT_EQ(first, L"DJ30");
    combo.SetItemData(2, 77);
    EXPECT_EQ(combo.GetItemData(2), 77u);
    EXPECT_EQ(combo.FindStringExact(-1, L"hk50"), 1);

    combo.SetCurSel(1);
    EXPECT_TRUE(CommandCodes(22).empty()) << "SetCurSel is silent";
    // The index must differ from the 1 set above: QComboBox signals a change of index, and setting
    // the same one again would report nothing.
    qobject_cast<QComboBox*>(combo.GetWidget())->setCurrentIndex(2); // as a user's choice does
    EXPECT_EQ(CommandCodes(22), std::vector<UINT>{CBN_SELCHANGE});
    EXPECT_EQ(combo.GetCurSel(), 2);
}

// A box that widens its list whenever it drops, as a reflected CBN_DROPDOWN handler does.
class WideningCombo : public CComboBox
{
public:
    int dropsSeen = 0;

protected:
    // Counts the drop and widens the list while it is still closed, then hands the message to the
    // base class, whose answer is returned; the test relies on the parent recording the same
    // CBN_DROPDOWN too.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
            ++dropsSeen;
            EXPECT_FALSE(GetDroppedState()) << "told before the list shows";
            SetDroppedWidth(240);
        }
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
};

// The width in force is the larger of the box and the width asked for. The box runs from 10 to
// 110, so it starts at 100; the handler's 240 wins over that, and 50 falls back to 100.
TEST_F(ControlsTest, ComboTellsBeforeItsListDropsAndKeepsTheDroppedWidth)
{
    WideningCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 40, 110, 60), &parent, 25));
    combo.AddString(L"1.00");
    combo.AddString(L"2.00");
    EXPECT_EQ(combo.GetDroppedWidth(), 100) << "no wider than the box at first";
    combo.ShowDropDown(TRUE);
    EXPECT_EQ(combo.dropsSeen, 1);
    EXPECT_EQ(CommandCodes(25), std::vector<UINT>{CBN_DROPDOWN}) << "the parent hears it too";
    EXPECT_EQ(combo.GetDroppedWidth(), 240);
    EXPECT_GE(qobject_cast<QComboBox*>(combo.GetWidget())->view()->width(), 240);
    combo.ShowDropDown(FALSE);
    combo.SetDroppedWidth(50);
    EXPECT_EQ(combo.GetDroppedWidth(), 100) << "never narrower than the box";
}

TEST_F(ControlsTest, ListCtrlReportsSelectionAndClicksByNotify)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 70, 300, 250), &parent, 23));
    list.InsertColumn(0, L"Symbol", LVCFMT_LEFT, 80);
    list.InsertColumn(1, L"Price", LVCFMT_RIGHT, 80);
    for (const wchar_t* symbol : {L"XAUUSD", L"XAGUSD", L"USDX"}) {
        const int row = list.InsertItem(list.GetItemCount(), symbol);
        list.SetItemText(row, 1, L"1.0");
        list.SetItemData(row, static_cast<DWORD_PTR>(100 + row));
    }
    EXPECT_EQ(list.GetItemText(2, 0), L"USDX");

    // Unlike the combo's SetCurSel, a selection made by the program is reported here: the one call
    // gives exactly one WM_NOTIFY, with the control id in wParam.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(parent.Count(WM_NOTIFY), 1u);
    EXPECT_EQ(parent.Of(WM_NOTIFY)[0].wParam, 23u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    // Emitting the signal runs the click's slots without moving the selection, so the codes grow
    // by NM_CLICK and no second LVN_ITEMCHANGED.
    Q_EMIT tree->itemClicked(tree->topLevelItem(2), 1);
    EXPECT_EQ(parent.notifyCodes, (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
}

// Captures the NMITEMACTIVATE record while it is alive.
class ListOwner : public RecordingWnd
{
public:
    // The handler is bound to both the code and the id 31, which the test gives its list. NMHDR is
    // the first member of NMITEMACTIVATE, so the cast from the header reaches the whole record;
    // the row number is copied out because the record lasts just for the notification.
    ListOwner()
    {
        MapNotify(NM_DBLCLK, 31,
                  [this](NMHDR* header, LRESULT*) { row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem; });
    }
    int row = -1;
};

TEST(Controls, NotifyRoutesToTheMappedHandlerWithTheRecord)
{
    ListOwner owner;
    owner.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0);
    CListCtrl list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), &owner, 31);
    list.InsertColumn(0, L"A");
    list.InsertItem(0, L"first");
    list.InsertItem(1, L"second");
    auto* tree = qobject_cast<QTreeWidget*>(list.GetWidget());
    Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(1), 0);
    EXPECT_EQ(owner.row, 1);
}

TEST(Controls, MessageBoxesAreAnsweredByTheTestPresenter)
{
    std::vector<pxr9::gui::MessageBoxRequest> asked;
    const pxr9::gui::ScopedMessageBoxPresenter presenter([&](const pxr9::gui::MessageBoxRequest& request) {
        asked.push_back(request);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(nullptr, L"Close all positions?", L"PXR9", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, L"Close all positions?");
    // The mask keeps the button set and drops the icon bits: 0x24 for MB_YESNO with
    // MB_ICONQUESTION becomes 0x04.
    EXPECT_EQ(asked[0].type & MB_TYPEMASK, MB_YESNO);
}

TEST(Controls, ClipboardKeepsText)
{
    ASSERT_TRUE(pxr9::gui::SetClipboardText(L"a\tb\r\nc\td"));
    const std::optional<CString> text = pxr9::gui::GetClipboardText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, L"a\tb\r\nc\td");
}

// Updates its menu items when a pop-up opens and records the commands it gets.
class MenuOwner : public RecordingWnd
{
public:
    MenuOwner()
    {
        MapUpdateCommandUi(501, [](CCmdUI* state) { state->SetCheck(1); });
        MapUpdateCommandUi(502, [](CCmdUI* state) { state->Enable(FALSE); });
    }

protected:
    // Updates the pop-up just before it is shown, so the presenter already sees 501 checked and
    // 502 grayed.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL) override
    {
        pxr9::gui::UpdateMenuCommands(*pPopupMenu, *this, FALSE);
    }
};

TEST(Controls, PopupMenuIsUpdatedShownAndPostsTheChosenCommand)
{
    MenuOwner owner;
    owner.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 501, L"Crosshair");
    menu.AppendMenu(MF_SEPARATOR);
    CMenu periods;
    periods.CreatePopupMenu();
    periods.AppendMenu(MF_STRING, 502, L"M1");
    periods.AppendMenu(MF_STRING, 503, L"M5");
    // Detach gives the handle up, because a menu destroys the sub-menus it holds; with the handle
    // still in periods it would be destroyed twice. From here on the sub-menu is reached through
    // GetSubMenu(2).
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(periods.Detach()), L"Period");

    EXPECT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);
    EXPECT_EQ(menu.GetMenuItemID(2), 0xFFFFFFFFu);
    EXPECT_EQ(menu.GetMenuState(2, MF_BYPOSITION) >> 8, 2u) << "a sub-menu's state holds its item count";
    EXPECT_EQ(menu.GetSubMenu(2)->GetMenuItemID(1), 503u);

    UINT shownChecked = 0;
    UINT shownDisabled = 0;
    const pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        shownChecked = request.menu->GetMenuState(501, MF_BYCOMMAND);
        shownDisabled = request.menu->GetMenuState(502, MF_BYCOMMAND);
        return 503u;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
    EXPECT_TRUE(shownChecked & MF_CHECKED);
    EXPECT_TRUE(shownDisabled & MF_GRAYED);
    EXPECT_EQ(owner.Count(WM_INITMENUPOPUP), 2u) << "the menu and its sub-menu";
    EXPECT_EQ(owner.Count(WM_COMMAND), 0u) << "posted, not sent";
    MessagePump::ProcessPending();
    ASSERT_EQ(owner.Count(WM_COMMAND), 1u);
    EXPECT_EQ(LOWORD(owner.Of(WM_COMMAND)[0].wParam), 503);

    // With TPM_RETURNCMD the chosen id is the return value; without it, as above, the value just
    // tells success and the command goes to the owner's queue.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 503);
}

// A window that took the mouse on a press and opens its menu there loses the capture to the menu,
// and hears of it: after the menu the next click goes to the window under the pointer.
TEST(Controls, PopupMenuTakesTheMouseFromTheWindowThatHeldIt)
{
    RecordingWnd owner;
    owner.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr);
    owner.SetCapture();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 501, L"Crosshair");
    ASSERT_EQ(::GetCapture(), owner.GetSafeHwnd());

    // Starts as the owner's handle, so that a null afterwards proves both that the presenter ran
    // and that the capture was already gone.
    HWND heldWhileShown = owner.GetSafeHwnd();
    const pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest&) {
        heldWhileShown = ::GetCapture();
        // Answers with no item; TrackPopupMenu still returns TRUE, so success does not mean that
        // something was chosen.
        return 0u;
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner));
    EXPECT_EQ(heldWhileShown, nullptr) << "the window still held the mouse under its menu";
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(owner.Count(WM_CAPTURECHANGED), 1u);
}

TEST(Controls, BitmapsLoadPicturesAndRefuseDamagedFiles)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.png"));
    QImage picture(6, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    const QString damaged = folder.filePath(QStringLiteral("damaged.png"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins like a PNG file but departs from the signature after its first four bytes, so the
    // loader has to judge the content and not the file's extension.
    file.write("\x89PNG not really");
    file.close();

    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(CString(good.toStdWString())));
    EXPECT_EQ(bitmap.GetSize(), CSize(6, 4));
    CBitmap broken;
    EXPECT_FALSE(broken.LoadFromFile(CString(damaged.toStdWString())));
    EXPECT_EQ(broken.GetSafeHandle(), nullptr);
    EXPECT_FALSE(broken.LoadFromFile(CString(folder.filePath(QStringLiteral("missing.bmp")).toStdWString())));
}

} // namespace
