// The quick-trade panel's fixed boxes hold their labels whole in every language: the quote table's
// labels in their cells, the trade-mode captions on their button.

#include "charts/intraday/TradeWndExLayout.h"
#include "charts/widgets/tests/LanguageFixture.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

namespace pxr9::intraday {
namespace {

// The panel's fonts: 12 pixels, bold in the quote table, normal on the buttons.
int TextWidth(const CString& text, int weight)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont font;
    font.CreateFont(12, 0, 0, 0, weight, FALSE, FALSE, FALSE, 136, 0, 0, 2, 0x20, L"宋体");
    dc.SelectObject(&font);
    return dc.GetTextExtent(text).cx;
}

class TradePanelTexts : public pxr9::widgets::testing::LanguageFixture
{};

TEST_F(TradePanelTexts, EveryLanguagesLabelsFitTheirBoxes)
{
    const TradeWndExLayout layout = LayOutTradeWndEx(300, 230);
    for (const int language : {0, 1, 2}) {
        UseLanguage(language);
        for (const UINT label : {7180U, 7176U, 7184U, 7188U, 26864U, 26868U}) {
            for (const int column : {0, 2}) {
                EXPECT_LE(TextWidth(LoadLangText(label), FW_BOLD), TradeWndExLayout::TableCell(0, column).Width())
                    << "language " << language << ", label " << label << ", column " << column;
            }
        }
        for (const UINT caption : {13322U, 13326U, 13330U}) {
            EXPECT_LE(TextWidth(LoadLangText(caption), FW_NORMAL) + 4, layout.tradeModeButton.Width())
                << "language " << language << ", caption " << caption;
        }
    }
}

} // namespace
} // namespace pxr9::intraday
