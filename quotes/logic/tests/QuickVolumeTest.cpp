/*
 * Checks the preset volume texts offered to the user and the reading of a typed volume.
 */
#include "quotes/logic/QuickVolume.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

TEST(QuickVolume, PresetVolumesAreOfferedWithTwoDecimalsInOrder)
{
    EXPECT_EQ(PresetVolumeOptions({1, 0.5, 0.01, 10}), (std::vector<CString>{L"1.00", L"0.50", L"0.01", L"10.00"}));
    EXPECT_TRUE(PresetVolumeOptions({}).empty());
}

TEST(QuickVolume, OnlyAFiniteVolumeAboveZeroAtFourDecimalsIsTaken)
{
    struct Case
    {
        const wchar_t* text;
        std::optional<double> volume;
    };
    // 0.00004 is refused because it becomes 0.0000 at four decimals, while 0.0001 is the smallest
    // step that still counts. 1e400 is beyond the range of a double.
    for (const Case& row :
         {Case{L"0.50", 0.5}, Case{L"2", 2.0}, Case{L"0.0001", 0.0001}, Case{L"0.00004", {}}, Case{L"0", {}},
          Case{L"-1", {}}, Case{L"", {}}, Case{L"lots", {}}, Case{L"inf", {}}, Case{L"nan", {}}, Case{L"1e400", {}}}) {
        EXPECT_EQ(ReadQuickVolume(row.text), row.volume) << CString(row.text).ToUtf8();
    }
}

} // namespace
} // namespace pxr9::quotes
