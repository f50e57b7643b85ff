// The colour runs of the colourable edit: every sequence of overlapping colourings leaves each
// character the colour it was given last, whatever order the runs came in.

#include "platform/gui/RichEditCtrl.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(RichEditCtrl, EachCharacterKeepsTheColourItWasGivenLast)
{
    CWnd parent;
    parent.CreateEx(0, nullptr, L"rich edit", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0);
    CRichEditCtrl box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 31));
    box.SetWindowText(CString(L'x', 200));

    // The runs met so far against a plain list of one colour per character.
    constexpr int kLength = 200;
    std::vector<COLORREF> expected(kLength, kNoCharColor);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, kLength);
    box.BeginColouring();
    for (int step = 0; step < 2000; ++step) {
        int start = position(random);
        int end = position(random);
        if (start > end) {
            std::swap(start, end);
        }
        const COLORREF colour = RGB(step % 251, step % 13, step % 7);
        box.SetCharColor(start, end, colour);
        for (int index = start; index < end; ++index) {
            expected[static_cast<std::size_t>(index)] = colour;
        }
        if (step % 97 == 0) {
            for (int index = 0; index < kLength; ++index) {
                ASSERT_EQ(expected[static_cast<std::size_t>(index)], box.GetCharColor(index))
                    << "character " << index << " after step " << step;
            }
        }
    }
    box.EndColouring();
    for (int index = 0; index < kLength; ++index) {
        EXPECT_EQ(expected[static_cast<std::size_t>(index)], box.GetCharColor(index)) << "character " << index;
    }
    box.ClearCharColors();
    EXPECT_EQ(kNoCharColor, box.GetCharColor(0));
}

} // namespace
