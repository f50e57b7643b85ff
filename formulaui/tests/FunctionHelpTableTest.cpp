// The function help table: its records in table order under their category headers, the word
// the help tip looks up at a character of a formula, the record that word finds, and what the
// editor inserts for a chosen function.

#include "testsupport/CStringPrinter.h"

#include "formulaui/FunctionHelpTable.h"

#include <gtest/gtest.h>

namespace pxr9::formulaui {
namespace {

// Pins the position of the records, so a record put in or taken out in the middle moves the later
// headers and fails here.
TEST(FunctionHelpTable, HoldsTheCategoriesAndFunctionsInTableOrder)
{
    const FunctionHelpTable& table = FunctionHelpTable::Instance();
    // The indexes of the category headers, in rising order; the loop below relies on that order.
    const int headers[] = {0, 26, 36, 56, 69, 84, 89, 99, 115, 124, 200, 217, 226};
    int next = 0;
    for (int index = 0; index < FunctionHelpTable::kRecordCount; ++index) {
        // next is the place in headers of the header expected next: after index 0 it waits for 26,
        // then for 36. The size check comes first, so that nothing is read past the list once 226
        // has been met.
        const bool header = next < static_cast<int>(std::size(headers)) && headers[next] == index;
        next += header ? 1 : 0;
        EXPECT_EQ(table.At(index).header, header) << index;
        EXPECT_FALSE(table.At(index).title.IsEmpty()) << index;
        EXPECT_EQ(table.At(index).help.IsEmpty(), header || index == 96) << index << " (VALUEAVERAGE has no help)";
    }
    // Find gives 0 only if the title starts with the text, so a hit further on does not count.
    EXPECT_EQ(table.At(32).title.Find(L"TIME---"), 0);
    EXPECT_EQ(table.At(209).title.Find(L"LINETHICKX---"), 0);
    EXPECT_EQ(table.At(175).title.Find(L"FINANCE(14)---"), 0) << "14 and 15 come before 13";
    EXPECT_EQ(table.At(177).title.Find(L"FINANCE(13)---"), 0);
}

// Goes the way of the tip: HelpWordAt takes the word at a character index, FindFunction turns it
// into a record index or -1. Case does not matter, the whole name counts (MAX is not taken for
// MA), and for ASKPRICE and DYNAINFO the number in brackets selects the record, blanks around it
// ignored.
TEST(FunctionHelpTable, TheTipFindsTheFunctionUnderTheMouse)
{
    struct Case
    {
        const wchar_t* text;
        // Counted from 0. The formula with MA has 14 characters, so 14 is just past its end and -1
        // just before its start; both find nothing.
        int index;
        const wchar_t* found; // start of the record's title; empty: none
    };
    const Case cases[] = {
        {L"X:MA(CLOSE,5);", 3, L"MA(X,N)---"},
        {L"X:ma(close,5);", 2, L"MA(X,N)---"},
        {L"X:MAX(CLOSE,5);", 3, L"MAX(X,N)---"},
        {L"X:ASKPRICE( 2 );", 4, L"ASKPRICE(2)---"},
        {L"X:DYNAINFO(7);", 5, L"DYNAINFO(7)---"},
        {L"X:CLOSE;", 4, L"CLOSE---"},
        {L"X:FOO(1);", 3, L""},
        {L"X:MA(CLOSE,5);", 14, L""},
        {L"X:MA(CLOSE,5);", -1, L""},
        {L"X:DEPLOYSUM(VOL,5);", 4, L""}, // listed nowhere
    };
    const FunctionHelpTable& table = FunctionHelpTable::Instance();
    for (const Case& c : cases) {
        const int record = table.FindFunction(HelpWordAt(c.text, c.index));
        const CString expected(c.found);
        if (expected.IsEmpty()) {
            EXPECT_EQ(record, -1) << CString(c.text).ToUtf8() << " at " << c.index;
        } else {
            // Must stop the test on failure, because the next line uses the record as an index
            // into the table.
            ASSERT_GE(record, 0) << CString(c.text).ToUtf8() << " at " << c.index;
            EXPECT_EQ(table.At(record).title.Find(expected), 0) << CString(c.text).ToUtf8() << " at " << c.index;
        }
    }
    EXPECT_EQ(FunctionTipText(L"MA(X,N)---简单移动平均"), CString(L"MA(X,N)\n简单移动平均\n"));
}

// Usually the part of the title before "---" is inserted. LINETHICKX and PARTLINE have forms of
// their own, and a title without "---", such as a category header, inserts nothing.
TEST(FunctionHelpTable, InsertsTheCallFormOfTheChosenTitle)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"MA(X,N)---简单移动平均", L"MA(X,N)"},
        {L"LINETHICKX---线宽", L",LINETHICK2"},
        {L"PARTLINE---条件画线", L"PARTLINE(PRICE,COND1,COLOR1,COND2,COLOR2...)"},
        {L"RGB---指定颜色", L"RGB(r , g, b)"},
        {L"引用函数", L""},
    };
    for (const auto& [title, inserted] : cases) {
        EXPECT_EQ(FunctionInsertText(title), CString(inserted)) << CString(title).ToUtf8();
    }
}

} // namespace
} // namespace pxr9::formulaui
