/*
 * Checks how the two text messages are answered from a string: the length query counts the whole
 * text, and the copy cuts it to the buffer, ends it with a null and returns the characters copied
 * without that null.
 */
#include "platform/gui/WindowTextQuery.h"

#include "platform/gui/WindowTypes.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using pxr9::gui::detail::AnswerTextQuery;

LRESULT QueryInto(std::wstring_view text, std::size_t capacity, wchar_t* buffer)
{
    return AnswerTextQuery(text, WM_GETTEXT, static_cast<WPARAM>(capacity), reinterpret_cast<LPARAM>(buffer));
}

TEST(WindowTextQuery, LengthIsTheWholeText)
{
    EXPECT_EQ(AnswerTextQuery(L"EURUSD", WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(AnswerTextQuery(L"", WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST(WindowTextQuery, CopiesWhatTheBufferHoldsWithItsTerminatingNull)
{
    struct Case
    {
        std::size_t capacity;
        LRESULT copied;
        std::wstring expected;
    };
    // Capacity counts the null: 6 leaves room for five characters, "EURUS", and 1 for the null
    // alone.
    for (const Case& c : {Case{16, 6, L"EURUSD"}, Case{7, 6, L"EURUSD"}, Case{6, 5, L"EURUS"}, Case{1, 0, L""}}) {
        SCOPED_TRACE(c.capacity);
        // One element more than the largest capacity, 16, so that the guard at buffer[c.capacity]
        // exists in every row.
        std::array<wchar_t, 17> buffer;
        buffer.fill(L'#');
        EXPECT_EQ(QueryInto(L"EURUSD", c.capacity, buffer.data()), c.copied);
        EXPECT_EQ(std::wstring(buffer.data()), c.expected);
        EXPECT_EQ(buffer[c.capacity], L'#') << "nothing written past the buffer";
    }
}

TEST(WindowTextQuery, ANullOrEmptyBufferGetsNothing)
{
    std::array<wchar_t, 4> buffer{L'#', L'#', L'#', L'#'};
    EXPECT_EQ(QueryInto(L"EURUSD", 0, buffer.data()), 0);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(QueryInto(L"EURUSD", 4, nullptr), 0);
}

} // namespace
