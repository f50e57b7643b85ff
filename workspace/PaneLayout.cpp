/*
 * Keeps the panes of a page in a binary tree: split bars are the inner nodes and panes the leaves.
 * Beside the tree, m_panes lists panes by id, m_linked lists linked chart panes by window handle,
 * and separate pointers mark the primary, maximised and quote board panes. A new chart is created
 * and registered first and enters the tree only through Split; RemovePane takes a pane out and
 * lets its sibling fill the gap. Positions flow from the host's client area into the root and down
 * through the bars, unless a maximised pane takes the whole area.
 */
#include "workspace/PaneLayout.h"

#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr int kWeekPeriod = 6;

bool IsChart(const IBusinessWnd* pane)
{
    return pane != nullptr && pane->GetBusinessType() == kPaneChart;
}

// `codeId` while the dictionary knows it, else `fallback`: a code kept from before (the chart page
// closed last, maybe of another login) or none yet never leaves a chart waiting for bars.
int KnownCodeOr(int codeId, int fallback)
{
    // The test for a positive code comes first, so 0 (no code yet) goes straight to the fallback
    // without a dictionary lookup.
    return codeId > 0 && CData::GetInstance()->GetDict().IsCodeExist(codeId) ? codeId : fallback;
}

// The code the new charts of a two- or four-chart page show: the primary page's, or the
// dictionary's first code while the primary page shows none yet (the default page arranges its
// charts before it starts the primary one).
int CodeForNewCharts(const CContentPane& primary)
{
    return KnownCodeOr(primary.GetCodeId(), CData::GetInstance()->GetDict().GetFirstQueryCodeId());
}

} // namespace

CPaneLayout::~CPaneLayout()
{
    Clear();
}

// Hands out kFirstPaneId to kLastPaneId inclusive, then starts over.
int CPaneLayout::NextPaneId()
{
    if (m_nNextId > kLastPaneId)
        m_nNextId = kFirstPaneId;
    return m_nNextId++;
}

// Registers a pane once. A pane already listed, by pointer or by window handle, keeps its old id
// and the new id goes unused. Two panes without a window do not count as the same one, hence the
// null check on the handle.
void CPaneLayout::AddPane(int id, IBusinessWnd* pane)
{
    for (auto& [existingId, existing] : m_panes) {
        if (existing == pane ||
            (existing->GetSafeHwnd() != nullptr && existing->GetSafeHwnd() == pane->GetSafeHwnd())) {
            existing = pane;
            return;
        }
    }
    m_panes[id] = pane;
}

// Returns null without a host or when the window cannot be created. The result is registered but
// not yet in the tree: the caller has to place it with Split.
CContentPane* CPaneLayout::CreateChartPane(int chartMode, BOOL withSymbol, int codeId, int chartNumber, int klinePeriod)
{
    auto page = std::make_unique<CContentPane>(kPaneChart, m_pMaker, chartNumber);
    if (m_pHost == nullptr || !page->CreatePane(m_pHost, CRect()))
        return nullptr;
    CContentPane* pane = page.release();
    AddPane(NextPaneId(), pane);
    pane->m_bActiveFrame = 1;
    if (withSymbol) {
        pane->m_bLinkage = CUserUsageHabit::GetInstance()->GetChartBool(chartNumber, L"Linkage", true) ? 1 : 0;
        // Needs the window handle as its key, so it can run only after CreatePane has succeeded.
        UpdateLinkage(pane);
        pane->ShowSymbolInChart(codeId, chartMode, klinePeriod);
    }
    return pane;
}

// Takes in a pane created elsewhere. The first one registered becomes the primary pane; the tree
// is not touched.
void CPaneLayout::RegisterChartPane(CContentPane* pane)
{
    if (pane == nullptr)
        return;
    pane->m_bActiveFrame = 1;
    AddPane(NextPaneId(), pane);
    if (m_pPrimary == nullptr)
        m_pPrimary = pane;
    UpdateLinkage(pane);
}

void CPaneLayout::InitPrimaryChart(int codeId)
{
    auto* primary = dynamic_cast<CContentPane*>(m_pPrimary);
    if (!IsChart(primary))
        return;
    primary->m_bLinkage =
        CUserUsageHabit::GetInstance()->GetChartBool(primary->GetChartNumber(), L"Linkage", true) ? 1 : 0;
    UpdateLinkage(primary);
    // A page made again in the same run (a new login, the default page restored) keeps the code of
    // the chart page closed last, which the new chart page took on creation, while the dictionary knows it.
    primary->ShowSymbol(KnownCodeOr(primary->GetCodeId(), codeId));
}

