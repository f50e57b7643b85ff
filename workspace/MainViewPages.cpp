// The main view's page model: default pages, pages read from and written to the local store, the
// page factory and the page list.

#include "workspace/MainView.h"

#include "workspace/ToolsView.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/WorkspaceTexts.h"

#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "outside/stashbook/Stashbook.h"

#include <algorithm>
#include <cstring>

namespace {

using pxr9::workspace::PaneTreeEntry;
namespace text = pxr9::workspace::text;

constexpr int kPageType = DB_CONFIG_PAGE_LAYOUT;
constexpr int kMaxChartNumber = 4;

bool IsStoredLatestName(const CString& name)
{
    return name == kStoredLatestPage || name == kStoredLatestPageTraditional;
}

// A side column (quote board, tick list) the user left collapsed starts collapsed; `shownKey` is
// its "MainGrid" setting.
void StartCollapsedWhenHidden(IBusinessWnd& pane, const wchar_t* shownKey)
{
    if (ReadUserSettingInt(L"MainGrid", shownKey, 1) == 0)
        CPaneLayout::CollapseColumn(pane);
}

// The quote board column's width the user left ([MainGrid] LeftFrameWidth, never below the board's
// minimum), kept in the user habit, which restores a collapsed board to it and compares a dragged
// width with it.
int LoadLeftFrameWidth()
{
    const int width = std::max(ReadUserSettingInt(L"MainGrid", L"LeftFrameWidth", CMainView::kQuoteBoardMinWidth),
                               CMainView::kQuoteBoardMinWidth);
    CUserUsageHabit::GetInstance()->SetLeftFrameWidth(width);
    return width;
}

int FirstCodeToShow()
{
    return CData::GetInstance()->GetDict().GetFirstQueryCodeId();
}

// Reads a whole blob of the store in its two steps; nothing when it is missing or empty.
template <typename LoadCall>
std::optional<std::vector<std::uint8_t>> LoadBlob(const LoadCall& load)
{
    int size = 0;
    if (load(nullptr, size) == 0 || size <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> blob(static_cast<std::size_t>(size));
    int filled = size;
    if (load(blob.data(), filled) == 0 || filled != size)
        return std::nullopt;
    return blob;
}

} // namespace

std::optional<std::pair<IBusinessWnd*, CContentPane*>> CMainView::CreateBoardAndChart()
{
    auto board = std::make_unique<CContentPane>(kPaneQuoteBoard, m_maker);
    if (!board->CreatePane(this, CRect(), kDefaultBoardId))
        return std::nullopt;
    IBusinessWnd* boardPane = board.release();
    m_layout.m_pHost = this;
    CContentPane* chart = m_layout.CreateChartPane(0, FALSE, 0, 1);
    m_layout.m_pPrimary = chart;
    return std::pair{boardPane, chart};
}

void CMainView::InitDefaultPage()
{
    WriteRunLog(1, L"MainView::InitDefaultPage start.");
    ClearPage();
    const auto panes = CreateBoardAndChart();
    if (!panes)
        return;
    const auto [boardPane, chart] = *panes;
    const CRect page = m_layout.PageRect();
    const double ratio = page.Width() > 0 ? 300.0 / page.Width() : 0.3;
    m_layout.m_pRoot = new CSeparateBar(page, ratio, 2, boardPane, chart, nullptr, 2);
    IBusinessWnd* ticks = AddTickListPane(chart);
    boardPane->m_nFixedWidth = LoadLeftFrameWidth();
    StartCollapsedWhenHidden(*boardPane, L"ReportViewShow");
    if (ticks != nullptr)
        StartCollapsedWhenHidden(*ticks, L"FenbiViewShow");
    m_layout.m_pQuoteBoard = boardPane;
    AddToolsView();
    m_layout.ArrangeCharts(CUserUsageHabit::GetInstance()->GetChartMode());
    ActivateAfterLoad();
    m_layout.InitPrimaryChart(FirstCodeToShow());
    if (ticks != nullptr)
        ticks->LoadLayout(ticks->SaveLayout()); // its start state shows the first symbol
    WriteRunLog(1, L"MainView::InitDefaultPage end.");
}

void CMainView::ApplyChartMode(int chartMode)
{
    const bool hadActive = IBusinessWnd::GetActiveWnd() != nullptr;
    if (!m_layout.ApplyChartMode(chartMode))
        return;
    // The new arrangement is laid out in the page: a pane that was maximised gives the page back, or
    // it would cover the new charts' neighbours while they show over it.
    if (IBusinessWnd* maximised = m_layout.m_pMaximised; maximised != nullptr && maximised->GetSafeHwnd() != nullptr)
        RestorePane(maximised);
    // A pane the arrangement removed is no longer the active one.
    IBusinessWnd* active = IBusinessWnd::GetActiveWnd();
    if (active == nullptr && hadActive)
        active = m_layout.m_pPrimary;
    if (active == nullptr || active->GetSafeHwnd() == nullptr) {
        ActivateAfterLoad();
        return;
    }
    // Activated again, so the frame's menus follow the page as it is now.
    IBusinessWnd::SetActiveWnd(active);
    m_layout.RecalcLayout();
    Invalidate(FALSE);
}

void CMainView::AddToolsView()
{
    auto tools = std::make_unique<CToolsView>(m_maker);
    const CRect page = m_layout.PageRect();
    if (m_layout.m_pPrimary == nullptr || !tools->CreatePane(this, page, CToolsView::kPaneId))
        return;
    m_pToolsView = tools.release();
    const double height = std::max(page.Height(), CToolsView::kFixedHeight + 1);
    m_layout.Split(m_layout.m_pPrimary, m_pToolsView, 3, (height - CToolsView::kFixedHeight) / height);
}

IBusinessWnd* CMainView::AddTickListPane(IBusinessWnd* chart)
{
    auto ticks = std::make_unique<CContentPane>(kPaneTickList, m_maker);
    if (!ticks->CreatePane(this, m_layout.PageRect(), kDefaultTickListId))
        return nullptr;
    IBusinessWnd* pane = ticks.release();
    m_layout.Split(chart, pane, 2, 0.8);
    pane->m_nFixedWidth = kTickListWidth;
    return pane;
}

void CMainView::InitDefaultPage2()
{
    WriteRunLog(1, L"MainView::InitDefaultPage2 start.");
    ClearPage();
    // The four charts start from their own defaults, not from the chart the trader changed last.
    if (m_maker != nullptr)
        m_maker->ForgetChartTemplates();
    const auto panes = CreateBoardAndChart();
    if (!panes)
        return;
    const auto [boardPane, chart] = *panes;
    const CRect page = m_layout.PageRect();
    const double ratio = page.Height() > 0 ? 310.0 / page.Height() : 0.4;
    m_layout.m_pRoot = new CSeparateBar(page, ratio, 1, boardPane, chart, nullptr, 0);
    m_layout.m_pQuoteBoard = boardPane;
    // The charts' tool strip lies above them here too: the charts' price-line menu and right-space
    // switch act through it.
    AddToolsView();
    m_layout.SetFourCharts();
    ActivateAfterLoad();
    m_layout.InitPrimaryChart(FirstCodeToShow());
}

void CMainView::ActivateAfterLoad()
{
    IBusinessWnd* maximised = m_layout.m_pMaximised;
    if (maximised != nullptr && maximised->GetSafeHwnd() != nullptr)
        IBusinessWnd::SetActiveWnd(maximised);
    else if (m_layout.m_pRoot != nullptr)
        m_layout.m_pRoot->ActivateFirstPane();
    m_layout.RecalcLayout();
    Invalidate(FALSE);
}

void CMainView::LoadPageList()
{
    m_pageList.clear();
    CStashbook::GetInstance()->LoadUserAllLayoutBlobInfo(kPageType, m_pageList);
    m_pageListStore = CStashbook::GetInstance()->GetUserDbPath();
    LocalizeLatestPageName();
}

void CMainView::LoadLatestPage()
{
    // Every login and account switch comes here: the user's own board width, whatever page shows.
    LoadLeftFrameWidth();
    CString name;
    for (const _LayoutInfo& entry : m_pageList) {
        if (entry.nFlag == 1) {
            name = entry.strName;
            break;
        }
    }
    if (name == text::Load(text::kLatestPage))
        name = kStoredLatestPage;
    if (name.IsEmpty()) {
        LoadFallbackPage(CString());
    } else {
        const auto blob = LoadBlob([&name](void* buffer, int& size) {
            return CStashbook::GetInstance()->LoadUserLayoutBlobInfo(kPageType, name, buffer, size);
        });
        if (!blob) {
            LoadFallbackPage(L"the start page \"" + name + L"\" is not in the store");
        } else if (LoadPageFromBlob(*blob) == 0) {
            LoadFallbackPage(L"the start page \"" + name + L"\" could not be read");
        } else {
            ShowPageName(IsStoredLatestName(name) ? text::Load(text::kLatestPage) : name);
        }
    }
    WriteRunLog(1, L"MainView::LoadLatestPage shows \"%s\".", m_strCurrentPage.GetString());
    RecalcFrameLayout();
}

void CMainView::LoadFallbackPage(const CString& reason)
{
    if (!reason.IsEmpty())
        WriteRunLog(1, L"MainView: %s; the default page is shown.", reason.GetString());
    if (!LoadDefaultBlob())
        InitDefaultPage();
    ShowPageName(text::Load(text::kFirstDefaultPage));
}

bool CMainView::LoadDefaultBlob()
{
    const auto blob = LoadBlob([](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadDefaultConfigParamBlobInfo(kPageType, buffer, size);
    });
    if (!blob)
        return false;
    if (LoadPageFromBlob(*blob) != 0)
        return true;
    WriteRunLog(1, L"MainView: the stored default page could not be read; the built-in page is shown.");
    return false;
}

int CMainView::LoadPageFromBlob(std::span<const std::uint8_t> blob)
{
    ClearPage();
    const pxr9::workspace::PaneTreeReadResult read = pxr9::workspace::ReadPaneTreeBlob(blob);
    for (const CString& problem : read.problems)
        WriteRunLog(1, L"MainView: damaged page (%d bytes): %s", static_cast<int>(blob.size()), problem.GetString());
    if (read.root == nullptr)
        return 0;
    m_layout.m_pHost = this;
    int chartNumber = 1;
    m_layout.m_pRoot = BuildTree(*read.root, chartNumber);
    if (m_layout.m_pRoot == nullptr) {
        WriteRunLog(1, L"MainView: no pane of the page could be created.");
        return 0;
    }
    // A page saved without the tool strip (made with the new-page command before its charts had
    // one) gets it back over its first chart.
    if (m_pToolsView == nullptr)
        AddToolsView();
    if (IBusinessWnd* single = m_layout.m_pRoot->AsPane(); single != nullptr)
        single->m_bCaptionButton = 0;
    IBusinessWnd* maximised = m_layout.m_pMaximised;
    if (maximised != nullptr && maximised->GetSafeHwnd() != nullptr) {
        m_layout.m_pRoot->Show(SW_HIDE);
        maximised->ShowWindow(SW_SHOW);
    }
    ActivateAfterLoad();
    return 1;
}

ITreeNode* CMainView::BuildTree(const PaneTreeEntry& entry, int& chartNumber)
{
    if (entry.IsPane())
        return CreatePaneFromState(entry, chartNumber);
    ITreeNode* first = BuildTree(*entry.first, chartNumber);
    ITreeNode* second = BuildTree(*entry.second, chartNumber);
    // A pane that could not be created leaves its place to its sibling.
    if (first == nullptr || second == nullptr)
        return first != nullptr ? first : second;
    const PaneSplitRecord& record = *entry.split;
    const CRect rect(record.left, record.top, record.right, record.bottom);
    return new CSeparateBar(rect, record.ratio, record.mode, first, second, nullptr, 0);
}

IBusinessWnd* CMainView::CreatePaneFromState(const PaneTreeEntry& entry, int& chartNumber)
{
    const PaneStateHeader header = entry.Header();
    // A page comes back with the panes it was saved with: the tick list keeps its column's width
    // and the chart tool strip (one per page) its band.
    const bool toolStrip = header.kind == kPaneToolStrip && m_pToolsView == nullptr;
    std::unique_ptr<IBusinessWnd> pane;
    if (header.kind == kPaneQuoteBoard)
        pane = std::make_unique<CContentPane>(kPaneQuoteBoard, m_maker);
    else if (header.kind == kPaneChart)
        pane = std::make_unique<CContentPane>(kPaneChart, m_maker, std::min(chartNumber++, kMaxChartNumber));
    else if (header.kind == kPaneTickList)
        pane = std::make_unique<CContentPane>(kPaneTickList, m_maker);
    else if (toolStrip)
        pane = std::make_unique<CToolsView>(m_maker);
    else
        pane = std::make_unique<IBusinessWnd>();
    if (header.kind == kPaneTickList)
        pane->m_nFixedWidth = kTickListWidth;
    if (header.maximised != 0) {
        pane->m_bMaximised = 1;
        m_layout.m_pMaximised = pane.get();
    }
    if (!pane->CreatePane(this, CRect(0, 0, 10, 10), toolStrip ? CToolsView::kPaneId : IBusinessWnd::kPaneId)) {
        if (m_layout.m_pMaximised == pane.get())
            m_layout.m_pMaximised = nullptr;
        return nullptr;
    }
    pane->LoadLayout(entry.state);
    IBusinessWnd* created = pane.release();
    if (toolStrip)
        m_pToolsView = static_cast<CToolsView*>(created);
    if (header.kind == kPaneChart)
        m_layout.RegisterChartPane(static_cast<CContentPane*>(created));
    else if (header.kind == kPaneQuoteBoard && m_layout.m_pQuoteBoard == nullptr)
        m_layout.m_pQuoteBoard = created;
    return created;
}

void CMainView::ClearPage()
{
    // Whatever takes the page's place, a new page that was shown is no longer there to be saved.
    m_bNewPage = 0;
    m_layout.m_pMaximised = nullptr;
    m_pHoverBar = nullptr;
    m_pDragBar = nullptr;
    IBusinessWnd::SetActiveWnd(nullptr);
    m_layout.Clear();
    ITreeNode* root = m_layout.m_pRoot;
    m_layout.m_pRoot = nullptr;
    if (root != nullptr) {
        if (IBusinessWnd* single = root->AsPane(); single != nullptr && single->GetSafeHwnd() != nullptr)
            single->DestroyWindow();
        delete root;
    }
    m_layout.m_pQuoteBoard = nullptr;
    m_layout.m_pPrimary = nullptr;
    m_pToolsView = nullptr;
}

std::vector<std::uint8_t> CMainView::SerializePage()
{
    std::vector<std::uint8_t> blob;
    if (m_layout.m_pRoot == nullptr)
        return blob;
    blob.reserve(static_cast<std::size_t>(std::max(m_layout.m_pRoot->GetSerialSize(), 0)));
    int sequence = 0;
    m_layout.m_pRoot->Serialize(blob, sequence);
    return blob;
}

int CMainView::SavePage(const CString& name, int id, int flag, int* size)
{
    const std::vector<std::uint8_t> blob = SerializePage();
    if (size != nullptr)
        *size = static_cast<int>(blob.size());
    if (blob.empty())
        return 0;
    return CStashbook::GetInstance()->SavUserLayoutBlobInfo(kPageType, name, id, flag, blob.data(),
                                                            static_cast<int>(blob.size()));
}

int CMainView::SaveLatestPage()
{
    // The store replaces a page of the same name in one transaction: the old latest page stays
    // until the new one is written.
    int size = 0;
    return SavePage(kStoredLatestPage, FindPageId(text::Load(text::kLatestPage)), 0, &size);
}

void CMainView::SavePageList()
{
    if (CStashbook::GetInstance()->GetUserDbPath() != m_pageListStore) {
        WriteRunLog(1, L"MainView: the page list of %s is not written into %s.", m_pageListStore.GetString(),
                    CStashbook::GetInstance()->GetUserDbPath().GetString());
        return;
    }
    std::list<_LayoutInfo> stored = m_pageList;
    const CString latest = text::Load(text::kLatestPage);
    for (_LayoutInfo& entry : stored) {
        if (entry.strName == latest)
            entry.strName = kStoredLatestPage;
    }
    CStashbook::GetInstance()->SaveUserAllLayoutBlobInfo(kPageType, &stored);
}

IBusinessWnd* CMainView::ChangePaneKind(IBusinessWnd* pane, int kind, std::unique_ptr<PageParam> param)
{
    if (pane == nullptr)
        return nullptr;
    const std::vector<std::uint8_t> current = pane->SaveLayout();
    const int currentKind = current.size() >= sizeof(std::int32_t) ? pane->GetBusinessType() : -1;
    if (currentKind == kind) {
        pane->LoadLayout(param != nullptr ? AsBytes(*param) : std::span<const std::uint8_t>());
        return nullptr;
    }
    if (pane->GetBusinessType() != kPaneEmpty) {
        PaneKindHistory& history = pane->History();
        const auto same = std::find_if(history.begin(), history.end(),
                                       [kind](const auto& state) { return ReadPaneStateHeader(state).kind == kind; });
        if (same != history.end())
            history.erase(same);
        history.push_back(current);
    }
    return CreatePaneOfKind(pane, kind, param != nullptr ? AsBytes(*param) : std::span<const std::uint8_t>());
}

IBusinessWnd* CMainView::CreatePaneOfKind(IBusinessWnd* pane, int kind, std::span<const std::uint8_t> state)
{
    if (pane == nullptr || (kind != kPaneQuoteBoard && kind != kPaneChart))
        return nullptr;
    PaneStateHeader fresh;
    fresh.maximised = pane->m_bMaximised;
    fresh.linkage = pane->m_bLinkage;
    const std::vector<std::uint8_t> copy(state.begin(), state.end());
    IBusinessWnd* created = ReplacePane(pane, kind);
    if (created == nullptr)
        return nullptr;
    if (copy.empty())
        created->LoadLayout({reinterpret_cast<const std::uint8_t*>(&fresh), sizeof(fresh)});
    else
        created->LoadLayout(copy);
    created->KeyboardWindow()->SetFocus();
    return created;
}

IBusinessWnd* CMainView::ReplacePane(IBusinessWnd* pane, int kind)
{
    const int chartNumber = 1;
    auto replacement = std::make_unique<CContentPane>(kind, m_maker, chartNumber);
    replacement->m_pParent = pane->m_pParent;
    replacement->TakeHistory(*pane);
    if (!replacement->CreatePane(this, CRect())) {
        pane->TakeHistory(*replacement);
        return nullptr;
    }
    CContentPane* created = replacement.release();
    created->m_rcNode = pane->m_rcNode;
    // The new pane keeps the column's width; a collapsed column comes back at the width it had.
    const bool collapsedColumn = CPaneLayout::IsColumnCollapsed(*pane);
    created->m_nFixedWidth = collapsedColumn ? pane->m_nWidthBeforeCollapse : pane->m_nFixedWidth;
    created->m_nFixedHeight = pane->m_nFixedHeight;
    if (CSeparateBar* parent = pane->m_pParent; parent != nullptr) {
        parent->ReplaceChild(pane, created);
    } else {
        m_layout.m_pRoot = created;
        created->m_bCaptionButton = 0;
    }
    const bool wasMaximised = m_layout.m_pMaximised == pane;
    const bool wasActive = IBusinessWnd::GetActiveWnd() == pane;
    const bool wasQuoteBoard = m_layout.m_pQuoteBoard == pane;
    // The old pane leaves every registry when its window goes.
    pane->DestroyWindow();
    delete pane;
    if (wasMaximised) {
        m_layout.m_pMaximised = created;
        created->m_bMaximised = 1;
    }
    if (kind == kPaneChart)
        m_layout.RegisterChartPane(created);
    else if (wasQuoteBoard || m_layout.m_pQuoteBoard == nullptr)
        m_layout.m_pQuoteBoard = created;
    if (kind == kPaneChart && m_pToolsView == nullptr) {
        // The first chart of a page made with the new-page command gets the charts' tool strip,
        // through which its price-line switches act.
        AddToolsView();
        m_layout.RecalcLayout();
    }
    if (wasActive)
        IBusinessWnd::SetActiveWnd(created);
    if (collapsedColumn)
        m_layout.RecalcLayout(); // the column opens again: its neighbours give it room
    else
        created->Layout();
    return created;
}

void CMainView::GoBack(IBusinessWnd* pane)
{
    if (pane == nullptr)
        return;
    if (pane->HasHistory() && !pane->History().empty()) {
        std::vector<std::uint8_t> state = std::move(pane->History().back());
        pane->History().pop_back();
        PaneStateHeader header = ReadPaneStateHeader(state);
        header.headerSize = kPaneStateHeaderSize;
        header.maximised = pane->m_bMaximised;
        header.linkage = pane->m_bLinkage;
        if (state.size() >= sizeof(header))
            std::memcpy(state.data(), &header, sizeof(header));
        CreatePaneOfKind(pane, header.kind, state);
        return;
    }
    if (pane->GetBusinessType() != kPaneQuoteBoard)
        CreatePaneOfKind(pane, kPaneQuoteBoard, {});
}

int CMainView::SetDefaultPage(const CString& name)
{
    int matched = 0;
    for (_LayoutInfo& entry : m_pageList) {
        entry.nFlag = entry.strName == name ? 1 : 0;
        matched |= entry.nFlag;
    }
    return matched;
}

int CMainView::FindPageId(const CString& name) const
{
    for (const _LayoutInfo& entry : m_pageList) {
        if (entry.strName == name)
            return entry.nId;
    }
    return NextPageId();
}

int CMainView::NextPageId() const
{
    int next = 0;
    for (const _LayoutInfo& entry : m_pageList)
        next = std::max(next, entry.nId + 1);
    return next;
}

void CMainView::ApplyPageOrder(const std::list<_LayoutInfo>& order)
{
    m_pageList = order;
}

void CMainView::LocalizeLatestPageName()
{
    // The entry is found under its stored name or the name the previous language gave it, so that a
    // run through another language and back still knows it.
    const CString shown = text::Load(text::kLatestPage);
    for (_LayoutInfo& entry : m_pageList) {
        if (IsStoredLatestName(entry.strName) || (!m_latestPageShown.IsEmpty() && entry.strName == m_latestPageShown))
            entry.strName = shown;
    }
    if (!m_latestPageShown.IsEmpty() && m_strCurrentPage == m_latestPageShown)
        ShowPageName(shown);
    m_latestPageShown = shown;
}

void CMainView::LoadListedPage(int position)
{
    if (position < 0 || position >= static_cast<int>(m_pageList.size()))
        return;
    const _LayoutInfo& entry = *std::next(m_pageList.begin(), position);
    const CString shown = entry.strName;
    const CString stored = shown == text::Load(text::kLatestPage) ? CString(kStoredLatestPage) : shown;
    const auto blob = LoadBlob([&stored](void* buffer, int& size) {
        return CStashbook::GetInstance()->LoadUserLayoutBlobInfo(kPageType, stored, buffer, size);
    });
    if (!blob || LoadPageFromBlob(*blob) == 0) {
        LoadFallbackPage(L"the page \"" + shown + L"\" could not be read");
    } else {
        ShowPageName(shown);
    }
    RecalcFrameLayout();
}

int CMainView::NextListedPage() const
{
    if (m_pageList.empty())
        return -1;
    const auto shown = std::find_if(m_pageList.begin(), m_pageList.end(),
                                    [this](const _LayoutInfo& entry) { return entry.strName == m_strCurrentPage; });
    if (shown == m_pageList.end())
        return 0;
    return static_cast<int>((std::distance(m_pageList.begin(), shown) + 1) % std::ssize(m_pageList));
}

void CMainView::ShowPageName(const CString& name)
{
    m_strCurrentPage = name;
    if (m_pageNameTarget != nullptr)
        ::SendMessage(m_pageNameTarget, WM_STATUS_PAGENAME, reinterpret_cast<WPARAM>(name.GetString()), 0);
}
