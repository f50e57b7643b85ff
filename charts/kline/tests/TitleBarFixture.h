#pragma once
// A chart page with its title bar shown, 1200 pixels wide, in simplified Chinese, for a logged-in
// trader: the helpers the title bar's tests click and read it with.

#include "KLineChartFixture.h"

#include "charts/widgets/RenYiZhouqi.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "foundation/UserUsageHabit.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "ui/LangPublic.h"

#include <QImage>

#include <array>
#include <map>

namespace pxr9::kline::testing {

inline CString TextOf(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// The command items of a menu with their check marks.
inline std::map<UINT, bool> MenuItems(const CMenu& menu)
{
    std::map<UINT, bool> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const UINT id = menu.GetMenuItemID(i); id != 0 && id != static_cast<UINT>(-1)) {
            items[id] = (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
        }
    }
    return items;
}

class TitleBarFixture : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        CopyLanguageTables(sandbox);
        CopyChartImages(sandbox);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        savedCounts = CConfig::GetInstance()->m_nCustomPeriodCounts;
        savedUser = CConfig::GetInstance()->m_strUserName;
        CConfig::GetInstance()->m_strUserName = L"80001"; // the page's choices are kept for a trader
        KLineChartFixture::SetUp();
        view.OnChartCommand(kCmdTitleBar); // the fixture hides the bar for the chart's pictures
        DeliverDays(60, RisingBar);
        ShowChart();
        Resize(1200); // wide enough for every button of the bar
    }

    void Resize(int width)
    {
        frame.MoveWindow(0, 0, width, 400);
        view.MoveWindow(0, 0, width, 400);
        pxr9::gui::MessagePump::ProcessPending();
    }

    void TearDown() override
    {
        CConfig::GetInstance()->m_nCustomPeriodCounts = savedCounts;
        CConfig::GetInstance()->m_strUserName = savedUser;
    }

    pxr9::widgets::CTitleWnd& title() { return view.GetTitleWnd(); }
    CKLineWnd& kline() { return view.GetKLineWnd(); }
    static int SavedChoice(int chartNumber)
    {
        return CUserUsageHabit::GetInstance()->GetChartInt(chartNumber, L"MinuteType", -1);
    }

    // A press on a row button of the mode's row where the user sees it.
    void ClickRowButton(int id, int chartMode = pxr9::charts::kChartModeKLine)
    {
        CVirtualWnd* button = title().FindRowButton(id, chartMode);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_EQ(view.GetScreen().GetChildRect(button).Width() > 0, true) << id << " is laid out";
        const CPoint point = view.GetScreen().ChildToClient(button, 4, 4);
        pxr9::ui::testing::Click(view.GetScreen(), point.x, point.y);
        pxr9::gui::MessagePump::ProcessPending();
    }

    // A click on one of the bar's drop-down buttons, answering its menu with `choose` (0 closes
    // it); returns the menu's items.
    std::map<UINT, bool> ClickAndChoose(CWnd& button, UINT choose)
    {
        std::map<UINT, bool> items;
        pxr9::gui::ScopedPopupMenuPresenter menus([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            items = MenuItems(*request.menu);
            return choose;
        });
        pxr9::ui::testing::Click(button, 5, 5);
        pxr9::gui::MessagePump::ProcessPending();
        return items;
    }

    std::array<int, 3> savedCounts{};
    CString savedUser;
};

// Pixels of the rectangle (in unscaled page coordinates) that stand out from `background` by a
// contrast of 4.5:1 at least: the strokes of a legible caption (3:1 is enough for a glyph).
inline int LegiblePixels(const QImage& picture, double ratio, const CRect& rect, COLORREF background,
                         double least = 4.5)
{
    int count = 0;
    for (int y = static_cast<int>(rect.top * ratio); y < static_cast<int>(rect.bottom * ratio); ++y) {
        for (int x = static_cast<int>(rect.left * ratio); x < static_cast<int>(rect.right * ratio); ++x) {
            count +=
                pxr9::foundation::ContrastRatio(pxr9::ui::testing::PixelAt(picture, x, y), background) >= least ? 1 : 0;
        }
    }
    return count;
}

} // namespace pxr9::kline::testing
