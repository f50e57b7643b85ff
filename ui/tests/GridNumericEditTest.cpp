/*
 * Checks the number rules of the grid editors as plain functions, without opening a window.
 * IsEditCharAccepted judges a single key, and CheckNumericChange then judges the whole text,
 * answering with a text to show, a new last text, a proposal for the owner or a wish to select
 * everything. The Editor struct joins the two in the order typing would, so a test can enter keys
 * and read both the shown text and the one to fall back to.
 */
#include "ui/NumericEditRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using pxr9::ui::EditInputRules;
using pxr9::ui::NumericChange;

EditInputRules TwoDecimals()
{
    EditInputRules rules;
    rules.numeric = true;
    rules.decimalPoint = true;
    rules.decimals = 2;
    return rules;
}

// What an editor shows and falls back to after the changes, with an owner that accepts all.
struct Editor
{
    explicit Editor(const EditInputRules& editRules) : rules(editRules) {}

    EditInputRules rules;
    CString shown;
    CString last;
    bool selectedAll = false;

    void Change(const CString& text)
    {
        shown = text;
        // The text is put on show first and judged afterwards, with the last text passed along as
        // the one to return to. If the answer has no display text, the new text simply stays.
        const NumericChange change = pxr9::ui::CheckNumericChange(rules, text, last);
        if (change.lastText) {
            last = *change.lastText;
        }
        if (change.display) {
            shown = *change.display;
        }
        selectedAll = change.selectAll;
        // Stored at once, since this owner agrees to everything. With a real owner this step
        // depends on its answer.
        if (change.proposed) {
            last = *change.proposed;
        }
    }
    // Typing a character at the end of what is shown.
    void Type(wchar_t ch)
    {
        // A key the filter refuses never becomes a change, so shown, last and selectedAll all stay
        // as they were.
        if (pxr9::ui::IsEditCharAccepted(rules, ch)) {
            Change(shown + ch);
        }
    }
    void TypeAll(const wchar_t* keys)
    {
        for (const wchar_t* key = keys; *key != L'\0'; ++key) {
            Type(*key);
        }
    }
};

// The filter sees one character and not the text, so it cannot count decimals. With zero decimals
// it stops the point itself; with decimalPoint off it lets the point through, and the check of the
// whole text has to refuse it.
TEST(GridNumericEdit, KeystrokeFilterFollowsTheRules)
{
    struct Case
    {
        const char* name;
        EditInputRules rules;
        wchar_t ch;
        bool accepted;
    };
    EditInputRules alnum;
    alnum.alphanumeric = true;
    EditInputRules alnumDigits = alnum;
    alnumDigits.digitsStyle = true;
    EditInputRules digits;
    digits.digitsStyle = true;
    digits.numeric = true;
    EditInputRules free;
    EditInputRules wholeNumbers = TwoDecimals();
    wholeNumbers.decimals = 0;
    EditInputRules noPoint = TwoDecimals();
    noPoint.decimalPoint = false;
    const Case cases[] = {
        {"alphanumeric letter", alnum, L'q', true},
        {"alphanumeric minus", alnum, L'-', false},
        {"alphanumeric with ES_NUMBER leaves it to the control", alnumDigits, L'-', true},
        {"ES_NUMBER digit", digits, L'7', true},
        {"ES_NUMBER point", digits, L'.', false},
        {"ES_NUMBER backspace", digits, 8, true},
        {"not numeric takes anything", free, L'x', true},
        {"numeric backspace", TwoDecimals(), 8, true},
        {"numeric letter", TwoDecimals(), L'x', false},
        {"numeric point", TwoDecimals(), L'.', true},
        {"point allowed but no decimals", wholeNumbers, L'.', false},
        {"point not allowed still passes the filter", noPoint, L'.', true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pxr9::ui::IsEditCharAccepted(c.rules, c.ch), c.accepted) << c.name;
    }
}

// Each key passes the filter, so it is the text check that turns 12.345 back into 12.34.
TEST(GridNumericEdit, TypingKeepsAtMostTheAllowedDecimals)
{
    Editor editor{TwoDecimals()};
    editor.TypeAll(L"12.345");
    EXPECT_EQ(editor.shown, L"12.34");
    EXPECT_EQ(editor.last, L"12.34");
}

TEST(GridNumericEdit, LeadingPointAndLeadingZeroAreRewritten)
{
    Editor point{TwoDecimals()};
    point.Type(L'.');
    EXPECT_EQ(point.shown, L"0.");
    EXPECT_EQ(point.last, L"0.");

    Editor zero{TwoDecimals()};
    // The 0 is accepted alone; with the 5 after it the text 05 is rewritten to 5, and that becomes
    // the last text as well.
    zero.TypeAll(L"05");
    EXPECT_EQ(zero.shown, L"5");
    EXPECT_EQ(zero.last, L"5");

    Editor doubleZero{TwoDecimals()};
    doubleZero.TypeAll(L"00");
    EXPECT_EQ(doubleZero.shown, L"0") << "a text beginning with 00 falls back";
}

TEST(GridNumericEdit, PointIsRefusedWhenNotAllowed)
{
    EditInputRules rules = TwoDecimals();
    rules.decimalPoint = false;
    Editor editor{rules};
    editor.TypeAll(L"12.");
    EXPECT_EQ(editor.shown, L"12");
    EXPECT_EQ(editor.last, L"12");
}

// 5 and 50 are in range, but 500 exceeds 100 and becomes the minimum 1, not the maximum. The
// replacement is selected, so that the next key typed writes over it.
TEST(GridNumericEdit, ClampReplacesOutOfRangeAndEmptyTextsByTheMinimum)
{
    EditInputRules rules;
    rules.numeric = true;
    rules.clamp = true;
    rules.maximum = 100;
    rules.minimum = 1;
    Editor editor{rules};
    editor.TypeAll(L"500");
    EXPECT_EQ(editor.shown, L"1");
    EXPECT_TRUE(editor.selectedAll);

    editor.Change(CString());
    EXPECT_EQ(editor.shown, L"1") << "deleting everything shows the minimum too";
}

TEST(GridNumericEdit, BelowTheMinimumWithoutClampEmptiesTheEditor)
{
    EditInputRules rules = TwoDecimals();
    rules.minimum = 1;
    Editor editor{rules};
    // Entered as one change, because typing it key by key would have the 0 judged first, which is
    // itself below the minimum.
    editor.Change(L"0.5");
    EXPECT_EQ(editor.shown, L"");
    EXPECT_EQ(editor.last, L"0.5") << "the refused text still becomes the last text";
}

// Calls the check directly, since Editor accepts each proposal. The result only proposes 7.5 and
// names no new last text, so a caller whose owner refuses still has its 7.
TEST(GridNumericEdit, OwnerVetoKeepsThePreviousLastText)
{
    const NumericChange change = pxr9::ui::CheckNumericChange(TwoDecimals(), L"7.5", L"7");
    ASSERT_TRUE(change.proposed.has_value());
    EXPECT_EQ(*change.proposed, L"7.5");
    EXPECT_FALSE(change.lastText.has_value()) << "only an accepted proposal becomes the last text";
}

} // namespace
