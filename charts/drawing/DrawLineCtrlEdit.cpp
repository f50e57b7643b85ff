// CDrawLineCtrl: deleting, the pane's file, the dialogs, the menu, the hover tip and the
// snail calendar.

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineFiles.h"
#include "charts/drawing/DrawLineCtrl.h"
#include "charts/drawing/LineAnchors.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Paths.h"
#include "platform/gui/Menu.h"
#include "platform/gui/ToolTipCtrl.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

using namespace pxr9::drawing;

namespace {

constexpr UINT kTextDeleteLine = 26100;
constexpr UINT kTextDeleteAll = 26104;
constexpr UINT kTextProperties = 26432;
constexpr UINT kTextDeleteHint = 26436;
constexpr int kTipSize = 200;

CString MenuText(UINT id, const wchar_t* accelerator)
{
    return CTextRes::GetInstance()->LoadStringW(id, 1) + accelerator;
}

} // namespace

bool CDrawLineCtrl::MatchesHitShape(const DrawLineItem& item) const
{
    return IsSameShape(HitShape(), item.type, item.first_point, item.second_point);
}

DrawLineItem* CDrawLineCtrl::FindSelectedItem()
{
    for (DrawLineItem& item : m_lines) {
        if (MatchesHitShape(item))
            return &item;
    }
    return nullptr;
}

void CDrawLineCtrl::DeleteSelectedLine()
{
    const ClipFollowsState follow{*this};
    m_bDrawing = false;
    m_bMoving = false;
    m_bHandle = false;
    m_bDragPaint = false;
    Tool() = kToolNone;
    m_nDrawClicks = 0;
    m_nMoveClicks = 0;
    m_nEditClicks = 0;
    UpdateHoverTip(false, 0, 0);
    // The hit shape is shared by every K-line pane: only the pane whose line the mouse found last
    // removes it, so a line of another pane at the same points stays. Only a pane that lost a line
    // rewrites its file.
    if (Kind().SelectedPane() != m_nPane)
        return;
    m_painter->RemoveShape(HitShape());
    if (DrawLineItem* item = FindSelectedItem(); item != nullptr) {
        m_lines.remove_if([item](const DrawLineItem& line) { return &line == item; });
        m_bHover = false;
        m_bMarks = false;
        SaveLines();
    }
    InvalidateChart();
    InvalidateFeedback();
}

void CDrawLineCtrl::DeleteAllLines()
{
    const ClipFollowsState follow{*this};
    m_bDrawing = false;
    m_bMoving = false;
    m_bHandle = false;
    m_bHover = false;
    m_bMarks = false;
    m_bDragPaint = false;
    m_nDrawClicks = 0;
    m_nMoveClicks = 0;
    m_nEditClicks = 0;
    Tool() = kToolNone;
    // Deleting the K-line chart's lines hides its snail calendar as well.
    if (Kind().IsKLine() && g_SnailCalendarShown != 0)
        SetSnailCalendarShown(false);
    m_painter->ClearShapes();
    m_lines.clear();
    SaveLines();
    InvalidateChart();
    InvalidateFeedback();
}

CString CDrawLineCtrl::GetFilePath(int codeId) const
{
    return m_pChart != nullptr ? Kind().FilePath(*m_pChart, codeId, m_nPane) : CString();
}

void CDrawLineCtrl::LoadLines(int codeId)
{
    m_nCodeId = codeId;
    m_bHasCode = true;
    m_painter->ClearShapes();
    if (m_pChart == nullptr) {
        m_lines.clear();
        return;
    }
    m_lines = LoadDrawLineFile(GetFilePath(codeId), Kind().FileKind(), m_pChart->GetBackgroundColor());
    UpdateLinePositions();
}

bool CDrawLineCtrl::SaveLines()
{
    if (!m_bHasCode || m_pChart == nullptr)
        return false;
    return SaveDrawLineFile(GetFilePath(m_nCodeId), m_lines, Kind().FileKind());
}

void CDrawLineCtrl::AddRestoredLines(std::span<const DrawLineItem> items)
{
    // Once written, the pane's file is the record of the code's lines: a saved state holds an older
    // copy of them, whose anchors may since have been placed on their slots (then it would double
    // a line) or whose lines may since have been deleted.
    if (m_bHasCode && pxr9::core::FileExists(GetFilePath(m_nCodeId)))
        return;
    // A line is known by its type, anchors and text; a state of many lines is matched in one pass.
    using LineKey = std::tuple<DrawLineType, std::int32_t, double, float, std::int32_t, double, float, std::wstring>;
    const auto keyOf = [](const DrawLineItem& line) {
        return LineKey(line.type, line.begin_time, line.begin_offset, line.begin_price, line.end_time, line.end_offset,
                       line.end_price, std::wstring(line.text.GetString()));
    };
    std::set<LineKey> held;
    for (const DrawLineItem& line : m_lines)
        held.insert(keyOf(line));
    for (const DrawLineItem& item : items) {
        // No more than its file could bring: a damaged state of many lines neither stalls the chart
        // nor grows the pane's file beyond what is read back.
        if (static_cast<int>(m_lines.size()) >= kMaxDrawLinesPerFile)
            return;
        if (!held.insert(keyOf(item)).second)
            continue;
        DrawLineItem& added = m_lines.emplace_back(item);
        added.display_color = DisplayColour(added.type, added.color);
    }
}

void CDrawLineCtrl::UpdateLinePositions()
{
    if (m_pChart != nullptr)
        pxr9::drawing::UpdateLinePositions(*m_pChart, m_nPane, m_lines, *m_painter);
}

// --- Dialogs -------------------------------------------------------------------------------------

