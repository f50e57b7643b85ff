// Pictures of the close and stop-loss/take-profit dialogs in each state (entry, waiting, success,
// failure, no answer) in the dark and the light theme and in simplified Chinese, traditional
// Chinese and English, grabbed offscreen into screenshots/trade-dialogs/ beside the test program
// ("@2x" in the name on a display of double density), for a person to look at. The tests check
// that each picture shows the page it names.

#include "orders/tests/TradeDialogFixture.h"
#include "testsupport/SourceTree.h"
#include "orders/tests/OrderEntryTestSupport.h"

#include "orders/TradeDialogColours.h"

#include "foundation/ColorManager.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Screenshot.h"
#include "trading/session/TradeTexts.h"
#include "ui/LangPublic.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <tuple>

namespace pxr9::orders::testing {
namespace {

// The theme and the language of a run.
using Look = std::tuple<int, int>;

const char* const kLanguageNames[] = {"gb", "big5", "en"};

class TradeDialogPictures : public TradeDialogFixture, public ::testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        TradeDialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The terminal's language too: the session takes it over at login.
        m_previousLanguage = CLangPublic::CurrentLanguage();
        UseLook(Theme(), std::get<1>(GetParam()));
        Start(std::get<1>(GetParam()));
        windows->ApplySkin();
    }
    void TearDown() override
    {
        UseLook(CColorManager::kDarkTheme, m_previousLanguage);
        TradeDialogFixture::TearDown();
    }

    [[nodiscard]] int Theme() const { return std::get<0>(GetParam()); }
    // Grabs the window to <dialog>-<state>-<theme>-<language>[@2x].png; the picture.
    QImage Save(CWnd& window, const std::string& name)
    {
        window.Invalidate(FALSE);
        window.UpdateWindow();
        const QImage picture = gui::GrabWindow(window);
        const std::string theme = Theme() == CColorManager::kLightTheme ? "light" : "dark";
        const std::string density = qGuiApp->devicePixelRatio() >= 2.0 ? "@2x" : "";
        const std::string file = kFolder.string() + "/" + name + "-" + theme + "-" +
                                 kLanguageNames[std::get<1>(GetParam())] + density + ".png";
        EXPECT_TRUE(picture.save(QString::fromStdString(file)));
        return picture;
    }
    // The body colour shows in the picture's middle-left (not a blank or black window), and each
    // text of the page lies inside its box and stands out from its background.
    static void ExpectPainted(const QImage& picture, const std::vector<ShownText>& texts)
    {
        ASSERT_FALSE(picture.isNull());
        const QColor body = picture.pixelColor(8, picture.height() / 2);
        const bool light = CColorManager::GetInstance()->IsLightTheme();
        EXPECT_EQ(light, body.lightness() > 128) << "body " << body.name().toStdString();
        EXPECT_FALSE(texts.empty()) << "no text recorded";
        for (const std::string& fault : UnreadableTexts(picture, texts))
            ADD_FAILURE() << fault;
    }

    // The stop dialog's no-answer page: the title row right below the caption band; the help block
    // from (30, 52), its heading in the warning colour and the rest after it, inside the block's
    // 400-pixel column and above the buttons; in Chinese the second text's start goes on with the
    // heading's line, right after it.
    static void ExpectTimeoutHelpLaidOut(const QImage& grabbed, CDlgSettingStopLoseWin& stop)
    {
        constexpr int kHelpLeft = 30;
        constexpr int kHelpTop = 52;
        constexpr int kBelowTitleRow = 44;
        const auto find = [&](const CString& text) -> const ShownText* {
            for (const ShownText& shown : stop.ShownTexts())
                if (shown.text == text)
                    return &shown;
            return nullptr;
        };
        const ShownText* title = find(trading::session::LangText(7639));
        ASSERT_NE(nullptr, title) << "no title";
        EXPECT_EQ(CRect(kHelpLeft + 150, 22, kHelpLeft + 450, 42), title->box);
        const ShownText* heading = find(trading::session::LangText(12934));
        const ShownText* lineEnd = find(trading::session::LangText(12938).Left(5));
        if (CTextRes::GetInstance()->GetLangType() == CTextRes::kEnglish) {
            EXPECT_EQ(nullptr, lineEnd) << "English lays whole texts out";
        } else {
            ASSERT_NE(nullptr, heading) << "the heading on one line";
            ASSERT_NE(nullptr, lineEnd) << "the heading's line goes on";
            EXPECT_EQ(CPoint(kHelpLeft, kHelpTop), heading->box.TopLeft());
            EXPECT_EQ(CPoint(kHelpLeft + heading->extent.cx, kHelpTop), lineEnd->box.TopLeft());
        }

        // Where the help's colours show (logical pixels), the buttons left out.
        const QImage picture = grabbed.convertToFormat(QImage::Format_RGB32);
        const double ratio = grabbed.devicePixelRatio();
        std::vector<CRect> buttons;
        int buttonTop = INT_MAX;
        for (CWnd* button : {static_cast<CWnd*>(&stop.SubmitButton()), static_cast<CWnd*>(&stop.CancelButton()),
                             static_cast<CWnd*>(&stop.ProgressButton())}) {
            if (!button->IsWindowVisible())
                continue;
            CRect rect;
            button->GetWindowRect(&rect);
            stop.ScreenToClient(&rect);
            buttons.push_back(rect);
            buttonTop = std::min(buttonTop, static_cast<int>(rect.top));
        }
        ASSERT_FALSE(buttons.empty()) << "no button on the page";
        const TradeDialogColours& colours = CurrentTradeDialogColours();
        const auto near = [](QRgb pixel, COLORREF colour) {
            const QColor shown(pixel);
            return std::abs(shown.red() - GetRValue(colour)) + std::abs(shown.green() - GetGValue(colour)) +
                       std::abs(shown.blue() - GetBValue(colour)) <
                   60;
        };
        QRect headingInk, helpInk;
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                const CPoint at(static_cast<int>(px / ratio), static_cast<int>(py / ratio));
                if (at.y < kBelowTitleRow ||
                    std::any_of(buttons.begin(), buttons.end(), [&](const CRect& r) { return r.PtInRect(at); }))
                    continue;
                const QRgb pixel = picture.pixel(px, py);
                const bool warning = near(pixel, colours.warning);
                if (warning)
                    headingInk |= QRect(at.x, at.y, 1, 1);
                if (warning || near(pixel, colours.notice))
                    helpInk |= QRect(at.x, at.y, 1, 1);
            }
        ASSERT_FALSE(headingInk.isEmpty()) << "no heading in the warning colour";
        EXPECT_GE(headingInk.top(), kHelpTop);
        EXPECT_LT(headingInk.top(), kHelpTop + 6) << "the heading starts the block";
        EXPECT_GE(helpInk.left(), kHelpLeft);
        EXPECT_LT(helpInk.left(), kHelpLeft + 4) << "the block's left edge";
        EXPECT_LE(helpInk.right(), kHelpLeft + 400) << "inside the block's column";
        EXPECT_GT(helpInk.bottom(), headingInk.bottom()) << "the texts after the heading";
        EXPECT_LT(helpInk.bottom(), buttonTop) << "the help runs into the buttons";
    }

    const std::filesystem::path kFolder = pxr9::testing::PictureFolder("trade-dialogs");

