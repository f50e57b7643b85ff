/*
 * Compares the rise, fall and flat colours with the colour manager's own pair for every mix of two
 * themes, two brightness settings and two conventions. These settings live in shared singletons,
 * so a guard object restores them when the test ends.
 */
#include "quotes/logic/QuoteHelpers.h"

#include "quotes/logic/QuoteTheme.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"

#include <gtest/gtest.h>

namespace pxr9::quotes {
namespace {

// Puts the colour manager's theme, rise/fall pair and the user's convention back as they were.
class SharedColours
{
public:
    SharedColours() = default;
    // Not copyable, because each copy would write the settings back once more when destroyed.
    SharedColours(const SharedColours&) = delete;
    SharedColours& operator=(const SharedColours&) = delete;
    ~SharedColours()
    {
        m_colours.SetTheme(m_theme);
        m_colours.SetUpDownColors(true);
        m_habits.SetUpDownColorMode(m_mode);
    }

private:
    // Members are initialised in declaration order, so both references must stand before the saved
    // values read through them.
    CColorManager& m_colours = *CColorManager::GetInstance();
    CUserUsageHabit& m_habits = *CUserUsageHabit::GetInstance();
    int m_theme = m_colours.GetTheme();
    int m_mode = m_habits.GetUpDownColorMode();
};

TEST(QuoteHelpers, RiseAndFallColoursAreTheThemesPairInEveryThemeAndConvention)
{
    // Must be created before the first setter runs, as it saves the values found at that moment.
    const SharedColours restore;
    CColorManager& colours = *CColorManager::GetInstance();
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const bool bright : {true, false}) {
            for (const int mode : {0, 1}) {
                colours.SetTheme(theme);
                colours.SetUpDownColors(bright);
                CUserUsageHabit::GetInstance()->SetUpDownColorMode(mode);
                // Mode 0 means red falls; any other mode means red rises.
                const bool redRises = mode != 0;
                const COLORREF rise = colours.GetUpColor(redRises);
                const COLORREF fall = colours.GetDownColor(redRises);
                SCOPED_TRACE(::testing::Message() << "theme " << theme << " bright " << bright << " mode " << mode);
                EXPECT_EQ(GetRiseFallColor(0.0011), rise);
                EXPECT_EQ(GetRiseFallColor(-0.0011), fall);
                // The flat band includes its limit: 0.001 is still flat and 0.0011 already takes a
                // colour.
                EXPECT_EQ(GetRiseFallColor(0.001), CurrentQuoteTheme().flat);
                EXPECT_EQ(GetRiseFallColor(-0.001), CurrentQuoteTheme().flat);
                EXPECT_EQ(GetDirectionColor(static_cast<int>(PriceDirection::Rise)), rise);
                EXPECT_EQ(GetDirectionColor(static_cast<int>(PriceDirection::Fall)), fall);
                // A number that is neither rise nor fall gives 0, not the theme's flat colour.
                EXPECT_EQ(GetDirectionColor(0), 0u);
                EXPECT_EQ(GetDirectionColor(3), 0u);
            }
        }
    }
}

} // namespace
} // namespace pxr9::quotes