void CDrawLineCtrl::EditText()
{
    const ClipFollowsState follow{*this};
    DrawLineTextInput input{CString(), m_font, RGB(255, 0, 0)};
    if (m_pDialogs != nullptr && m_bDrawing && m_pDialogs->EditText(input)) {
        m_strText = input.text;
        m_font = input.font;
        m_crTextColor = input.color;
        // The K-line tool also draws its next lines in the text's colour.
        if (Kind().IsKLine())
            m_crColor = input.color;
        FinishLine();
        return;
    }
    PostToolChanged(kLineText);
    Tool() = kToolNone;
    m_bDrawing = false;
}

void CDrawLineCtrl::ShowProperties()
{
    if (m_pChart == nullptr || m_pDialogs == nullptr)
        return;
    const DrawLineItem* found = FindSelectedItem();
    const DrawLineItem item = found != nullptr ? *found : DrawLineItem{};
    DrawLineProperties properties;
    properties.type = item.type;
    properties.time1 = AnchorDisplayTime(*m_pChart, item.begin_time, item.begin_offset);
    properties.price1 = item.begin_price;
    if (!IsOnePointLineType(item.type)) {
        properties.time2 = AnchorDisplayTime(*m_pChart, item.end_time, item.end_offset);
        properties.price2 = item.end_price;
    }
    properties.color = item.color;
    // The dialog runs the program's messages: a symbol or period change, or the mouse over another
    // line, may come in meanwhile. The edit then belongs to lines no longer shown and is dropped.
    const CString file = CurrentFilePath();
    const ShapeRecord shape = HitShape();
    if (!m_pDialogs->EditProperties(properties))
        return;
    if (CurrentFilePath() == file && IsSameShape(HitShape(), shape.type, shape.firstPoint, shape.secondPoint))
        ApplyProperties(properties);
}

void CDrawLineCtrl::ApplyProperties(const DrawLineProperties& properties)
{
    const bool onePoint = IsOnePointLineType(HitShape().type);
    const std::int32_t time1 = SnapTimeToData(*m_pChart, static_cast<std::int32_t>(properties.time1));
    const std::int32_t time2 = onePoint ? static_cast<std::int32_t>(properties.time2)
                                        : SnapTimeToData(*m_pChart, static_cast<std::int32_t>(properties.time2));
    bool changed = false;
    for (DrawLineItem& item : m_lines) {
        if (!MatchesHitShape(item))
            continue;
        item.begin_time = time1;
        item.end_time = time2;
        item.begin_offset = 0.0;
        item.end_offset = 0.0;
        item.begin_price = static_cast<float>(properties.price1);
        item.end_price = static_cast<float>(properties.price2);
        item.color = properties.color;
        item.display_color = DisplayColour(item.type, item.color);
        changed = true;
    }
    if (!changed)
        return;
    UpdateLinePositions();
    SaveLines();
    InvalidateChart();
}

// --- Menu, tip, theme -------------------------------------------------------------------

bool CDrawLineCtrl::ShowContextMenu(int x, int y)
{
    if (!m_bHover && !m_bHandle)
        return false;
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    if (screen == nullptr || screen->GetSafeHwnd() == nullptr)
        return false;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdDeleteSelectedLine, MenuText(kTextDeleteLine, L"(&E)"));
    menu.AppendMenu(MF_STRING, kCmdDeleteAllLines, MenuText(kTextDeleteAll, L"(&A)"));
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdSelectedLineProperties, MenuText(kTextProperties, L"(&P)"));
    CPoint point = screen->ChildToClient(m_pChart->GetWnd(), x, y);
    screen->ClientToScreen(&point);
    const CString file = CurrentFilePath();
    // No command when the chart (and with it the page that owns this tool) went while the menu was
    // open: this tool may be gone then, and nothing of it is touched.
    const UINT command = menu.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, point.x, point.y, screen);
    // The command acts on this tool's chart kind and on the lines the menu was opened over: after a
    // symbol or period change delivered while the menu was open it does nothing.
    if (command != 0 && m_pCommands != nullptr && CurrentFilePath() == file)
        m_pCommands->RunLineCommand(command, Kind().Id());
    return true;
}

void CDrawLineCtrl::UpdateHoverTip(bool show, int x, int y)
{
    CVirtualScreen* screen = m_pChart != nullptr ? m_pChart->GetScreen() : nullptr;
    if (m_pToolTip == nullptr || m_pToolTip->GetSafeHwnd() == nullptr || screen == nullptr)
        return;
    CString text;
    CRect rect;
    if (show) {
        CTextRes* texts = CTextRes::GetInstance();
        const UINT name = HoverTextOfType(HitShape().type);
        const CString title = (name != 0 ? texts->LoadStringW(name, 1) : CString()) + L"（" +
                              texts->LoadStringW(kTextDeleteHint, 1) + L"）";
        text.Format(L"%s\r\n%.4f", title.GetString(), static_cast<double>(m_pChart->YToPrice(y, m_nPane)));
        const CPoint centre = screen->ChildToClient(m_pChart->GetWnd(), x, y);
        rect =
            CRect(centre.x - kTipSize / 2, centre.y - kTipSize / 2, centre.x + kTipSize / 2, centre.y + kTipSize / 2);
    }
    if (text == Kind().LastTip())
        return;
    Kind().LastTip() = text;
    m_pToolTip->UpdateTipText(text, screen, 1);
    m_pToolTip->SetToolRect(screen, 1, &rect);
}

void CDrawLineCtrl::RefreshDisplayColours()
{
    for (DrawLineItem& item : m_lines)
        item.display_color = DisplayColour(item.type, item.color);
    UpdateLinePositions();
    InvalidateChart();
}
