// The trade settings: a first login without a settings file saves the defaults (one lot, never
// 0); the window stores and saves only on OK, asks for the statement of risk only for a newly
// chosen fast way of trading, refuses empty fixed lots, hands the lot choice to every product, and
// its pages read in both themes.

#include "orders/DlgTradeSetting.h"
#include "orders/TradeSettingRules.h"

#include "orders/tests/OrderEntryTestSupport.h"

#include "testsupport/ModalDriver.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/TradeData.h"
#include "trading/session/DlgTradeMZSM.h"
#include "ui/LangPublic.h"
#include "testsupport/AnsweredMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace pxr9::orders::testing {
namespace {

using pxr9::testing::ModalDriver;

// Doubles as the name of the folder the settings are saved in, so it has to agree with the path in
// SettingsFile().
constexpr const wchar_t* kAccount = L"80001";
// Stands in the table of cases for "press neither close radio"; the loop compares with it before
// it calls Choose, so 0 is not passed on as a control id.
constexpr UINT kNoCloseChoice = 0;

// The path repeats the account as a literal. If only kAccount changed, Saved() would look into a
// folder the store no longer writes to.
CString SettingsFile()
{
    return GetAppDir() + L"UserData/80001/TradeSetting.ini";
}

// Reads the file itself and not CTradeData, so a check on it shows that a value was saved and not
// merely kept in memory. Values come back as text: a mode as "0", lots with two decimals as
// "1.00".
CString Saved(const wchar_t* section, const wchar_t* key)
{
    return core::ReadProfileString(SettingsFile(), section, key);
}

// Puts a product into the shared trade data and returns the same object, which lets a test read
// quickTradeLots after OK without asking the store again.
TradeProductPtr AddProduct(const std::string& name, double lastLots, std::vector<double> presets)
{
    auto product = std::make_shared<TradeProduct>();
    product->name = name;
    product->source = name;
    product->displayName = CString(name.c_str());
    product->symbol = std::make_shared<PXR9_DATA_SYMBOL>();
    // Each char is widened on its own, which gives the right text for plain ASCII names such as
    // XAUUSD only.
    product->symbol->name.Set(std::wstring(name.begin(), name.end()));
    product->symbol->tradestate = 1;
    product->symbol->volumes.Set(std::move(presets));
    // The lots a product goes back to under the "last trade" choice: a product added with 0.3 has
    // quickTradeLots 0.3 after that choice is confirmed.
    product->defaultLots = lastLots;
    CTradeData::GetInstance()->AddProduct(product);
    return product;
}

// The window is new for each test, while the login and the trade data are shared by the whole
// process. A test that depends on certain settings therefore puts them in place itself before it
// opens the window.
class TradeSettingWindow : public OrderEntrySandbox
{
protected:
    void SetUp() override { foundation::CurrentLogin().m_strUserName = kAccount; }
    void TearDown() override
    {
        // A test that stopped before the window was created has no handle to destroy. The window
        // goes while the account is still logged in; the name is cleared after it.
        if (window.GetSafeHwnd() != nullptr)
            window.DestroyWindow();
        foundation::CurrentLogin().m_strUserName.Empty();
    }

    // Brings memory and file to the same state, so a later check that nothing was saved has a
    // known old value to compare with.
    void Store(const TradeSettings& settings)
    {
        CTradeData::GetInstance()->m_tradeSettings = settings;
        // Takes no argument and writes what the store holds, so the assignment has to come first.
        CTradeData::GetInstance()->SaveTradeSetting();
    }
    // Creates the window on the first call and shows the same one again on later calls, which is
    // how the tests see what a reopened window displays after OK or Cancel.
    void Open()
    {
        if (window.GetSafeHwnd() == nullptr) {
            // A failure here leaves Open() only; the calling test runs on.
            ASSERT_TRUE(window.CreateHidden(nullptr));
        }
        window.ShowCentred();
    }
    // Presses OK, answering the statement of risk if it shows; whether it showed.
    bool Confirm(int answer)
    {
        bool shown = false;
        // Set up before OK is sent, because the statement runs modally inside that SendMessage and
        // the test gets no turn until it is closed. The step returns false as long as no statement
        // is found, and then shown stays false.
        ModalDriver driver({[&] {
            CDlgTradeMZSM* statement = ModalDriver::Find<CDlgTradeMZSM>();
            if (statement == nullptr)
                return false;
            shown = true;
            // The same command a dialog button sends: IDOK agrees to the statement, IDCANCEL
            // declines it.
            statement->SendMessage(WM_COMMAND, static_cast<WPARAM>(answer), 0);
            return true;
        }});
        // Returns only when the OK handling is over, statement included, so shown is final on the
        // next line.
        window.SendMessage(CDlgTradeSetting::WM_SETTING_OK, CDlgTradeSetting::kOkId, 0);
        return shown;
    }

