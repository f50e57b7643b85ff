// The texts of the positions panel fit their boxes and are in the script of the interface's
// language: every tab with rows, expanded and collapsed, in simplified Chinese and English; the
// hints beside the close-mode buttons stand apart, whole and readable, in the colour of the mode.

#include "tradelists/tests/PanelBookScene.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "marketdata/DisplayLanguage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Screenshot.h"
#include "trading/session/TradeTexts.h"
#include "testsupport/WindowTextCheck.h"
#include "ui/LangPublic.h"
#include "workspace/PaneManager.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::LangText;

class PanelTexts : public testing::PanelBookScene
{
protected:
    PanelTexts() : PanelBookScene(3, 2) {}

    void TearDown() override
    {
        UseLanguage(CTextRes::kSimplifiedChinese);
        PanelBookScene::TearDown();
    }

    // The program's language switch as the trade windows take it.
    void UseLanguage(int language)
    {
        CLangPublic::GetInstance()->SetLanguage(language);
        CTextRes::GetInstance()->SetLangType(language);
        marketdata::SetDisplayLanguage(language);
        windows.ApplyLanguage();
        gui::MessagePump::ProcessPending();
    }
};

TEST_F(PanelTexts, EveryTabsTextsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    // The panel's band as tall as the main view gives it on a large screen and on a small one.
    for (const int height : {360, CPaneManager::kCompactBandHeight}) {
        Panel().SetWindowPos(nullptr, 0, 0, 1200, height, SWP_NOZORDER);
        for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
            UseLanguage(language.id);
            for (const bool expanded : {true, false}) {
                if (Panel().IsExpanded() != expanded)
                    Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
                for (int tab = 0; tab < 5; ++tab) {
                    Panel().SelectTab(tab);
                    gui::MessagePump::ProcessPending();
                    EXPECT_TRUE(ui::testing::TextsReadWell(Panel(), language.script))
                        << language.name << " tab " << tab << (expanded ? " expanded" : " collapsed") << ", " << height
                        << " px high";
                }
            }
        }
    }
}

// Closing through the dialog (mode 0) hides the close-range button: the click hint then stands in
// a room of its own right of the close-range hint, and both are drawn in the hint colour (slot
// 171); with quick closing the close-range hint alone is drawn, in the tab captions' colour.
TEST_F(PanelTexts, TheCloseHintsStandApartWholeAndInTheirModesColour)
{
    struct Mode
    {
        int closeMode;
        bool clickHint;
        int slot;
    };
    constexpr Mode kModes[] = {{0, true, 171}, {1, false, 93}};
    constexpr UINT kRangeHintOn = 13278;
    constexpr UINT kClickHint = 13728;
    int& closeMode = CTradeData::GetInstance()->m_tradeSettings.closeMode;
    const int keptMode = closeMode;
    // The docked band's width, as the texts' check above gives it.
    for (const int width : {1200}) {
        Panel().SetWindowPos(nullptr, 0, 0, width, 360, SWP_NOZORDER);
        for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
            UseLanguage(language.id);
            for (const Mode& mode : kModes) {
                SCOPED_TRACE(std::string(language.name) + ", " + std::to_string(width) + " px, close mode " +
                             std::to_string(mode.closeMode));
                closeMode = mode.closeMode;
                Panel().ApplyCloseMode();
                Panel().SelectTab(CDlgIndent::kPositionsTab);
                gui::MessagePump::ProcessPending();
                ASSERT_EQ(!mode.clickHint, Panel().CloseRangeButton().IsWindowVisible());
                const PanelLayout& layout = Panel().CurrentLayout();
                const CRect range = layout.closeRangeHint;
                const CRect click = layout.clickHint;
                ASSERT_EQ(mode.clickHint, !click.IsRectEmpty());
                CRect buttons;
                Panel().CloseModeButton().GetWindowRect(&buttons);
                Panel().ScreenToClient(&buttons);
                EXPECT_GT(range.left, layout.tabs.back().right) << "right of the tabs";
                if (mode.clickHint) {
                    EXPECT_LT(range.right, click.left) << "the hints do not overlap";
                    EXPECT_LT(click.right, buttons.left) << "left of the close-mode button";
                } else {
                    EXPECT_LT(range.right, buttons.left) << "left of the close-mode button";
                }

                // Each hint is whole in its room.
                CFont font; // the panel's hint font
                font.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
                CClientDC dc(&Panel());
                CFont* previous = dc.SelectObject(&font);
                const auto textWidth = [&](UINT id) { return dc.GetTextExtent(LangText(id)).cx; };
                EXPECT_LE(textWidth(kRangeHintOn), range.Width()) << "the close-range hint fits";
                if (mode.clickHint)
                    EXPECT_LE(textWidth(kClickHint), click.Width()) << "the click hint fits";
                dc.SelectObject(previous);

                // Each hint is drawn in its colour, which reads on the panel's face.
                const QImage picture = gui::GrabWindow(Panel());
                ASSERT_FALSE(picture.isNull());
                const qreal ratio = picture.devicePixelRatio();
                const COLORREF colour = CColorManager::GetInstance()->GetColor(mode.slot);
                const auto drawnIn = [&](const CRect& box) {
                    for (int y = static_cast<int>(box.top * ratio); y < static_cast<int>(box.bottom * ratio); ++y)
                        for (int x = static_cast<int>(box.left * ratio); x < static_cast<int>(box.right * ratio); ++x) {
                            const QColor seen = picture.pixelColor(x, y);
                            if (std::abs(seen.red() - GetRValue(colour)) < 24 &&
                                std::abs(seen.green() - GetGValue(colour)) < 24 &&
                                std::abs(seen.blue() - GetBValue(colour)) < 24)
                                return true;
                        }
                    return false;
                };
                EXPECT_TRUE(drawnIn(range)) << "the close-range hint";
                if (mode.clickHint)
                    EXPECT_TRUE(drawnIn(click)) << "the click hint";
                const QColor face = picture.pixelColor(static_cast<int>(range.left * ratio) + 1,
                                                       static_cast<int>(range.top * ratio) + 1);
                EXPECT_GE(foundation::ContrastRatio(colour, RGB(face.red(), face.green(), face.blue())),
                          foundation::kTextContrast)
                    << "the hints read on the face";
            }
        }
    }
    closeMode = keptMode;
    Panel().ApplyCloseMode();
}

} // namespace
} // namespace pxr9::tradelists