void CPaneLayout::Clear()
{
    m_nNextId = kFirstPaneId;
    std::vector<IBusinessWnd*> panes;
    for (const auto& [id, pane] : m_panes)
        panes.push_back(pane);
    // Works on a copied list because RemovePane destroys panes, and an erase from m_panes
    // meanwhile (see Forget) would invalidate a running iterator.
    for (IBusinessWnd* pane : panes)
        RemovePane(pane);
    m_panes.clear();
    m_pPrimary = nullptr;
}

// Removes every listed pane but the primary, which is then listed again under a fresh id. The
// numbering continues here, whereas Clear restarts it.
void CPaneLayout::ResetToSinglePane()
{
    std::vector<IBusinessWnd*> panes;
    for (const auto& [id, pane] : m_panes) {
        if (pane != m_pPrimary)
            panes.push_back(pane);
    }
    for (IBusinessWnd* pane : panes)
        RemovePane(pane);
    m_panes.clear();
    if (m_pPrimary != nullptr)
        m_panes[NextPaneId()] = m_pPrimary;
}

void CPaneLayout::ArrangeCharts(int chartMode)
{
    switch (chartMode) {
    case 1:
        SetTwoCharts();
        break;
    case 2:
        SetFourCharts();
        break;
    default:
        ResetToSinglePane();
        break;
    }
}

// Judges the present arrangement only by the number of listed panes. With four panes, mode 2
// returns false and changes nothing, while mode 1 rebuilds the page with two charts; mode 3 is out
// of range and also returns false.
bool CPaneLayout::ApplyChartMode(int chartMode)
{
    static constexpr std::array<std::size_t, 3> kChartCounts{1, 2, 4};
    if (chartMode < 0 || chartMode >= static_cast<int>(kChartCounts.size()) ||
        m_panes.size() == kChartCounts[static_cast<std::size_t>(chartMode)])
        return false;
    ArrangeCharts(chartMode);
    return true;
}

void CPaneLayout::SetTwoCharts()
{
    ResetToSinglePane();
    auto* primary = dynamic_cast<CContentPane*>(m_pPrimary);
    if (primary == nullptr)
        return;
    CContentPane* page = CreateChartPane(0, TRUE, CodeForNewCharts(*primary), 2);
    Split(primary, page, 2, 0.5);
}

void CPaneLayout::SetFourCharts()
{
    ResetToSinglePane();
    auto* primary = dynamic_cast<CContentPane*>(m_pPrimary);
    if (primary == nullptr)
        return;
    // Read once, before the new charts exist, so that all three start with the same code.
    const int codeId = CodeForNewCharts(*primary);
    CContentPane* tick = CreateChartPane(2, TRUE, codeId, 2);
    Split(primary, tick, 1, 0.5);
    CContentPane* week = CreateChartPane(0, TRUE, codeId, 3, kWeekPeriod);
    // Primary already sits under the mode 1 bar, so this split nests: the tree becomes
    // 1(2(primary, week), tick), and the split of tick below completes it as 1(2(primary, week),
    // 2(tick, intraday)).
    Split(primary, week, 2, 0.5);
    CContentPane* intraday = CreateChartPane(1, TRUE, codeId, 4);
    if (tick != nullptr)
        Split(tick, intraday, 2, 0.5);
}

// Passes the symbol to each linked chart; 0 means that none is linked. If `pane` is the maximised
// one, the linked chart visited last is maximised in its place.
int CPaneLayout::ApplyToAllPanes(const PageParam& param, IBusinessWnd* pane)
{
    if (m_linked.empty())
        return 0;
    CContentPane* last = nullptr;
    for (const auto& [hwnd, linked] : m_linked) {
        ApplyToPane(*linked, param);
        last = linked;
    }
    if (pane != nullptr && pane == m_pMaximised)
        Maximise(last);
    return 1;
}

