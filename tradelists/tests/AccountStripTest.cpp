// The account strip's figures: what each value reads, "---" for every figure that is not known
// (before the account's record, while disconnected, not a number, after an account switch), and
// the margin warning that sounds once per shortfall.

#include "tradelists/AccountStrip.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>

namespace pxr9::tradelists {
namespace {

// A connected account whose record belongs to the login, the state in which figures are shown.
// Tests start from it and change the one field they are about; fields not set here keep their
// defaults. A warning of 0 means that no level is set.
AccountFigures Figures(double balance, double floating, double margin, double warning = 0)
{
    AccountFigures figures;
    figures.connected = true;
    figures.accountId = 80001;
    figures.loginAccountId = 80001;
    figures.loginText = L"80001";
    figures.currency = L"USD";
    figures.balance = balance;
    figures.floatingProfit = floating;
    figures.margin = margin;
    figures.warningLevel = warning;
    return figures;
}

TEST(AccountStrip, ShowsTheAccountsFigures)
{
    AccountStrip strip;
    // Equity is 1000 - 50 = 950, free margin 950 - 200 = 750, and the margin level 950 / 200 =
    // 475%.
    strip.Update(Figures(1000, -50, 200, 100));
    EXPECT_EQ(L"80001(USD)", strip.Value(AccountValue::Account));
    EXPECT_EQ(L"1000.00", strip.Value(AccountValue::Balance));
    EXPECT_EQ(L"950.00", strip.Value(AccountValue::Equity));
    EXPECT_EQ(L"100.00", strip.Value(AccountValue::WarningLevel));
    EXPECT_EQ(L"200.00", strip.Value(AccountValue::Margin));
    EXPECT_EQ(L"750.00", strip.Value(AccountValue::FreeMargin));
    EXPECT_EQ(L"-50.00", strip.Value(AccountValue::FloatingProfit));
    EXPECT_EQ(L"475.00%", strip.Value(AccountValue::MarginLevel));
    EXPECT_LT(strip.FloatingSign(), 0);
}

TEST(AccountStrip, NoMarginShowsZeroAndNoLevel)
{
    AccountStrip strip;
    // A margin of 0 is a known figure and reads as an amount, but equity cannot be divided by it,
    // so the level has no value.
    strip.Update(Figures(1000, 0, 0));
    EXPECT_EQ(L"0.00", strip.Value(AccountValue::Margin));
    EXPECT_EQ(L"---", strip.Value(AccountValue::MarginLevel));
    EXPECT_EQ(L"---", strip.Value(AccountValue::WarningLevel)) << "no warning level set";
}

TEST(AccountStrip, UnknownFiguresReadDashes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AccountFigures noRecord = Figures(1000, 0, 0);
    noRecord.accountId = 0;
    AccountFigures otherAccount = Figures(1000, 0, 0);
    otherAccount.accountId = 80002; // the record of another account than the one logged in
    // Only the balance is not a number, yet the margin and the other figures are expected as
    // dashes too.
    AccountFigures notANumber = Figures(nan, 0, 0);
    AccountFigures disconnected = Figures(1000, 0, 0);
    disconnected.connected = false;
    const struct
    {
        const char* name;
        AccountFigures figures;
    } cases[] = {
        {"before the account record", noRecord},
        {"a record of another account", otherAccount},
        {"a figure that is not a number", notANumber},
        {"while disconnected", disconnected},
    };
    for (const auto& c : cases) {
        // A new strip for each case, so nothing shown by the case before can help or hide a
        // failure.
        AccountStrip strip;
        strip.Update(c.figures);
        // Index 0 is the account itself, which can be named from the login without a valid record;
        // the loop therefore starts at 1.
        for (int value = 1; value < kAccountValueCount; ++value)
            EXPECT_EQ(L"---", strip.Values()[static_cast<std::size_t>(value)]) << c.name << " value " << value;
    }
}

TEST(AccountStrip, AfterASwitchNoFigureOfThePreviousAccountStays)
{
    AccountStrip strip;
    strip.Update(Figures(1000, 25, 10));
    ASSERT_EQ(L"1000.00", strip.Value(AccountValue::Balance));
    // The new login is known before its account record arrives.
    AccountFigures switching = Figures(1000, 25, 10);
    // Only the login moves on; accountId stays 80001, and this mismatch makes the old record's
    // figures unknown.
    switching.loginAccountId = 80002;
    switching.loginText = L"80002";
    strip.Update(switching);
    EXPECT_EQ(L"80002(USD)", strip.Value(AccountValue::Account));
    EXPECT_EQ(L"80002", strip.AccountName());
    EXPECT_EQ(L"---", strip.Currency());
    EXPECT_EQ(FigureTone::Neutral, strip.FloatingTone()) << "no tone of the previous account's profit";
    for (int value = 1; value < kAccountValueCount; ++value)
        EXPECT_EQ(L"---", strip.Values()[static_cast<std::size_t>(value)]) << value;
    // Unlike the switch, Reset clears the account text too, so this loop runs over the whole
    // array.
    strip.Reset();
    for (const CString& value : strip.Values())
        EXPECT_EQ(L"---", value);
}

TEST(AccountStrip, TheMarginWarningSoundsOncePerShortfall)
{
    // One strip goes through the steps in order, since each result depends on whether the step
    // before was short. The floating profit is 0, so the balance passed in is the equity.
    AccountStrip strip;
    const struct
    {
        double equity;
        bool sounds;
    } steps[] = {
        {950, true},  // at or below the level of 960: the warning
        {955, false}, // still short: silent
        {960, false}, // equal counts as short
        {970, false}, // above: re-armed
        {950, true},  // short again
    };
    for (const auto& step : steps)
        EXPECT_EQ(step.sounds, strip.Update(Figures(step.equity, 0, 100, 960))) << step.equity;
}

TEST(AccountStrip, AnEmptyAccountWarnsOnceAndANewAccountIsWarnedAnew)
{
    AccountStrip strip;
    // Equity 0 against a level of 0 counts as reaching it, so the first update returns true
    // although no warning level is set.
    EXPECT_TRUE(strip.Update(Figures(0, 0, 0, 0)));
    EXPECT_FALSE(strip.Update(Figures(0, 0, 0, 0)));
    AccountFigures other = Figures(0, 0, 0, 0);
    // Both numbers change together; changing one alone would make the record that of another
    // account and its figures unknown.
    other.accountId = other.loginAccountId = 80002;
    EXPECT_TRUE(strip.Update(other)) << "the shortfall of another account is its own";
}

// The tone of the warning level is decided by marginCallLevel, not by warningLevel, which stays 0
// here. With a profit of -50 the equity is 950: a margin call level of 950 is reached, one of
// 949.99 is not.
TEST(AccountStrip, TheTonesFollowTheProfitAndTheMarginCallLevel)
{
    const struct
    {
        double floating;
        double marginCall;
        FigureTone floatingTone;
        FigureTone levelTone;
    } cases[] = {
        {50, 0, FigureTone::Rise, FigureTone::Neutral},         {-50, 0, FigureTone::Fall, FigureTone::Neutral},
        {0.00001, 0, FigureTone::Neutral, FigureTone::Neutral}, // nothing at four decimals
        {-50, 950, FigureTone::Fall, FigureTone::Fall},         // equity 950 reached the level
        {-50, 949.99, FigureTone::Fall, FigureTone::Neutral},
    };
    for (const auto& c : cases) {
        AccountStrip strip;
        AccountFigures figures = Figures(1000, c.floating, 10);
        figures.marginCallLevel = c.marginCall;
        strip.Update(figures);
        EXPECT_EQ(c.floatingTone, strip.FloatingTone()) << c.floating;
        EXPECT_EQ(c.levelTone, strip.WarningLevelTone()) << c.marginCall;
        EXPECT_EQ(L"USD", strip.Currency());
        EXPECT_EQ(L"80001", strip.AccountName());
        // The same strip is updated again, so a tone set by the connected figures must be taken
        // back. The case with level 950 is the one that proves it.
        figures.connected = false;
        strip.Update(figures);
        EXPECT_EQ(FigureTone::Neutral, strip.WarningLevelTone()) << "no tone on an unknown figure";
        EXPECT_EQ(L"---", strip.Currency());
    }
}

// The other tests leave loginNumber unset and see the login text; the number is used only when
// that text is empty.
TEST(AccountStrip, AnEmptyLoginTextShowsTheNumber)
{
    AccountStrip strip;
    AccountFigures figures = Figures(10, 0, 0);
    figures.loginText.Empty();
    figures.loginNumber = 80001;
    strip.Update(figures);
    EXPECT_EQ(L"80001(USD)", strip.Value(AccountValue::Account));
}

} // namespace
} // namespace pxr9::tradelists
