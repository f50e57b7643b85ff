// The bank-binding prompt: its words and button by open-API status, the button that opens the
// customer centre only where the status asks for it, the close box that never does, and its
// picture in both themes, run modally through the trade windows.

#include "tradelists/BindBankDialog.h"
#include "testsupport/SourceTree.h"
#include "tradelists/BindBankTexts.h"
#include "tradelists/TradeListWindows.h"

#include "testsupport/CStringPrinter.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/ShippedLanguageTables.h"
#include "testsupport/WindowTestSupport.h"

#include "foundation/ColorManager.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace pxr9::tradelists {
namespace {

using pxr9::testing::ModalDriver;

// The words of each status in each interface language: simplified and traditional Chinese, and
// English.
TEST(BindBankTexts, EachStatusHasItsWordsInTheInterfaceLanguageAndOnlyBindingAndUploadLeadToTheCustomerCentre)
{
    // A status with no words of its own has no entry here: the cases below mark it with null, and
    // the prompt then falls back on its default texts.
    struct Words
    {
        const wchar_t* bind;
        const wchar_t* bindButton;
        const wchar_t* review;
        const wchar_t* ok;
        const wchar_t* refused;
        const wchar_t* uploadButton;
    };
    const Words chinese{L"为了便捷取款，请绑定您本人的取款银行卡",
                        L"马上绑定",
                        L"您的证件正在加急审核中，请耐心等待，审核结果将在24小时内通知您",
                        L"确定",
                        L"很抱歉，照片模糊,审核未通过，请重新上传",
                        L"重新上传"};
    // The index is the language number given to the tables: 0 simplified Chinese, 1 traditional, 2
    // English. Reordering the rows would compare a language with another's words.
    const Words languages[] = {
        chinese,
        {L"為了便捷取款，請綁定您本人的取款銀行卡", L"馬上綁定",
         L"您的證件正在加急審核中，請耐心等待，審核結果將在24小時內通知您", L"確定",
         L"很抱歉，照片模糊,審核未通過，請重新上傳", L"重新上傳"},
        {L"Bind your own bank card for easy withdrawals", L"Bind now",
         L"Your documents are being reviewed with priority. You will hear the result within 24 hours.", L"OK",
         L"Sorry: 照片模糊. The review was not passed; please upload again.", L"Upload again"},
    };
    pxr9::testing::ShippedLanguageTables tables("pxr9-bind-bank");
    for (int language = 0; language < 3; ++language) {
        tables.Use(language);
        const Words& words = languages[language];
        struct Case
        {
            int status;
            const wchar_t* message; // none: the prompt keeps its own words
            const wchar_t* button;
            bool opensCentre;
        };
        // Each group of words serves two statuses four apart: 3 and 7 bind, 4 and 8 review, 5 and
        // 9 refused. For 6, 10 and 0 the lookup must give no texts at all.
        const Case cases[] = {
            {3, words.bind, words.bindButton, true},
            {7, words.bind, words.bindButton, true},
            {4, words.review, words.ok, false},
            {8, words.review, words.ok, false},
            {5, words.refused, words.uploadButton, true},
            {9, words.refused, words.uploadButton, true},
            {6, nullptr, nullptr, false},
            {10, nullptr, nullptr, false},
            {0, nullptr, nullptr, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "language " << language << " status " << c.status);
            // The reason passed in goes into the refused message as it stands and is not
            // translated, which is why the English row expects Chinese characters in the middle of
            // its sentence.
            const auto texts = BindBankTextsFor(c.status, L"照片模糊");
            // A mismatch stops the test here, so past the check below both sides have texts and no
            // null pointer reaches the CString comparisons.
            ASSERT_EQ(c.message != nullptr, texts.has_value());
            if (!texts)
                continue;
            EXPECT_EQ(CString(c.message), texts->message);
            EXPECT_EQ(CString(c.button), texts->button);
            EXPECT_EQ(c.opensCentre, texts->opensCustomerCentre);
        }
        // The default texts share the binding words of status 3 but not its flag: on their own
        // they must not open the customer centre.
        const BindBankTexts own = DefaultBindBankTexts();
        EXPECT_EQ(CString(words.bind), own.message) << language;
        EXPECT_EQ(CString(words.bindButton), own.button) << language;
        EXPECT_FALSE(own.opensCustomerCentre);
    }
}

class BindBankPrompt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tables.Use(0);
        // A real, visible and enabled owner is needed, because the tests watch it being disabled
        // during the modal loop and enabled again afterwards.
        ASSERT_TRUE(owner.CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    }
    void TearDown() override
    {
        owner.DestroyWindow();
        // The theme outlives a single test, and the picture test ends on the light one, so the
        // dark theme is set again for whatever runs next.
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
    }

