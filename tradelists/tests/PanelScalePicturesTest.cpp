// Pictures of the positions panel for a reader to look at, in the dark and the light theme, in
// simplified Chinese and English, at 100 % and 200 %: every tab, expanded and collapsed where a
// summary stands beside the list, at the docked and at the floating size, empty and with 500
// positions and 500 pending orders; then the account pane and the swap report. They are written
// under screenshots/panel-looks/ beside the test program. In each picture with rows the amounts
// stand at the right of their cells, profits and losses are drawn in their own colours, which
// differ and stand out from the rows' backgrounds by at least 4.5 : 1, and every column is at least
// as wide as its widest text among the 500 rows.

#include "tradelists/ListGridStyle.h"
#include "testsupport/SourceTree.h"
#include "tradelists/tests/PanelBookScene.h"
#include "workspace/DragWnd.h"

#include "foundation/ColorManager.h"
#include "marketdata/DisplayLanguage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Screenshot.h"
#include "outside/glossa/TextRes.h"
#include "tradelists/DlgIntrest.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pxr9::tradelists {
namespace {

constexpr int kSimplifiedChinese = 0;
constexpr int kEnglish = 2;
const char* const kTabNames[] = {"positions", "orders", "deals", "results", "messages"};

struct Look
{
    int theme;
    const char* themeName;
    int language;
    const char* languageName;
};
constexpr Look kLooks[] = {
    {CColorManager::kDarkTheme, "dark", kSimplifiedChinese, "zh"},
    {CColorManager::kDarkTheme, "dark", kEnglish, "en"},
    {CColorManager::kLightTheme, "light", kSimplifiedChinese, "zh"},
    {CColorManager::kLightTheme, "light", kEnglish, "en"},
};

struct Placement
{
    const char* name;
    int width;
    int height;
};
constexpr Placement kPlacements[] = {
    {"docked", 1200, 360},
    {"floating", static_cast<int>(CDragWnd::kMinStoredSize.cx), static_cast<int>(CDragWnd::kMinStoredSize.cy)}};

// The contrast ratio of two colours as the web's accessibility guidelines define it.
double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double value) {
            value /= 255.0;
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
    };
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor FromColorRef(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class PanelLooks : public testing::PanelBookScene
{
protected:
    PanelLooks() : PanelBookScene(50, 10) {}

    void TearDown() override
    {
        UseLook({CColorManager::kDarkTheme, "dark", kSimplifiedChinese, "zh"});
        PanelBookScene::TearDown();
    }

    void UseLook(const Look& look)
    {
        CLangPublic::GetInstance()->SetLanguage(look.language);
        CTextRes::GetInstance()->SetLangType(look.language);
        marketdata::SetDisplayLanguage(look.language);
        pxr9::testing::UseProgramTheme(look.theme);
        // The trading dialog's language switch, as the program makes it.
        windows.ApplyLanguage();
        windows.ApplySkin();
        gui::MessagePump::ProcessPending();
    }

    static QString Folder()
    {
        const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("panel-looks").string());
        QDir().mkpath(folder);
        return folder;
    }

    // Saves the window at 100 % and 200 % and returns the 100 % picture.
    static QImage Save(const CWnd& window, const std::string& name)
    {
        QImage normal;
        for (const int percent : {100, 200}) {
            const QImage picture = gui::GrabWindowAtScale(window, percent / 100.0);
            EXPECT_FALSE(picture.isNull()) << name;
            picture.save(Folder() + "/" + QString::fromStdString(name) + "-" + QString::number(percent) + ".png");
            if (percent == 100)
                normal = picture;
        }
        return normal;
    }

    WgtDll::CGridCtrl2& GridOf(int tab)
    {
        WgtDll::CGridCtrl2* grids[] = {&Panel().PositionsGrid(), &Panel().OrdersGrid(), &Panel().DealsGrid(),
                                       &Panel().ResultsGrid(), &Panel().MessagesGrid()};
        return *grids[tab];
    }

    // Every panel picture of one look, one state ("empty" or "rows").
    void TakePanelPictures(const Look& look, const std::string& state)
    {
        for (const Placement& placement : kPlacements) {
            Panel().SetWindowPos(nullptr, 0, 0, placement.width, placement.height, SWP_NOZORDER | SWP_NOMOVE);
            for (const bool expanded : {true, false}) {
                if (Panel().IsExpanded() != expanded)
                    Panel().SendMessage(CDlgIndent::kExpandMessage, 0, 0);
                for (int tab = 0; tab < 5; ++tab) {
                    const bool hasSummary = tab == CDlgIndent::kPositionsTab || tab == CDlgIndent::kResultsTab;
                    if (!expanded && !hasSummary)
                        continue;
                    Panel().SelectTab(tab);
                    gui::MessagePump::ProcessPending();
                    const std::string name = std::string(kTabNames[tab]) + "-" + (expanded ? "expanded" : "collapsed") +
                                             "-" + placement.name + "-" + state + "-" + look.themeName + "-" +
                                             look.languageName;
                    const QImage picture = Save(Panel(), name);
                    if (state == "rows" && !picture.isNull())
                        CheckGridPicture(GridOf(tab), picture, name);
                }
            }
        }
    }

    // The picture's colour at a point of the grid (in the grid's own coordinates).
    QColor PixelOf(WgtDll::CGridCtrl2& grid, const QImage& picture, int x, int y)
    {
        CRect gridRect;
        grid.GetWindowRect(&gridRect);
        Panel().ScreenToClient(&gridRect);
        return picture.pixelColor(gridRect.left + x, gridRect.top + y);
    }

    void CheckGridPicture(WgtDll::CGridCtrl2& grid, const QImage& picture, const std::string& name)
    {
        ASSERT_GT(grid.GetRowCount(), 1) << name;
        CheckRightAligned(grid, picture, name);
        CheckSignedColours(grid, picture, name);
        CheckLastColumnReachable(grid, name);
    }

    // The grid's room for its columns: its client width, less the vertical scroll bar when shown.
    static int ColumnRoom(WgtDll::CGridCtrl2& grid)
    {
        CRect client;
        grid.GetClientRect(&client);
        CScrollBar& bar = grid.GetOwnVertScrollBar();
        if (bar.GetSafeHwnd() == nullptr || !bar.IsWindowVisible())
            return client.right;
        CRect barRect;
        bar.GetWindowRect(&barRect);
        grid.ScreenToClient(&barRect);
        return barRect.left;
    }

    // Every column can be brought into view: columns wider than the room beside the vertical scroll
    // bar give the grid a horizontal scroll bar, and scrolled to its right end the last column ends
    // left of the vertical bar.
    static void CheckLastColumnReachable(WgtDll::CGridCtrl2& grid, const std::string& name)
    {
        const int room = ColumnRoom(grid);
        if (grid.GetVirtualWidth() > room) {
            EXPECT_NE(0U, grid.GetStyle() & WS_HSCROLL) << name << ": columns " << grid.GetVirtualWidth()
                                                        << " px wide in " << room << " px show a horizontal scroll bar";
        }
        grid.SendMessage(WM_HSCROLL, SB_RIGHT, 0);
        const int last = grid.GetColumnCount() - 1;
        CRect cell;
        EXPECT_TRUE(grid.GetCellRect(1, last, &cell)) << name << ": the last column comes into view";
        EXPECT_LE(cell.right, ColumnRoom(grid)) << name << ": the last column ends left of the vertical scroll bar";
        grid.SendMessage(WM_HSCROLL, SB_LEFT, 0);
    }

    // A number column's first row stands at the right of its cell.
    void CheckRightAligned(WgtDll::CGridCtrl2& grid, const QImage& picture, const std::string& name)
    {
        const int column = &grid == &Panel().PositionsGrid() ? 2 // lots, in view in every placement
                           : &grid == &Panel().OrdersGrid()  ? OrdersList::kPriceColumn
                                                             : -1;
        if (column < 0)
            return;
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, column, &cell)) << name;
        const QColor background = PixelOf(grid, picture, cell.left + 1, cell.top + 2);
        std::vector<int> ink;
        for (int x = cell.left + 1; x < cell.right - 1; ++x)
            for (int y = cell.top + 3; y < cell.bottom - 3; ++y)
                if (std::abs(PixelOf(grid, picture, x, y).lightness() - background.lightness()) > 60) {
                    ink.push_back(x);
                    break;
                }
        ASSERT_FALSE(ink.empty()) << name << ": the number is drawn";
        EXPECT_LT(cell.right - ink.back(), ink.front() - cell.left) << name << ": the number stands right";
    }

    // Profits and losses of the positions list: each in its sign's colour, the two colours differ,
    // and each stands out from the background of its row.
    void CheckSignedColours(WgtDll::CGridCtrl2& grid, const QImage& picture, const std::string& name)
    {
        if (&grid != &Panel().PositionsGrid())
            return;
        std::set<COLORREF> colours;
        for (int row = 1; row < 3; ++row) {
            const double amount = CellNumber(grid, row, PositionsList::kProfitColumn);
            ASSERT_NE(0.0, amount) << name;
            const COLORREF colour = grid.GetItemFgColour(row, PositionsList::kProfitColumn);
            EXPECT_EQ(SignedColour(amount), colour) << name << " row " << row;
            colours.insert(colour);
            CRect first;
            ASSERT_TRUE(grid.GetCellRect(row, 0, &first));
            const QColor background = PixelOf(grid, picture, first.left + 1, first.top + 2);
            EXPECT_GE(ContrastRatio(FromColorRef(colour), background), 4.5)
                << name << " row " << row << ": " << FromColorRef(colour).name().toStdString() << " on "
                << background.name().toStdString();
        }
        EXPECT_EQ(2U, colours.size()) << name << ": a profit and a loss look different";
    }

    // Every column of the grid is as wide as its widest text (500 rows and the titles).
    static void CheckNothingClipped(WgtDll::CGridCtrl2& grid, const std::string& name)
    {
        CClientDC dc(&grid);
        CFont* previous = dc.SelectObject(grid.GetFont());
        for (int column = 0; column < grid.GetColumnCount(); ++column) {
            int widest = 0;
            int widestRow = 0;
            for (int row = 0; row < grid.GetRowCount(); ++row)
                if (const int width = dc.GetTextExtent(grid.GetItemText(row, column)).cx; width > widest) {
                    widest = width;
                    widestRow = row;
                }
            EXPECT_GE(grid.GetColumnWidth(column), widest) << name << " column " << column << " row " << widestRow
                                                           << ": " << grid.GetItemText(widestRow, column).ToUtf8();
        }
        dc.SelectObject(previous);
    }

    // Every tab is as wide as its caption in the tab font.
    void CheckTabCaptionsFit(const std::string& name)
    {
        CFont tabFont; // the panel's tab caption font
        tabFont.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 136, 0, 0, 2, 32, L"宋体");
        CClientDC dc(&Panel());
        CFont* previous = dc.SelectObject(&tabFont);
        for (int tab = 0; tab < 5; ++tab)
            EXPECT_GE(Panel().CurrentLayout().tabs[static_cast<std::size_t>(tab)].Width(),
                      dc.GetTextExtent(Panel().TabCaption(tab)).cx)
                << name << " tab " << tab << ": " << Panel().TabCaption(tab).ToUtf8();
        dc.SelectObject(previous);
    }

    // The swap report speaks the current language: its caption, its column titles (text ids 10495
    // to 10511 in steps of 4) and its query button; the page bar's links, its page label and its go
    // button are whole, each inside its box and the box inside the bar.
    void CheckSwapReportTexts(const std::string& name)
    {
        CDlgIntrest& report = windows.Interest();
        CString caption;
        report.GetWindowText(caption);
        EXPECT_EQ(Text(10523), caption) << name;
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(Text(static_cast<UINT>(10495 + 4 * column)), report.Grid().GetItemText(0, column))
                << name << " column " << column;
        const CString query = WindowText(report.GetDlgItem(CDlgIntrest::kQueryButtonId));
        EXPECT_EQ(Text(8492), query) << name;

        CDlgQueryPage& bar = report.PageBar();
        EXPECT_EQ(Text(8468), WindowText(bar.GetDlgItem(CDlgQueryPage::kGoButtonId))) << name;
        CFont barFont; // the page bar's font
        barFont.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
        CClientDC dc(&bar);
        CFont* previous = dc.SelectObject(&barFont);
        CRect client;
        bar.GetClientRect(&client);
        const pxr9::orders::QueryPageLayout& layout = bar.Layout();
        const struct
        {
            UINT textId;
            CRect box;
        } texts[] = {{10551, layout.links[0]},
                     {10555, layout.links[1]},
                     {10559, layout.links[2]},
                     {10563, layout.links[3]},
                     {10567, layout.label}};
        for (const auto& [textId, box] : texts) {
            EXPECT_GE(box.Width(), dc.GetTextExtent(Text(textId)).cx) << name << ": " << Text(textId).ToUtf8();
            EXPECT_LE(box.right, client.right) << name << ": " << Text(textId).ToUtf8() << " inside the bar";
        }
        dc.SelectObject(previous);
    }

    // The swap report's buttons as the picture shows them, by theme, to hold against the other
    // language's picture: a caption that changed with the language is drawn anew.
    std::map<std::string, std::vector<QImage>> m_buttonPictures;

    void CheckButtonsRedrawn(const QImage& picture, const Look& look, const std::string& name)
    {
        CDlgIntrest& report = windows.Interest();
        std::vector<QImage> buttons;
        for (CWnd* button : {report.GetDlgItem(CDlgIntrest::kQueryButtonId),
                             report.PageBar().GetDlgItem(CDlgQueryPage::kGoButtonId)}) {
            ASSERT_NE(nullptr, button) << name;
            CRect box;
            button->GetWindowRect(&box);
            report.ScreenToClient(&box);
            buttons.push_back(picture.copy(box.left, box.top, box.Width(), box.Height()));
        }
        const auto [other, first] = m_buttonPictures.try_emplace(look.themeName, buttons);
        if (first)
            return;
        for (std::size_t button = 0; button < buttons.size(); ++button)
            EXPECT_TRUE(other->second[button] != buttons[button])
                << name << " button " << button << ": the caption of the other language is drawn";
    }

    static CString Text(UINT id) { return CTextRes::GetInstance()->LoadStringW(id); }

    static CString WindowText(CWnd* window)
    {
        CString text;
        if (window != nullptr)
            window->GetWindowText(text);
        return text;
    }

    void FillDealsAndMessages()
    {
        for (std::uint32_t id = 1; id <= 20; ++id) {
            PXR9_DATA_DEAL deal = trading::testing::MakeDeal(5000 + id, id, id % 2 == 0 ? 1 : 8);
            deal.Symbol.Set(testing::SymbolName(static_cast<int>(id % 5)).GetString());
            deal.volume = 1;
            deal.price = testing::kOpenPrice;
            deal.Profit = id % 2 == 0 ? 0 : (id % 4 == 1 ? 12.5 : -7.25);
            Panel().InsertTodayDealList(deal);
            if (id % 2 != 0)
                Panel().InsertTodayWinList(deal);
        }
        TradeMsgInfo message;
        message.time = 1'765'800'000;
        message.logtype = 1;
        message.type = message.typeTrad = L"成交";
        message.content = message.contentTrad = L"Q01USD 1.00 手已平仓";
        windows.InsertRealInfo(message);
    }
};