void CPaneLayout::ApplyToPane(CContentPane& chartPage, const PageParam& param)
{
    // The state keeps only its page-parameter part, with the symbol of the request.
    const std::vector<std::uint8_t> saved = chartPage.SaveLayout();
    PageParam page;
    // A state shorter than 124 bytes leaves the remaining fields at their PageParam defaults.
    std::memcpy(&page, saved.data(), std::min(saved.size(), sizeof(page)));
    page.codeId = param.codeId;
    std::copy(std::begin(param.categoryKey), std::end(param.categoryKey), std::begin(page.categoryKey));
    page.reserved35 = 0;
    page.nonCategory = param.nonCategory;
    std::copy(std::begin(param.listName), std::end(param.listName), std::begin(page.listName));
    // Only the 124 bytes of the page parameter are handed on, so the header must not announce the
    // length of a longer saved state.
    page.header.totalSize = kPageParamSize;
    chartPage.LoadLayout(AsBytes(page));
}

// Searches linked charts only, in the order of the map, which says nothing about their place on
// the page.
CContentPane* CPaneLayout::GetFirstChartPane() const
{
    for (const auto& [hwnd, pane] : m_linked) {
        if (IsChart(pane))
            return pane;
    }
    return nullptr;
}

// Removes a pane together with the bar above it. From A(B(pane, sibling), other) remains
// A(sibling, other). A pane with no bar above it is left as it is.
void CPaneLayout::RemovePane(IBusinessWnd* pane)
{
    if (pane == nullptr || pane->m_pParent == nullptr)
        return;
    pane->FreeHistory();
    CSeparateBar* parent = pane->m_pParent;
    // The sibling must leave the bar before the bar is deleted, or it would be destroyed along
    // with it.
    ITreeNode* sibling = parent->Sibling(pane);
    (void)parent->ReleaseChild(sibling);
    CSeparateBar* grandParent = parent->m_pParent;
    if (grandParent != nullptr) {
        grandParent->ReplaceChild(parent, sibling);
    } else {
        m_pRoot = sibling;
        if (sibling != nullptr)
            sibling->m_pParent = nullptr;
    }
    const bool wasMaximised = pane == m_pMaximised;
    // Maximise hid the whole tree, so the panes that stay must be shown again.
    if (wasMaximised) {
        m_pMaximised = nullptr;
        if (m_pRoot != nullptr)
            m_pRoot->Show(SW_SHOW);
    }
    delete parent; // destroys the removed pane's window and deletes it
    // While a pane is maximised, a full recalculation moves only that pane and the tree's
    // rectangles may be out of date; after its removal the whole tree is laid out, not just the
    // grandparent's part.
    RecalcLayout(grandParent != nullptr && !wasMaximised ? grandParent : nullptr);
}

CRect CPaneLayout::WorkArea() const
{
    CRect rect;
    if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr)
        m_pHost->GetClientRect(&rect);
    rect.bottom -= m_nBottomReserve;
    return rect;
}

CRect CPaneLayout::PageRect() const
{
    CRect rect = WorkArea();
    rect.DeflateRect(kPageInset, kPageInset);
    return rect;
}

// Remembers the width to return to: a fixed width of 300 is kept as 300, but a column without one
// remembers the width it was last laid out with. The caller has to run the layout.
void CPaneLayout::CollapseColumn(IBusinessWnd& pane)
{
    constexpr int kCollapsed = CContentPane::kCollapsedBoardWidth;
    pane.m_nWidthBeforeCollapse = pane.m_nFixedWidth > kCollapsed ? pane.m_nFixedWidth : pane.m_rcNode.Width();
    pane.m_nFixedWidth = kCollapsed;
    pane.m_nMinWidth = 0; // a collapsed column is narrower than a shown one may be
}

bool CPaneLayout::ToggleColumn(IBusinessWnd& pane, int shownMinWidth, int fallbackWidth)
{
    constexpr int kCollapsed = CContentPane::kCollapsedBoardWidth;
    const bool collapse = !IsColumnCollapsed(pane);
    if (collapse) {
        CollapseColumn(pane);
    } else {
        // A remembered width no larger than the collapsed one is useless for showing the column,
        // so the fallback applies.
        pane.m_nFixedWidth = pane.m_nWidthBeforeCollapse > kCollapsed ? pane.m_nWidthBeforeCollapse : fallbackWidth;
        pane.m_nMinWidth = shownMinWidth;
    }
    RecalcLayout();
    return collapse;
}