private:
    int m_previousLanguage = CLangPublic::kUnread;
};

TEST_P(TradeDialogPictures, TheCloseDialogInEveryState)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 1.00);
    CDlgPingCang& close = windows->CloseDialog();
    windows->ClosePosition(row, false, row.openprice);
    Quote(2001.30, 2001.80);
    Type(close.LotsEdit(), "0.40");
    ExpectPainted(Save(close, "close-entry"), close.ShownTexts());

    Control("answers hold");
    ClickOn(close.SubmitButton());
    Advance(600);
    ASSERT_TRUE(close.Wait().IsWaiting());
    ExpectPainted(Save(close, "close-waiting"), close.ShownTexts());
    Advance(61'000);
    ASSERT_TRUE(close.Wait().IsTimedOut());
    ExpectPainted(Save(close, "close-no-answer"), close.ShownTexts());
    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return close.Wait().IsSuccess(); }));
    ExpectPainted(Save(close, "close-success"), close.ShownTexts());

    // A refusal: the terminal's price lies far from the broker's and no slippage is allowed.
    const PXR9_CHICANG_INDENT other = OpenPosition(2, 0.30);
    windows->ClosePosition(other, false, other.openprice);
    Quote(1990.00, 1990.50);
    Control("quote XAUUSD 2001.30 2001.80");
    Type(close.SlippageEdit(), "0");
    ClickOn(close.SubmitButton());
    ASSERT_TRUE(WaitFor([&] { return close.Wait().IsResultShown(); }));
    ASSERT_FALSE(close.Wait().IsSuccess());
    ExpectPainted(Save(close, "close-failure"), close.ShownTexts());
}

TEST_P(TradeDialogPictures, TheStopDialogInEveryState)
{
    const PXR9_CHICANG_INDENT row = OpenPosition(1, 0.50);
    CDlgSettingStopLoseWin& stop = windows->StopDialog();
    windows->SetStopLevels(row);
    ClickOn(stop.StopLossBox());
    Type(stop.StopLossEdit(), "1990.00");
    ClickOn(stop.TakeProfitBox());
    Type(stop.TakeProfitEdit(), "2015.00");
    ExpectPainted(Save(stop, "stop-entry"), stop.ShownTexts());
    ClickOn(stop.PointsBox());
    ExpectPainted(Save(stop, "stop-entry-points"), stop.ShownTexts());
    ClickOn(stop.PointsBox());

    Control("answers hold");
    ClickOn(stop.SubmitButton());
    Advance(600);
    ASSERT_TRUE(stop.Wait().IsWaiting());
    ExpectPainted(Save(stop, "stop-waiting"), stop.ShownTexts());
    Advance(61'000);
    ASSERT_TRUE(stop.Wait().IsTimedOut());
    const QImage noAnswer = Save(stop, "stop-no-answer");
    ExpectPainted(noAnswer, stop.ShownTexts());
    ExpectTimeoutHelpLaidOut(noAnswer, stop);
    Control("answers release");
    ASSERT_TRUE(WaitFor([&] { return stop.Wait().IsSuccess(); }));
    ExpectPainted(Save(stop, "stop-success"), stop.ShownTexts());

    // A failure as the session reports a refused update.
    ClickOn(stop.SubmitButton());
    windows->SetStopLevels(row);
    Type(stop.StopLossEdit(), "1991.00");
    Control("answers hold");
    ClickOn(stop.SubmitButton());
    ASSERT_TRUE(stop.Wait().IsWaiting());
    windows->OnSetSuccess(nullptr, 11); // "the price has changed"
    ExpectPainted(Save(stop, "stop-failure"), stop.ShownTexts());
    Control("answers release");
}

INSTANTIATE_TEST_SUITE_P(Looks, TradeDialogPictures,
                         ::testing::Combine(::testing::Values(CColorManager::kDarkTheme, CColorManager::kLightTheme),
                                            ::testing::Values(0, 1, 2)),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(std::get<0>(info.param) == CColorManager::kLightTheme ? "Light"
                                                                                                      : "Dark") +
                                    "_" + kLanguageNames[std::get<1>(info.param)];
                         });

} // namespace
} // namespace pxr9::orders::testing
