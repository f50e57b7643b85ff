// The chart page's saved layout and the overlay it restores from its settings.

#include "charts/kline/KLineView.h"

#include "charts/kline/ChartLayout.h"
#include "charts/kline/ChartPageDrawing.h"
#include "foundation/RunLog.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "platform/core/Utf16Field.h"

using namespace pxr9::kline;

namespace {

int CategoryKeyOf(const PageParam& record)
{
    return record.categoryKey[2] << 16 | record.categoryKey[1] << 8 | record.categoryKey[0];
}

// A field written as -1 keeps the page's value.
void KeepUnset(std::int32_t& field, std::int32_t current)
{
    if (field == -1) {
        field = current;
    }
}

} // namespace

std::vector<std::uint8_t> CKLineView::SaveLayout()
{
    CopyPageBars();
    PageParam record = m_pageFields;
    record.codeId = m_nCodeId;
    record.chartMode = m_nChartMode;
    record.categoryKey[0] = static_cast<std::uint8_t>(m_nCategoryKey & 0xFF);
    record.categoryKey[1] = static_cast<std::uint8_t>((m_nCategoryKey >> 8) & 0xFF);
    record.categoryKey[2] = static_cast<std::uint8_t>((m_nCategoryKey >> 16) & 0xFF);
    std::vector<std::uint8_t> kline(static_cast<std::size_t>(m_kline.GetStateSize(1)));
    m_kline.SaveState(kline.data());
    return WriteChartLayout(record, kline, m_fenshi.SaveStateBlock(pxr9::intraday::StateLines::Included),
                            m_tick.SaveStateBlock(pxr9::intraday::StateLines::Included));
}

void CKLineView::CopyPageBars()
{
    using pxr9::foundation::PageBar;
    m_pageFields.infoBarSwitch = pxr9::foundation::IsPageBarShown(PageBar::Information) ? 1 : 0;
    m_pageFields.indicatorBarSwitch = pxr9::foundation::IsPageBarShown(PageBar::Indicator) ? 1 : 0;
}

void CKLineView::ApplyPageFields(const PageParam& record)
{
    PageParam fields = record;
    KeepUnset(fields.chartMode, m_pageFields.chartMode);
    KeepUnset(fields.nonCategory, m_pageFields.nonCategory);
    KeepUnset(fields.thirdSwitch, m_pageFields.thirdSwitch);
    // A mode whose chart the page does not host shows the K-line chart.
    if (ChartOfMode(fields.chartMode) == nullptr) {
        fields.chartMode = pxr9::charts::kChartModeKLine;
    }
    m_pageFields = fields;
    // The bars' switches are the same on every page: a layout saved with a choice brings it back to
    // all of them; one written without it (-1) leaves them as they are.
    using pxr9::foundation::PageBar;
    if (fields.infoBarSwitch != -1) {
        SetPageBarShown(PageBar::Information, fields.infoBarSwitch != 0);
    }
    if (fields.indicatorBarSwitch != -1) {
        SetPageBarShown(PageBar::Indicator, fields.indicatorBarSwitch != 0);
    }
    CopyPageBars();
}

void CKLineView::LoadLayout(std::span<const std::uint8_t> layout)
{
    const ChartLayoutContent content =
        ReadChartLayout(layout, DefaultChartPageRecord(-1, -1, m_pageFields.thirdSwitch));
    if (content.damaged) {
        WriteRunLog(1, L"CKLineView::LoadLayout damaged layout, %d bytes", static_cast<int>(layout.size()));
    }
    if (content.firstCode) {
        ShowFirstCode(pxr9::charts::kChartModeKLine);
        return;
    }
    if (!content.pageRecord) {
        return;
    }
    ApplyPageFields(content.record);
    LayoutChildren();
    // A record that names no code (a parameter record filled only with switches) keeps the code.
    const int codeId = content.record.codeId > 0 ? content.record.codeId : m_nCodeId;
    // The charts keep the lines the blocks bring when the code is set below.
    if (content.hasBlocks && codeId > 0 && m_drawing != nullptr) {
        m_drawing->LoadIntradayAndTickLines(codeId);
    }
    if (content.kline) {
        m_bReadFromLayout = true;
        m_kline.RestoreState(content.kline->data(), static_cast<int>(content.kline->size()));
    }
    if (content.intraday) {
        m_fenshi.LoadState(*content.intraday);
    }
    if (content.tick) {
        m_tick.LoadState(*content.tick);
    }
    if (codeId > 0) {
        SetSymbol(codeId, CategoryKeyOf(content.record), m_pageFields.chartMode, content.hasBlocks ? 1 : 0);
    } else {
        // A page saved before it had a code would wait for its bars for ever: it shows the first code.
        ShowFirstCode(m_pageFields.chartMode);
    }
}

void CKLineView::ShowFirstCode(int mode)
{
    const CDict& dict = CData::GetInstance()->GetDict();
    const int codeId = dict.GetFirstQueryCodeId();
    if (codeId <= 0) {
        return;
    }
    CodeInfo info;
    dict.GetCodeInfo(codeId, info);
    SetSymbol(codeId, info.CategoryKey(), mode, 0);
}

void CKLineView::RestoreOverlay()
{
    const int codeId = CUserUsageHabit::GetInstance()->GetChartInt(m_nChartNumber, L"OverlayID", 0);
    if (codeId > 0 && m_kline.GetOverlays().empty()) {
        m_kline.AddOverlay(codeId);
    }
}
