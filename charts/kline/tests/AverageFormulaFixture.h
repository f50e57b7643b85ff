#pragma once
// A chart page whose K-line chart shows rising day bars with the user formula AVG (A:MA(CLOSE,N),
// N = 5) in pane 1, with the language tables the formula dialogs take their texts from; for the
// tests of the formula dialogs the page opens for that indicator.

#include "KLineChartFixture.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"

namespace pxr9::kline::testing {

class AverageFormulaFixture : public KLineChartFixture
{
protected:
    static constexpr int kBars = 120;
    // The closes rise by 0.001 a day, so an average of N closes lies (N - 1) / 2 thousandths below
    // the last of them: going from N = 5 to N = 20 lowers the line by 0.0075.
    static constexpr double kFiveToTwentyDrop = (20 - 1) / 2.0 / 1000.0 - (5 - 1) / 2.0 / 1000.0;

    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance();
        auto average = pxr9::marketdata::testing::MakeFormula(L"AVG", L"A:MA(CLOSE,N);", {{L"n", 5}});
        ShapeFormula(*average);
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(average));
        DeliverDays(kBars, RisingBar);
        ShowChart();
        kline().SetIndicator(1, L"AVG");
        Paint();
    }
    void TearDown() override { CTextRes::DestroyInstance(); }

    // What a suite sets on the formula before the store takes it.
    virtual void ShapeFormula(CFormularContent& formula) = 0;

    CKLineWnd& kline() { return view.GetKLineWnd(); }
    const IndicatorObject& Average() { return *kline().GetPaneIndicator(1); }
    CFormularContent& Formula() { return *CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"AVG"); }

    // The indicator's value on the bar in the middle of the shown ones.
    double MiddleValue()
    {
        const int bar = kline().GetFirstShown() + kline().GetBarCount() / 2;
        const IndicatorLine& line = Average().Output().lines.front();
        return line.values[static_cast<std::size_t>(bar - kline().GetIndicatorBase())];
    }

    // The pump lets the dialogs' own loops deliver their messages.
    pxr9::gui::MessagePump pump;
};

} // namespace pxr9::kline::testing
