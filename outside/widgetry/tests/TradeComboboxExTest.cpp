// The trade combo box: items keep their insertion order unless sorting is on, and a choice
// reaches the parent as WM_COMMAND notification 1 with the combo's id.

#include "outside/widgetry/TradeComboboxEx.h"

#include "platform/gui/ControlTypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Parent : public CWnd
{
public:
    std::vector<std::pair<UINT, UINT>> commands; // {id, notification}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // WM_COMMAND carries the control id in the low word of wParam and the notification in the
        // high word. The message is recorded and still passed on to the base class.
        if (message == WM_COMMAND)
            commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TradeComboboxExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(10, 10, 200, 38),
                                 &parent, 1119));
    }

    [[nodiscard]] std::vector<CString> Items() const
    {
        std::vector<CString> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }

    // Declared first and so destroyed last, after the combo that lives in it.
    Parent parent;
    CTradeComboboxEx combo;
};

TEST_F(TradeComboboxExTest, KeepsInsertionOrderUnlessSorting)
{
    combo.InsertString(-1, L"XAUUSD");
    combo.InsertString(-1, L"EURUSD");
    // Index 0 puts the text in front of the two appended ones.
    combo.InsertString(0, L"USDX");
    EXPECT_EQ((std::vector<CString>{L"USDX", L"XAUUSD", L"EURUSD"}), Items());
    combo.ResetContent();
    // Sorting acts only when a text is inserted and does not reorder what is there, so the list is
    // emptied first.
    combo.SetAutoSort(TRUE);
    for (const wchar_t* text : {L"XAUUSD", L"EURUSD", L"USDX"})
        combo.InsertString(-1, text);
    // XAUUSD is appended, EURUSD goes before it at 0, and USDX goes between them at 1.
    EXPECT_EQ((std::vector<CString>{L"EURUSD", L"USDX", L"XAUUSD"}), Items());
}

TEST_F(TradeComboboxExTest, SkinIsKeptAndAChoiceTellsTheParent)
{
    combo.SetSkin(CTradeComboboxEx::kTradeSkin);
    EXPECT_EQ(CTradeComboboxEx::kTradeSkin, combo.GetSkin());
    combo.AddString(L"XAUUSD");
    combo.AddString(L"EURUSD");
    // The second item is chosen so that the up key has somewhere to go. Setting the selection from
    // code sends no CBN_SELCHANGE; the notification has to come from the keys.
    combo.SetCurSel(1);
    EXPECT_EQ(1, combo.GetCurSel());
    // A user's choice in the list (the list's own selection-change path).
    combo.ShowDropDown(TRUE);
    combo.SendMessage(WM_KEYDOWN, 0x26 /* VK_UP */, 0);
    combo.SendMessage(WM_KEYDOWN, 0x0D /* VK_RETURN */, 0);
    combo.ShowDropDown(FALSE);
    bool told = false;
    // Opening and closing the list may send other notifications, so one match is enough.
    for (const auto& [id, code] : parent.commands)
        told = told || (id == 1119 && code == CBN_SELCHANGE);
    EXPECT_TRUE(told);
}

} // namespace