// With a node, lays out only that subtree within the rectangle it already has. Without one, a
// maximised pane gets the full work area, with no inset; otherwise the whole tree is laid out.
void CPaneLayout::RecalcLayout(ITreeNode* node)
{
    if (node != nullptr) {
        node->Layout();
        return;
    }
    if (m_pMaximised != nullptr && m_pMaximised->GetSafeHwnd() != nullptr) {
        const CRect rect = WorkArea();
        m_pMaximised->MoveWindow(&rect);
        return;
    }
    if (m_pRoot == nullptr)
        return;
    m_pRoot->m_rcNode = PageRect();
    m_pRoot->Layout();
}

void CPaneLayout::Maximise(IBusinessWnd* pane)
{
    if (m_pMaximised != nullptr && m_pMaximised != pane && m_pMaximised->GetSafeHwnd() != nullptr) {
        m_pMaximised->m_bMaximised = 0;
        m_pMaximised->UpdateSkin();
    }
    // Set before RecalcLayout, which reads it to choose the maximised pane over the tree. Null
    // ends here: the tree is neither shown nor laid out again.
    m_pMaximised = pane;
    if (pane == nullptr)
        return;
    pane->m_bMaximised = 1;
    pane->UpdateSkin();
    if (pane->GetSafeHwnd() == nullptr)
        return;
    if (m_pRoot != nullptr)
        m_pRoot->Show(SW_HIDE);
    RecalcLayout();
    pane->ShowWindow(SW_SHOW);
    IBusinessWnd::SetActiveWnd(pane);
}

// Puts a new bar where `pane` stood, with the pane's rectangle, `pane` as first child and
// `newPane` as second. The rest of the page keeps its place.
void CPaneLayout::Split(IBusinessWnd* pane, IBusinessWnd* newPane, int mode, double ratio)
{
    if (pane == nullptr)
        return;
    CSeparateBar* parent = pane->m_pParent;
    auto* bar = new CSeparateBar(pane->m_rcNode, ratio, mode, nullptr, nullptr, parent, 0);
    if (parent != nullptr)
        parent->ReplaceChild(pane, bar);
    else
        m_pRoot = bar;
    bar->m_pParent = parent;
    bar->m_pFirst = pane;
    bar->m_pSecond = newPane;
    pane->m_pParent = bar;
    if (newPane != nullptr)
        newPane->m_pParent = bar;
    // Runs last, since the bar is created without children and has nothing to place until both are
    // linked.
    bar->Layout();
}

void CPaneLayout::UpdateTradeLines(int codeId, int kind, int first, int second)
{
    for (const auto& [id, pane] : m_panes) {
        auto* chart = dynamic_cast<CContentPane*>(pane);
        if (IsChart(chart) && chart->Content() != nullptr && chart->GetCodeId() == codeId)
            chart->Content()->OnTradeEvent(kind, first, second, codeId);
    }
}

void CPaneLayout::ReloadAllTradeLines()
{
    for (const auto& [id, pane] : m_panes) {
        auto* chart = dynamic_cast<CContentPane*>(pane);
        if (IsChart(chart) && chart->Content() != nullptr)
            chart->Content()->ReloadTradeLines();
    }
}

// Drops the references to a pane without deleting it or changing the tree.
void CPaneLayout::Forget(IBusinessWnd* pane)
{
    // Comes before the choice of a new primary pane, so that the forgotten pane cannot be picked
    // again.
    std::erase_if(m_panes, [pane](const auto& entry) { return entry.second == pane; });
    std::erase_if(m_linked, [pane](const auto& entry) { return entry.second == pane; });
    if (m_pPrimary == pane) {
        m_pPrimary = nullptr;
        // The next chart page of the page takes the primary slot.
        if (!m_panes.empty())
            m_pPrimary = m_panes.begin()->second;
    }
    if (m_pMaximised == pane)
        m_pMaximised = nullptr;
    if (m_pQuoteBoard == pane)
        m_pQuoteBoard = nullptr;
}

// Call after the window exists and again whenever m_bLinkage changes; without a window it does
// nothing.
void CPaneLayout::UpdateLinkage(CContentPane* pane)
{
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr)
        return;
    if (pane->m_bLinkage != 0)
        m_linked[pane->GetSafeHwnd()] = pane;
    else
        UnregisterPane(pane->GetSafeHwnd());
}

void CPaneLayout::UnregisterPane(HWND hwnd)
{
    m_linked.erase(hwnd);
}
