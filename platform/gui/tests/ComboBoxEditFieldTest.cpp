/*
 * Checks the editable part of a combo box: selecting and replacing text, the notifications sent to
 * the owner, and the limit on visible rows. A recording owner window counts the WM_COMMAND
 * messages, while the results are read back through the combo box or its Qt widget. Each test
 * creates the combo box itself, because the style decides whether there is an edit field.
 */
#include "platform/gui/ComboBox.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/tests/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace {

class ComboBoxEditFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.CreateEx(0, nullptr, L"owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
    }

    [[nodiscard]] CString Text() const
    {
        CString text;
        combo.GetWindowText(text);
        return text;
    }

    pxr9::gui::test::RecordingWnd owner;
    CComboBox combo;
};

TEST_F(ComboBoxEditFieldTest, TypedCharactersReplaceTheSelectionAndTellTheOwner)
{
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 160), &owner, 7));
    struct Step
    {
        int selectionStart;
        int selectionEnd;
        UINT typed;
        const wchar_t* expected;
    };
    // The steps share one text, so each starts from the result before it and their order matters.
    // From "12.5", selecting 2 to the end covers ".5" and typing 7 gives "127"; later, erasing
    // positions 1 to 3 of "1270" removes "27" and leaves "10".
    const Step steps[] = {
        {2, -1, L'7', L"127"},  // from the third character to the end
        {-1, 0, L'0', L"1270"}, // no selection: typed at the caret, which is at the end
        {1, 3, VK_BACK, L"10"}, // the selection erased
        {0, -1, L'9', L"9"},    // everything replaced
        {0, 99, L'5', L"5"},    // an end past the text stops at the text's end
    };
    combo.SetWindowText(L"12.5");
    for (const Step& step : steps) {
        EXPECT_TRUE(combo.SetEditSel(step.selectionStart, step.selectionEnd));
        combo.TypeInEditField(step.typed);
        EXPECT_EQ(Text(), CString(step.expected)) << "typed " << step.typed;
    }
    // The count runs from the owner's creation, so this also shows that SetWindowText and
    // SetEditSel send no command of their own.
    EXPECT_EQ(owner.Count(WM_COMMAND), std::size(steps)); // one CBN_EDITCHANGE per character
}

TEST_F(ComboBoxEditFieldTest, APickOnlyListHasNoEditFieldToSelectOrTypeIn)
{
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 150, 160), &owner, 8));
    combo.AddString(L"XAUUSD");
    combo.SetCurSel(0);

    EXPECT_FALSE(combo.SetEditSel(0, -1));
    combo.TypeInEditField(L'X');
    EXPECT_EQ(Text(), CString(L"XAUUSD"));
}

TEST_F(ComboBoxEditFieldTest, TheDroppedListShowsTheAskedRowsBeforeItScrolls)
{
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 150, 160), &owner, 9));
    EXPECT_TRUE(combo.SetMinVisibleItems(4));
    EXPECT_EQ(qobject_cast<QComboBox*>(combo.GetWidget())->maxVisibleItems(), 4);
    // Zero rows is refused, and the limit of 4 set before stays in force.
    EXPECT_FALSE(combo.SetMinVisibleItems(0));
    EXPECT_EQ(qobject_cast<QComboBox*>(combo.GetWidget())->maxVisibleItems(), 4);
}

} // namespace
