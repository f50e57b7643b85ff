// The buttons of CKLineWnd's title rows: an indicator's name selects the indicator (and asks the
// page for its parameters); each titled line of it carries a check box that turns the line off and
// on. The mouse over a button frames it.

#include "charts/kline/KLineWnd.h"

#include "charts/intraday/LegendImages.h"
#include "outside/widgetry/ImageObj.h"
#include "charts/kline/ChartCommands.h"
#include "platform/gui/SavedDC.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Pen.h"
#include "ui/VirtualScreen.h"

#include <utility>

using namespace pxr9::kline;

namespace {

constexpr int kCheckBoxSide = 10;
constexpr int kCheckBoxLeft = 3; // from the button's left edge

bool Holds(const CRect& rect, int x, int y)
{
    return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

} // namespace

CKLineWnd::TitleButtonFlags CKLineWnd::TitleFlagsOf(int pane, int ordinal, const IndicatorObject& indicator,
                                                    int button) const
{
    const TitleFlags* flags = nullptr;
    if (pane > 0) {
        flags = &m_paneTitleFlags[static_cast<std::size_t>(pane)];
    } else if (ordinal >= 0 && ordinal < static_cast<int>(m_mainTitleFlags.size())) {
        flags = &m_mainTitleFlags[static_cast<std::size_t>(ordinal)];
    }
    if (flags == nullptr || flags->indicator != &indicator || flags->name != indicator.Name() || button < 0 ||
        button >= static_cast<int>(flags->buttons.size())) {
        return TitleButtonFlags{};
    }
    return flags->buttons[static_cast<std::size_t>(button)];
}

CKLineWnd::TitleButtonFlags& CKLineWnd::TitleFlagsFor(int pane, int ordinal, const IndicatorObject& indicator,
                                                      int button)
{
    if (pane == 0 && ordinal >= static_cast<int>(m_mainTitleFlags.size())) {
        m_mainTitleFlags.resize(static_cast<std::size_t>(ordinal) + 1);
    }
    TitleFlags& flags = pane > 0 ? m_paneTitleFlags[static_cast<std::size_t>(pane)]
                                 : m_mainTitleFlags[static_cast<std::size_t>(ordinal)];
    if (flags.indicator != &indicator || flags.name != indicator.Name()) {
        flags = TitleFlags{&indicator, indicator.Name(), {}}; // another indicator: its buttons start afresh
    }
    if (button >= static_cast<int>(flags.buttons.size())) {
        flags.buttons.resize(static_cast<std::size_t>(button) + 1);
    }
    return flags.buttons[static_cast<std::size_t>(button)];
}

void CKLineWnd::UpdateTitleHover(int x, int y)
{
    int pane = -1;
    int part = -1;
    const bool inTitleRow = m_geometry.HitTest(x, y, pane, part) && part == kPartTitleRow;
    if (m_pScreen == nullptr || (!inTitleRow && m_nTitleHoverPane < 0)) {
        return; // nothing to frame and nothing framed: the rows are not laid out at all
    }
    CClientDC dc(m_pScreen);
    pxr9::gui::SavedDC saved(dc);
    SelectTitleFont(dc);
    // Only the row under the mouse and the row framed before can change.
    const int underMouse = inTitleRow ? pane : -1;
    const int framedBefore = std::exchange(m_nTitleHoverPane, -1);
    for (const int row : {underMouse, framedBefore != underMouse ? framedBefore : -1}) {
        if (row < 0)
            continue;
        for (const TitleRun& run : LayoutTitleRow(dc, row)) {
            if (run.button < 0) {
                continue;
            }
            const bool inside = Holds(run.rect, x, y);
            if (inside)
                m_nTitleHoverPane = row;
            if (inside != run.hover) {
                TitleFlagsFor(row, run.ordinal, *run.indicator, run.button).hover = inside ? 1 : 0;
                m_pScreen->InvalidateChild(2, this, &run.rect);
            }
        }
    }
}

bool CKLineWnd::ClickTitleButton(int x, int y)
{
    int pane = -1;
    int part = -1;
    if (!m_geometry.HitTest(x, y, pane, part) || part != kPartTitleRow) {
        return false;
    }
    const auto run = TitleRunAt(pane, x, y);
    if (!run || run->button < 0) {
        return false;
    }
    if (run->button == 0) {
        Select(run->indicator, pane);
        PostToPage(kCmdIndicatorParameters); // the page opens the indicator's parameters
        return true;
    }
    TitleButtonFlags& flags = TitleFlagsFor(pane, run->ordinal, *run->indicator, run->button);
    flags.toggled = flags.toggled ? 0 : 1;
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(2, this, &run->rect);
    }
    Redraw(); // the line comes or goes
    return false;
}

void CKLineWnd::DrawTitleButton(CDC& dc, const TitleRun& run) const
{
    if (run.hover) {
        CPen pen(PS_SOLID, 1, m_palette.AxisLineColour());
        dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&run.rect);
    }
    if (run.button > 0) {
        const int top = run.rect.top + (run.rect.Height() - kCheckBoxSide) / 2 + 1;
        const CRect box(run.rect.left + kCheckBoxLeft, top, run.rect.left + kCheckBoxLeft + kCheckBoxSide,
                        top + kCheckBoxSide);
        pxr9::intraday::LegendCheckBox(m_palette.whiteStyle).DrawPng(&dc, box, run.toggled ? 1 : 0);
    }
}