    CDlgTradeSetting window;
};

// The values left in memory differ from the defaults in both modes, the lot choice and both lots,
// so any of them surviving the load would show in the file: trade mode 2 instead of 0, or zero
// lots instead of 1.00.
TEST_F(TradeSettingWindow, AFirstLoginWithoutTheFileSavesTheDefaultsWithOneLotNeverZero)
{
    CTradeData& store = *CTradeData::GetInstance();
    store.m_tradeSettings = TradeSettings{2, 1, true, 0, 0}; // what a previous account left
    // False tells that there was no file to read; the defaults are stored and saved all the same.
    EXPECT_FALSE(store.LoadTradeSettingOrDefaults());
    EXPECT_EQ(CString(L"0"), Saved(L"TradeSet", L"TradeMode"));
    EXPECT_EQ(CString(L"0"), Saved(L"TradeSet", L"CloseMode"));
    EXPECT_EQ(CString(L"0"), Saved(L"VOLSet", L"IsConstVol"));
    EXPECT_EQ(CString(L"1.00"), Saved(L"VOLSet", L"ConstVol"));
    EXPECT_EQ(CString(L"1.00"), Saved(L"VOLSet", L"LastVol"));
    EXPECT_DOUBLE_EQ(1.0, store.m_tradeSettings.constVolume);
    EXPECT_DOUBLE_EQ(1.0, store.m_tradeSettings.lastVolume);
    // The next login reads what was saved.
    store.m_tradeSettings = TradeSettings{};
    // True this time, since the call above wrote the file.
    EXPECT_TRUE(store.LoadTradeSettingOrDefaults());
    EXPECT_DOUBLE_EQ(1.0, store.m_tradeSettings.constVolume);
    // The window shows the stored settings.
    Open();
    // Trade mode 0 is radio 4053, close mode 0 is radio 891, and lots that are not fixed select
    // the last-lots choice.
    EXPECT_TRUE(window.Page1().IsChecked(4053));
    EXPECT_TRUE(window.Page1().IsChecked(891));
    EXPECT_TRUE(window.Page2().IsChecked(CDlgTradeSetting2::kLastLotsId));
}

// The statement is due when a mode other than 0 is chosen that differs from the stored one. Trade
// mode 1 to 2 asks although both are fast, 2 to 0 does not, and 1 kept at 1 does not; the close
// mode follows the same rule, so 2 to 1 asks and 2 to 0 does not.
TEST_F(TradeSettingWindow, OnlyANewlyChosenFastWayOfTradingAsksForTheStatementOfRisk)
{
    // closeChoice kNoCloseChoice: the trader chooses no close radio.
    struct Case
    {
        const char* name;
        // Trade mode, close mode, whether the lots are fixed, the fixed lots and the last lots, in
        // this order.
        TradeSettings stored;
        UINT tradeChoice;
        UINT closeChoice;
        bool asks;
    };
    const Case cases[] = {
        {"one-click mode kept", {1, 0, false, 1, 1}, 4054, 891, false},
        {"standard to double-click", {0, 0, false, 1, 1}, 4055, 891, true},
        {"one-click to double-click", {1, 0, false, 1, 1}, 4055, 891, true},
        {"back to standard", {2, 1, false, 1, 1}, 4053, 891, false},
        {"quick close kept", {0, 1, false, 1, 1}, 4053, 892, false},
        {"quick close chosen", {0, 0, false, 1, 1}, 4053, 892, true},
        {"double-click close kept", {0, 2, false, 1, 1}, 4053, kNoCloseChoice, false},
        {"double-click close kept, one-click mode chosen", {0, 2, false, 1, 1}, 4054, kNoCloseChoice, true},
        {"double-click to click close", {0, 2, false, 1, 1}, 4053, 892, true},
        {"double-click close to the window", {0, 2, false, 1, 1}, 4053, 891, false},
    };
    // One window serves all the cases, and Store() changes the settings without telling it. Open()
    // has to show the new ones: the case with stored close mode 2 and no close choice would
    // otherwise save what the case before it had chosen.
    for (const Case& c : cases) {
        Store(c.stored);
        Open();
        window.Page1().Choose(c.tradeChoice);
        if (c.closeChoice != kNoCloseChoice)
            window.Page1().Choose(c.closeChoice);
        // The mode behind the radio: 4054 gives 1, 4055 gives 2, and 4053, the only other choice
        // in the table, gives 0.
        const int chosenMode = c.tradeChoice == 4054 ? 1 : c.tradeChoice == 4055 ? 2 : 0;
        if (c.asks) {
            // Declined: nothing stored, the window stays open with the choice.
            EXPECT_TRUE(Confirm(IDCANCEL)) << c.name;
            EXPECT_TRUE(window.IsWindowVisible()) << c.name;
            EXPECT_EQ(c.stored.tradeMode, CTradeData::GetInstance()->m_tradeSettings.tradeMode) << c.name;
            EXPECT_EQ(CString(std::to_wstring(c.stored.tradeMode).c_str()), Saved(L"TradeSet", L"TradeMode"));
            // The choice has to survive the refusal, because the second OK below is pressed
            // without choosing again.
            EXPECT_TRUE(window.Page1().IsChecked(c.tradeChoice)) << c.name;
        }
        // For a case that asks, this is the second OK: declining once must not count as having
        // agreed, so the statement shows again. For the others it is the first, and no statement
        // may show.
        EXPECT_EQ(c.asks, Confirm(IDOK)) << c.name;
        EXPECT_FALSE(window.IsWindowVisible()) << c.name;
        EXPECT_EQ(chosenMode, CTradeData::GetInstance()->m_tradeSettings.tradeMode) << c.name;
        EXPECT_EQ(CString(std::to_wstring(chosenMode).c_str()), Saved(L"TradeSet", L"TradeMode")) << c.name;
        // Without a close choice the stored mode must come through unchanged: stored 2 stays 2,
        // while 892 gives 1 and 891 gives 0.
        const int closeMode = c.closeChoice == 892 ? 1 : c.closeChoice == 891 ? 0 : c.stored.closeMode;
        EXPECT_EQ(CString(std::to_wstring(closeMode).c_str()), Saved(L"TradeSet", L"CloseMode")) << c.name;
    }
}

// The positions panel's double-click close (mode 2) has no radio on page 1: the page checks
// neither close radio, and an OK that changes only the lots keeps the mode without the statement
// of risk; Cancel after a close choice shows it so again; choosing the close window then stores 0.
TEST_F(TradeSettingWindow, TheDoubleClickCloseChecksNoCloseRadioAndStaysUntilTheTraderChoosesOne)
{
    Store(TradeSettings{0, 2, false, 1, 1});
    AddProduct("XAUUSD", 0.3, {0.01, 0.1, 0.5, 1.0});
    Open();
    EXPECT_FALSE(window.Page1().IsChecked(891));
    EXPECT_FALSE(window.Page1().IsChecked(892));
    window.ShowPage(2);
    window.Page2().Choose(CDlgTradeSetting2::kFixedLotsId);
    window.Page2().SetValues({true, 0.5});
    // Trade mode 0 and close mode 2 are both as stored; only the lots differ, and they need no
    // agreement.
    EXPECT_FALSE(Confirm(IDOK)) << "nothing new to agree to";
    EXPECT_EQ(2, CTradeData::GetInstance()->m_tradeSettings.closeMode);
    EXPECT_EQ(CString(L"2"), Saved(L"TradeSet", L"CloseMode"));
    EXPECT_EQ(CString(L"0.50"), Saved(L"VOLSet", L"ConstVol"));

    Open();
    window.Page1().Choose(892);
    // Drops the choice of 892 made just above. If it lingered, the reopened page would show that
    // radio checked.
    window.SendMessage(CDlgTradeSetting::WM_SETTING_CANCEL, CDlgTradeSetting::kCancelId, 0);
    Open();
    EXPECT_FALSE(window.Page1().IsChecked(891)) << "shown again after the OK and a cancel";
    EXPECT_FALSE(window.Page1().IsChecked(892));

    window.Page1().Choose(891);
    EXPECT_FALSE(Confirm(IDOK)) << "closing through the window asks nothing";
    EXPECT_EQ(0, CTradeData::GetInstance()->m_tradeSettings.closeMode);
    EXPECT_EQ(CString(L"0"), Saved(L"TradeSet", L"CloseMode"));
    Open();
    EXPECT_TRUE(window.Page1().IsChecked(891));
}

// The refusal is a message box, which the presenter answers and records, so the test does not
// block on it. The stored choice is "not fixed", which makes a wrongly saved one visible as "1" in
// the file.
TEST_F(TradeSettingWindow, EmptyFixedLotsAreRefusedAndNothingIsSaved)
{
    Store(kDefaultTradeSettings);
    Open();
    window.ShowPage(2);
    window.Page2().Choose(CDlgTradeSetting2::kFixedLotsId);
    // The selection and the typed text are cleared separately, so the page has no preset and no
    // text left to take lots from.
    window.Page2().LotsBox().SetCurSel(-1);
    window.Page2().LotsBox().SetWindowText(L"");
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages presenter([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    // False because no statement of risk showed; the modes are unchanged. The refusal itself goes
    // to the presenter and not to the driver.
    EXPECT_FALSE(Confirm(IDOK));
    ASSERT_EQ(1U, told.size());
    EXPECT_EQ(LoadLangText(CDlgTradeSetting2::kRefusedLotsText), told[0]);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(CString(L"0"), Saved(L"VOLSet", L"IsConstVol"));
    EXPECT_TRUE(window.Page2().IsChecked(CDlgTradeSetting2::kFixedLotsId)) << "the trader's choice stays";
}

TEST_F(TradeSettingWindow, TheConfirmedLotChoiceBecomesEveryProductsStartingLots)
{
    Store(kDefaultTradeSettings);
    const TradeProductPtr gold = AddProduct("XAUUSD", 0.3, {0.01, 0.1, 0.5, 1.0});
    const TradeProductPtr euro = AddProduct("EURUSD", 2.0, {0.01, 0.1, 0.5, 1.0});
    Open();
    window.ShowPage(2);
    EXPECT_EQ(4, window.Page2().LotsBox().GetCount()) << "the first tradable product's presets";
    window.Page2().Choose(CDlgTradeSetting2::kFixedLotsId);
    window.Page2().SetValues({true, 0.5});
    // Presets count from 0: in 0.01, 0.1, 0.5, 1.0 the third entry has index 2.
    EXPECT_EQ(2, window.Page2().LotsBox().GetCurSel()) << "the preset of that text";
    EXPECT_FALSE(Confirm(IDOK));
    EXPECT_DOUBLE_EQ(0.5, gold->quickTradeLots);
    EXPECT_DOUBLE_EQ(0.5, euro->quickTradeLots);
    EXPECT_EQ(CString(L"1"), Saved(L"VOLSet", L"IsConstVol"));
    EXPECT_EQ(CString(L"0.50"), Saved(L"VOLSet", L"ConstVol"));

    Open();
    window.ShowPage(2);
    window.Page2().Choose(CDlgTradeSetting2::kLastLotsId);
    EXPECT_FALSE(Confirm(IDOK));
    EXPECT_DOUBLE_EQ(0.3, gold->quickTradeLots) << "its last traded lots";
    EXPECT_DOUBLE_EQ(2.0, euro->quickTradeLots);
}

// The stored settings are away from the defaults on both pages, so a restore that reached the
// other page would change a radio there.
TEST_F(TradeSettingWindow, RestoreDefaultsChangesOnlyTheCurrentPageAndCancelShowsTheStoredValues)
{
    Store(TradeSettings{1, 1, true, 0.5, 1.0});
    Open();
    window.ShowPage(2);
    // Typed but not confirmed: restoring leaves this text alone, and only Cancel brings back the
    // stored 0.50.
    window.Page2().LotsBox().SetWindowText(L"3.00");
    window.SendMessage(CDlgTradeSetting::WM_SETTING_RESTORE, CDlgTradeSetting::kRestoreId, 0);
    EXPECT_TRUE(window.Page2().IsChecked(CDlgTradeSetting2::kLastLotsId));
    CString lots;
    window.Page2().LotsBox().GetWindowText(lots);
    EXPECT_EQ(CString(L"3.00"), lots) << "the box keeps its text";
    EXPECT_TRUE(window.Page1().IsChecked(4054)) << "page 1 is not the current page";
    EXPECT_EQ(CString(L"1"), Saved(L"VOLSet", L"IsConstVol")) << "nothing stored before OK";

    window.SendMessage(CDlgTradeSetting::WM_SETTING_CANCEL, CDlgTradeSetting::kCancelId, 0);
    EXPECT_FALSE(window.IsWindowVisible());
    // Checked on the hidden window: Cancel itself puts the stored values back, without waiting for
    // the next Open().
    EXPECT_TRUE(window.Page2().IsChecked(CDlgTradeSetting2::kFixedLotsId));
    window.Page2().LotsBox().GetWindowText(lots);
    EXPECT_EQ(CString(L"0.50"), lots);

    // Restore on page 1 puts the standard modes back there only.
    Open();
    // The window was closed on page 2 and nothing here switches pages, so the checks below also
    // need the reopened window to be on page 1.
    window.SendMessage(CDlgTradeSetting::WM_SETTING_RESTORE, CDlgTradeSetting::kRestoreId, 0);
    EXPECT_TRUE(window.Page1().IsChecked(4053));
    EXPECT_TRUE(window.Page1().IsChecked(891));
    EXPECT_TRUE(window.Page2().IsChecked(CDlgTradeSetting2::kFixedLotsId));
}

TEST_F(TradeSettingWindow, TheTabsSwitchPagesAndEnterNeverClosesTheWindow)
{
    Open();
    EXPECT_EQ(1, window.GetCurrentPage());
    // The message carries the tab's index from 0 while pages count from 1, so 1 selects page 2.
    window.SendMessage(CDlgTradeSetting::WM_SETTING_TAB, 1, 0);
    EXPECT_EQ(2, window.GetCurrentPage());
    EXPECT_TRUE(window.Page2().IsWindowVisible());
    EXPECT_FALSE(window.Page1().IsWindowVisible());
    MSG enter{};
    enter.hwnd = window.GetSafeHwnd();
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // Handed over directly, because SendMessage does not pass through the message loop where
    // pre-translation happens. TRUE means the key is used up and does not reach the dialog, whose
    // default handling would turn Enter into OK.
    EXPECT_TRUE(window.PreTranslateMessage(&enter));
    EXPECT_TRUE(window.IsWindowVisible());
}

TEST_F(TradeSettingWindow, BothPagesReadInBothThemesAndLanguages)
{
    Store(TradeSettings{2, 1, true, 0.5, 1.0});
    AddProduct("XAUUSD", 0.3, {0.01, 0.1, 0.5, 1.0});
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const int language : {0, 2}) {
            // ApplySkin and ApplyLanguage take no arguments and go by the look in force, so it is
            // set first. In the first of the four rounds they run before Open() has created the
            // window and have to cope with that.
            UseLook(theme, language);
            window.ApplySkin();
            window.ApplyLanguage();
            Open();
            // The restore button and the starting-lots choices in the interface language.
            CString restore;
            window.GetDlgItem(CDlgTradeSetting::kRestoreId)->GetWindowText(restore);
            EXPECT_EQ(restore, CString(language == 0 ? L"恢复默认设置" : L"Restore defaults"));
            EXPECT_EQ(CDlgTradeSetting2::ChoiceText(CDlgTradeSetting2::kFixedLotsId),
                      CString(language == 0 ? L"固定手数：" : L"Fixed Lots:"));
            EXPECT_EQ(CDlgTradeSetting2::ChoiceText(CDlgTradeSetting2::kLastLotsId),
                      CString(language == 0 ? L"上次交易的手数" : L"Lots of the last trade"));
            for (const int page : {1, 2}) {
                window.ShowPage(page);
                // Gives each of the eight pictures its own name, such as
                // trade-settings-page2-light-en.
                const std::string name = "trade-settings-page" + std::to_string(page) + "-" +
                                         (theme == 1 ? "light" : "dark") + (language == 2 ? "-en" : "");
                const QImage picture = SavePicture(window, name);
                ASSERT_FALSE(picture.isNull());
                // The page's header reads against the page.
                EXPECT_GT(ContrastingPixels(picture, QRect(8, 54, 150, 20), QPoint(400, 200)), 20) << name;
            }
        }
    }
}

} // namespace
} // namespace pxr9::orders::testing
