// The quick-trade panel of the tick-by-tick view shows its name, labels and trade-mode caption whole
// and in the interface's script in each language, and a language switch paints them again.

#include "charts/intraday/tests/TickListFixture.h"

#include "charts/intraday/FenbiView.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "testsupport/WindowTextCheck.h"
#include "trading/TradeData.h"

namespace pxr9::intraday::testing {
namespace {

constexpr std::uint8_t kContractSymbol = 2; // a product with an end time: the panel's longest form

class QuickTradePanelTexts : public TickListFixture
{
protected:
    void SetUp() override
    {
        TickListFixture::SetUp();
        CTradeData::GetInstance()->ClearProducts();
        auto symbol = std::make_shared<PXR9_DATA_SYMBOL>();
        symbol->type = kContractSymbol;
        auto product = std::make_shared<TradeProduct>();
        product->source = IdToKey(kForex);
        product->symbol = symbol;
        CTradeData::GetInstance()->AddProduct(product);
    }

    void TearDown() override
    {
        marketdata::SetDisplayLanguage(0);
        CTradeData::GetInstance()->ClearProducts();
        TickListFixture::TearDown();
    }

    // The program's language switch as the chart page's views take it.
    static void UseLanguage(CFenbiView& view, int language)
    {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
        CTextRes::GetInstance()->SetLangType(language);
        marketdata::SetDisplayLanguage(language);
        view.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
        Pump();
    }

    // A view showing the panel on the contract product, in the language current now.
    static std::unique_ptr<CFenbiView> MakeView(CWnd& parent)
    {
        auto view = std::make_unique<CFenbiView>();
        EXPECT_TRUE(view->Create(CRect(0, 0, 300, 600), &parent, 7));
        view->SetCode(kForex);
        EXPECT_NE(view->GetViewMode(), CFenbiView::kFullListMode) << "the panel shows";
        EXPECT_EQ(view->GetEndTimeFlag(), 1);
        Pump();
        return view;
    }

    // What the panel shows on screen now, without asking its controls to paint again.
    static QImage PanelPicture(CFenbiView& view)
    {
        view.GetScreen().Invalidate(FALSE);
        view.GetScreen().UpdateWindow();
        const CRect panel = view.GetScreen().GetChildRect(&view.GetTradePanel());
        return pxr9::gui::GrabWindow(view.GetScreen()).copy(panel.left, panel.top, panel.Width(), panel.Height());
    }
};

TEST_F(QuickTradePanelTexts, ItsNameLabelsAndCaptionsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    const auto view = MakeView(frame);
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        UseLanguage(*view, language.id);
        EXPECT_TRUE(ui::testing::TextsReadWell(*view, language.script)) << language.name;
    }
}

TEST_F(QuickTradePanelTexts, ALanguageSwitchPaintsThePanelAsAPanelMadeInTheNewLanguage)
{
    const auto switched = MakeView(frame);
    (void)PanelPicture(*switched); // painted in Chinese first
    UseLanguage(*switched, 2);
    const QImage afterSwitch = PanelPicture(*switched);
    afterSwitch.save(
        QString::fromStdString((pxr9::testing::PictureFolder("intraday") / "quick-trade-panel-en.png").string()));

    ui::testing::TopLevelFrame otherFrame;
    ASSERT_TRUE(otherFrame.Create(CRect(0, 0, 720, 480)));
    const auto madeInEnglish = MakeView(otherFrame);
    const QImage reference = PanelPicture(*madeInEnglish);
    ASSERT_EQ(afterSwitch.size(), reference.size());
    const pxr9::intraday::TradeWndExLayout& layout = switched->GetTradePanel().Layout();
    for (const CRect& label : {layout.sellButton, layout.buyButton, layout.lotsLabel, layout.rangeLabel,
                               layout.endTimeLabel, pxr9::intraday::TradeWndExLayout::TableCell(1, 2)}) {
        const QRect area(label.left, label.top, label.Width(), label.Height());
        EXPECT_EQ(afterSwitch.copy(area), reference.copy(area))
            << "label at " << label.left << "," << label.top << " still shows the old language";
    }
}

} // namespace
} // namespace pxr9::intraday::testing
