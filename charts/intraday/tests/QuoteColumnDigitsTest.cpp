// The chart page's quote column (price panel and quote panel) shows prices with the symbol's own
// digits, as the quote board, the symbol list and the tick list do: a 3-digit symbol such as silver
// shows three decimals, not the two of the trade side's shortened display digits.

#include "charts/intraday/tests/TickListFixture.h"

#include "charts/intraday/MarketWnd.h"
#include "charts/intraday/PriceWnd.h"

namespace pxr9::intraday::testing {
namespace {

// The decimals of a price text ("21.271" has 3); -1 for a text without a point.
int Decimals(const CString& text)
{
    const int point = text.Find(L'.');
    if (point < 0)
        return -1;
    int count = 0;
    for (int i = point + 1; i < text.GetLength() && std::iswdigit(text[i]); ++i)
        ++count;
    return count;
}

class QuoteColumnDigits : public TickListFixture
{
protected:
    void SetUp() override
    {
        TickListFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A silver-like symbol: three price digits, two display digits on the trade side.
        sandbox.tradeSide.symbols[kForex].digits = 3;
        sandbox.tradeSide.displayDigits[kForex] = 2;
        Markets().SaveOneMarket(kForex, MakeQuote(kForex, kForexKey, 21.271f, kFirstTickTime),
                                CMarketData::kModePageSingle);
    }
};

TEST_F(QuoteColumnDigits, TheQuotePanelShowsTheSymbolsDigits)
{
    CMarketWnd& panel = AddShown<CMarketWnd>(CRect(0, 0, 240, 200));
    panel.SetActive(TRUE);
    panel.SetCode(kForex);
    int prices = 0;
    for (const QuoteField& field : panel.Fields()) {
        if (Decimals(field.value) < 0 || field.value.Find(L'%') >= 0)
            continue; // no price: a volume, a percentage or a missing value
        ++prices;
        EXPECT_EQ(Decimals(field.value), 3) << field.caption.ToUtf8() << " " << field.value.ToUtf8();
    }
    EXPECT_GT(prices, 0);
}

TEST_F(QuoteColumnDigits, ThePricePanelShowsTheSymbolsDigits)
{
    CPriceWnd& panel = AddShown<CPriceWnd>(CRect(0, 0, 240, 120));
    panel.SetActive(TRUE);
    panel.SetCode(kForex);
    for (const CPriceButton* button : {&panel.SellButton(1), &panel.BuyButton(1)})
        EXPECT_EQ(Decimals(button->m_strText), 3) << button->m_strText.ToUtf8();
}

} // namespace
} // namespace pxr9::intraday::testing