    // Runs the prompt through the trade windows; `act` ends it.
    int Run(int status, const std::function<void(CBindBankDialog&)>& act)
    {
        // The driver has to exist before the prompt is shown, since that call returns only when
        // the modal loop ends. Its step answers false while no prompt is found and true once `act`
        // has run.
        ModalDriver driver({[&] {
            CBindBankDialog* prompt = ModalDriver::Find<CBindBankDialog>();
            if (prompt == nullptr)
                return false;
            // Read from inside the modal loop: after Run returns the owner is enabled again, and
            // the difference could no longer be seen.
            ownerDisabled = !owner.IsWindowEnabled();
            act(*prompt);
            return true;
        }});
        // The callback stands in for opening the customer centre and only counts its calls, so the
        // tests can tell whether the prompt asked for it.
        return windows.ShowBindBankPrompt(&owner, status, L"照片模糊", [this] { ++centreOpened; });
    }

    pxr9::testing::ShippedLanguageTables tables{"pxr9-bind-bank-prompt"};
    CWnd owner;
    TradeListWindows windows;
    // Adds up over all runs within one test; a second run that opens nothing leaves the count of
    // the first.
    int centreOpened = 0;
    bool ownerDisabled = false;
};

TEST_F(BindBankPrompt, TheButtonOpensTheCustomerCentreBeforeClosingWhenTheStatusAsks)
{
    // Status 3 asks for the customer centre, so the button must call back once and still end the
    // loop with 1.
    const int result = Run(3, [](CBindBankDialog& prompt) { prompt.SendMessage(CBindBankDialog::kOkMessage, 0, 0); });
    EXPECT_EQ(1, result);
    EXPECT_EQ(1, centreOpened);
    EXPECT_TRUE(ownerDisabled) << "the owner is disabled while the prompt runs";
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Status 4 is under review. The count stays at the 1 from the run before; had this button
    // opened the centre too, it would be 2.
    Run(4, [](CBindBankDialog& prompt) { prompt.SendMessage(CBindBankDialog::kOkMessage, 0, 0); });
    EXPECT_EQ(1, centreOpened) << "under review: the button only closes the prompt";
}

TEST_F(BindBankPrompt, TheCloseBoxNeverOpensTheCustomerCentre)
{
    // Status 5 is chosen because its button would open the centre. The result is 1 for the button
    // and the close box alike, so only the counter tells the two ways out apart.
    EXPECT_EQ(1, Run(5, [](CBindBankDialog& prompt) { prompt.SendMessage(WM_COMMAND, IDCANCEL, 0); }));
    EXPECT_EQ(0, centreOpened);
}

// The drawn "x" of the caption band closes the prompt as the system close does: its loop ends
// with 1 and the owner takes input again.
TEST_F(BindBankPrompt, TheDrawnCloseBoxEndsThePromptAndFreesItsOwner)
{
    using pxr9::ui::testing::MouseMessage;
    const int result = Run(3, [](CBindBankDialog& prompt) {
        // The point comes from the prompt's own close rectangle, so the test follows the box if
        // the layout moves. Move, press and release are then sent in the order a real click
        // produces them.
        const CPoint close = prompt.GetCloseRect().CenterPoint();
        prompt.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(close.x, close.y));
        prompt.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(close.x, close.y));
        prompt.SendMessage(WM_LBUTTONUP, 0, MouseMessage(close.x, close.y));
    });
    EXPECT_EQ(1, result);
    EXPECT_EQ(0, centreOpened);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(BindBankPrompt, ItsTitleIsInTheInterfaceLanguage)
{
    const struct
    {
        int language;
        // English stands between the two Chinese languages on purpose of order: both have the same
        // title, so run side by side a title left over from the run before would pass unnoticed.
        const wchar_t* title;
    } looks[] = {{0, L"提示"}, {2, L"Notice"}, {1, L"提示"}};
    for (const auto& look : looks) {
        tables.Use(look.language);
        CString title;
        Run(3, [&](CBindBankDialog& prompt) {
            // The title is copied out while the window still exists; the comparison after Run
            // works on the copy.
            prompt.GetWindowText(title);
            prompt.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(CString(look.title), title) << look.language;
    }
}

TEST_F(BindBankPrompt, ThePromptInBothThemes)
{
    const QString shots = QString::fromStdString(pxr9::testing::PictureFolder("tradelists").string());
    QDir().mkpath(shots);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // Set before Run, so each prompt is created under the theme it is pictured in.
        pxr9::testing::UseProgramTheme(theme);
        Run(5, [&](CBindBankDialog& prompt) {
            // The words are the simplified Chinese ones because SetUp selected language 0; the
            // reason text is the one Run passes for every status.
            EXPECT_EQ(CString(L"很抱歉，照片模糊,审核未通过，请重新上传"), prompt.MessageText());
            CString caption;
            prompt.OkButton().GetWindowText(caption);
            EXPECT_EQ(CString(L"重新上传"), caption);
            const QImage picture = pxr9::gui::GrabWindow(prompt);
            EXPECT_FALSE(picture.isNull());
            picture.save(shots + "/bind-bank-" + (theme == 1 ? "light" : "dark") + ".png");
            // Without this close the modal loop would not end and Run would not return for the
            // next theme.
            prompt.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    }
}

} // namespace
} // namespace pxr9::tradelists
