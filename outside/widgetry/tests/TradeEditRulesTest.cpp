// What the numeric trade edit lets a user type: numbers being written with at most its decimals,
// never above its maximum, a minus only where negatives are allowed.

#include "outside/widgetry/TradeEdit2.h"
#include "outside/widgetry/TradeEditRules.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::widgetry {
namespace {

struct TypedText
{
    const char* name;
    const wchar_t* text;
    int decimals;
    double minimum;
    double maximum;
    bool accepted;
};

const TypedText kCases[] = {
    {"EmptyText", L"", 2, 0, 100, true},
    {"LotsWithTwoDecimals", L"0.05", 2, 0, 100, true},
    {"ThirdDecimalRefused", L"0.055", 2, 0, 100, false},
    {"PointOnTheWay", L"1.", 2, 0, 100, true},
    {"SecondPointRefused", L"1.2.", 2, 0, 100, false},
    {"PointInAnIntegerEdit", L"3.", 0, 0, 30, false},
    {"SlippageAboveItsMaximum", L"31", 0, 0, 30, false},
    {"SlippageAtItsMaximum", L"30", 0, 0, 30, true},
    {"MinusWithoutNegatives", L"-1", 2, 0, 100, false},
    {"MinusWhereNegativesAreAllowed", L"-12", 0, -999999, 999999, true},
    {"LetterRefused", L"1e5", 2, 0, 1e12, false},
    {"NanRefused", L"nan", 2, 0, 1e12, false},
    {"BelowTheMinimumWhileTyping", L"0.0", 2, 0.01, 100, true},
};

class TradeEditRulesTable : public ::testing::TestWithParam<TypedText>
{};

TEST_P(TradeEditRulesTable, AcceptsOnlyNumbersWithinItsRules)
{
    const TypedText& typed = GetParam();
    EXPECT_EQ(typed.accepted, IsTradeEditTextAccepted(typed.text, typed.decimals, typed.minimum, typed.maximum));
}

INSTANTIATE_TEST_SUITE_P(TradeEditRules, TradeEditRulesTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace pxr9::widgetry

namespace {

// Keys typed into the edit pass only while the text stays within its rules.
TEST(TradeEdit2, TypedKeysKeepItsDecimalsAndMaximum)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
    CTradeEdit2 edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 30), &parent, 1338));
    edit.SetDecimals(2);
    edit.SetRange(0, 50);
    for (const wchar_t key : std::wstring(L"12.345x"))
        edit.SendMessage(WM_CHAR, key, 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"12.34"), text);
    edit.SetWindowText(L"");
    for (const wchar_t key : std::wstring(L"75"))
        edit.SendMessage(WM_CHAR, key, 1);
    edit.GetWindowText(text);
    EXPECT_EQ(CString(L"7"), text); // 75 lies above the maximum
}

} // namespace