TEST_F(PanelLooks, ThePanelTheAccountPaneAndTheSwapReportInEveryLook)
{
    // The scene starts with rows: the empty pictures come from a panel cleared of them first.
    windows.ClearPanel();
    for (const Look& look : kLooks) {
        UseLook(look);
        TakePanelPictures(look, "empty");
    }
    for (const TradePositionRowPtr& row : rows)
        Session().InsertChiCangList(row->row);
    for (const auto& [id, order] : CTradeData::GetInstance()->Book().GetOrders())
        Session().InsertOrderList(*order);
    FillDealsAndMessages();
    Quote(0.25);
    ASSERT_EQ(501, Panel().PositionsGrid().GetRowCount());
    ASSERT_EQ(501, Panel().OrdersGrid().GetRowCount());

    for (const Look& look : kLooks) {
        UseLook(look);
        const std::string lookName = std::string(look.themeName) + "-" + look.languageName;
        for (int tab = 0; tab < 5; ++tab)
            CheckNothingClipped(GridOf(tab), std::string(kTabNames[tab]) + "-" + lookName);
        CheckNothingClipped(Panel().PositionSummaryGrid(), "position-summary-" + lookName);
        CheckNothingClipped(Panel().ResultSummaryGrid(), "result-summary-" + lookName);
        CheckTabCaptionsFit(lookName);
        TakePanelPictures(look, "rows");

        windows.Account().UpdateAccount();
        windows.Account().ShowWindow(SW_SHOW);
        gui::MessagePump::ProcessPending();
        Save(windows.Account(), "account-pane-" + lookName);
        windows.Account().ShowWindow(SW_HIDE);

        windows.Interest().ShowWindow(SW_SHOW);
        gui::MessagePump::ProcessPending();
        CheckSwapReportTexts("swap-report-" + lookName);
        const QImage report = Save(windows.Interest(), "swap-report-" + lookName);
        CheckButtonsRedrawn(report, look, "swap-report-" + lookName);
        windows.Interest().ShowWindow(SW_HIDE);
    }
}

} // namespace
} // namespace pxr9::tradelists
