/*
 * Runs a small topmost window that stands in for the main frame, with an account panel above a
 * grid of the default watch-list block's symbols. Data comes in as WM_DATA_NOTIFY: OnDataUpdate
 * either recomputes the account figures for painting or rewrites grid rows through FillRow.
 * RefreshCustomProductList rebuilds the grid and moves the quote subscription with it, so m_codes
 * has to match what was last subscribed. Price cells are coloured by comparing a new quote with
 * m_storedQuotes, and m_directions remembers the last move. Moving and hiding at the screen edge
 * is decided by m_dock, whose answers become timers here. CreateHidden must come first;
 * ShowMiniWindow and BackToMainFrame then swap this window with the main one.
 */
#include "quotes/DlgMiniMode.h"

#include "quotes/BoardSymbolName.h"
#include "quotes/DlgMiniProduct.h"
#include "quotes/PipsRatio.h"
#include "quotes/logic/QuoteRowFormat.h"
#include "quotes/logic/ReportFields.h"

#include "foundation/AppMessenger.h"
#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/core/Paths.h"
#include "platform/gui/Cursor.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "marketdata/QuoteBytes.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/State.h"
#include "marketdata/SymbolNameMode.h"
#include "marketdata/TradeSide.h"
#include "marketdata/ZiXuan.h"
#include "platform/gui/Menu.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/SizeMoveLoop.h"
#include "platform/gui/SystemSettings.h"
#include "platform/gui/SysCommand.h"
#include "platform/gui/WindowIcon.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridTypes.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"
#include "ui/skinned/MemDCLy.h"

#include <QCursor>

#include <algorithm>
#include <optional>

using namespace pxr9::quotes;

namespace {

constexpr CSize kInitialSize(240, 560);
// The client settings' picture of the window icon ("main-ico").
constexpr int kMainIconPicture = 9;
constexpr int kLogoPicture = 6;      // on the dark style's title bar
constexpr int kWhiteLogoPicture = 7; // on the white style's
constexpr int kShowLogoSwitch = 3;   // [FUNCCTL] "minilogo-show"
constexpr int kMiniTitleText = 9;
constexpr CPoint kLogoOrigin(5, 5);
constexpr int kTitleButtonSize = 25;
constexpr int kPanelButtonSize = 20;
constexpr int kRowHeight = 24;
constexpr int kFirstRowTop = 33;
constexpr int kLabelLeft = 8;
constexpr int kValueLeft = 93;
// The grid ends this many pixels above the bottom edge. The product chooser button fills the strip
// except its last 2 pixels, which leave the frame line visible.
constexpr int kBottomStrip = 31;
// Rows painted while the panel is folded. With 24-pixel rows from 33 they end at 105, which still
// covers the mask, deposit and chevron buttons at 35, 59 and 83, one beside each row.
constexpr int kCollapsedRows = 3;
constexpr int kMaxRows = 100;
constexpr UINT kChooserText = 13342;
constexpr UINT kDefaultBlockText = 11985;
constexpr COLORREF kHiddenColour = RGB(153, 153, 153);
constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr const wchar_t* kDepositCaption = L"\u5B58\u6B3E"; // the customer page "deposit"

// The primary screen; the task bar is what the desktop's panels take at its bottom.
DockScreen CurrentDockScreen()
{
    // On a screen 1080 high whose work area ends at 1040, the task bar height is 40. A task bar at
    // the top or side leaves the work area's bottom at 1080 and gives 0.
    const int height = GetSystemMetrics(SM_CYSCREEN);
    return {GetSystemMetrics(SM_CXSCREEN), height, std::max(0, height - GetWorkArea().bottom)};
}

// The label texts of the account rows.
constexpr std::array<UINT, kMiniAccountRows> kAccountLabels{8653, 8657, 8661, 11561, 8677, 8669, 8673, 11565};
// Titles of the four grid columns: name, sell, buy, spread.
constexpr std::array<UINT, 4> kColumnTitles{11168, 14236, 14232, 13070};
constexpr int kSellColumn = 1;
constexpr int kBuyColumn = 2;
constexpr int kSpreadColumn = 3;
// Optional columns begin at this index: m_optionalColumns[i] is shown in grid column 4 + i, a
// mapping that headers, cells and column data share.
constexpr int kStandardColumns = 4;
constexpr UINT kSpecificationsCommand = 4002;
constexpr UINT kSpecificationsText = 7443;
constexpr std::size_t kChangeRatioOffset = 64; // the quote's change ratio (a float at bytes 64..67)
constexpr std::uint8_t kFuturesMarket = 3;

// The mini mode's own colours (dark, white). The shared theme table numbers its slots for the
// main frame's controls; the mini mode keeps the look its design gives it.
enum class MiniColour
{
    // The order of these values is the order of the rows in Colour's table; a new value needs its
    // row at the same place.
    TitleBar,
    Body,
    RowEven,
    RowOdd,
    Text,
    ChooserBackground,
    ChooserText,
    Value,
    Line,
    SelectedRow,
    PriceText,
};

// Looks the colour up anew on each call, so a changed theme shows with the next paint. Cells of
// the grid keep the colour they were given and need a rebuild instead.
COLORREF Colour(MiniColour colour)
{
    struct Pair
    {
        COLORREF dark;
        COLORREF white;
    };
    static constexpr Pair kColours[] = {
        {RGB(61, 61, 61), RGB(241, 246, 249)},    // title bar
        {RGB(26, 26, 26), RGB(255, 255, 255)},    // body
        {RGB(26, 26, 26), RGB(255, 255, 255)},    // even rows
        {RGB(30, 30, 30), RGB(235, 239, 241)},    // odd rows, grid area
        {RGB(214, 214, 214), RGB(51, 51, 51)},    // text
        {RGB(46, 46, 46), RGB(218, 231, 239)},    // chooser button
        {RGB(221, 221, 221), RGB(51, 51, 51)},    // chooser button text
        {RGB(255, 255, 255), RGB(102, 102, 102)}, // values before the first refresh
        {RGB(80, 80, 80), RGB(185, 196, 203)},    // lines and frame
        {RGB(66, 66, 66), RGB(185, 220, 237)},    // selected row
        {RGB(255, 255, 255), RGB(255, 255, 255)}, // prices on their coloured cells
    };
    // The index is not checked against the table's length. A theme other than the dark one takes
    // the white column.
    const Pair& pair = kColours[static_cast<int>(colour)];
    return CColorManager::GetInstance()->GetTheme() == CColorManager::kDarkTheme ? pair.dark : pair.white;
}

void MakeFont(CFont& font, int height, int weight)
{
    // A negative height asks for the character height without the internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    font.CreateFont(-height, 0, 0, 0, weight, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

// Trade and quote connections both up: the figures are current.
bool IsLive()
{
    const CState& state = *CState::GetInstance();
    const int trade = state.GetTradeReconnectState();
    const int quote = state.GetQuoteServerState();
    // Both sides must hold: trade state 2 with quote state 1 is live, while trade state 1 with
    // quote state 3 is not.
    return trade != 0 && trade != 1 && (quote == 1 || quote == 3);
}

// The window's big icon: the company's "main-ico" picture of the client settings, else the
// terminal's own img/main.ico; a missing file leaves the window without an icon.
void SetMiniModeIcon(CWnd& window)
{
    const CString configured = CClientConfig::GetInstance()->GetClientPicPath(kMainIconPicture);
    const CString file = configured.IsEmpty() ? GetAppDir() + L"img/main.ico" : configured;
    if (!pxr9::gui::SetWindowIconFile(window, file))
        WriteRunLog(1, L"CDlgMiniMode cannot read its icon %s", file.GetString());
}

// The brand's mini-mode logo of the style: its picture of the client settings, else the program's
// own img/mini-logo(-white).png.
CString LogoPath(bool white)
{
    const CString configured = CClientConfig::GetInstance()->GetClientPicPath(white ? kWhiteLogoPicture : kLogoPicture);
    return configured.IsEmpty() ? GetAppDir() + (white ? L"img/mini-logo-white.png" : L"img/mini-logo.png")
                                : configured;
}

// The block is looked up by this text rather than by an id, so the grid query and the code count
// in NotifySwitchAccount both take it from here.
CString BlockName()
{
    return LoadLangText(kDefaultBlockText);
}

} // namespace

// No window exists yet. The handlers are mapped before Create because OnInitDialog registers the
// window with the stores, and a notice may follow from then on.
CDlgMiniMode::CDlgMiniMode() : CDialog(kTemplateId, nullptr)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kInitialSize;
    dialogTemplate.style = WS_POPUP;
    // The tool window style keeps the window off the task bar until ShowMiniWindow trades it for
    // the application window style.
    dialogTemplate.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    SetDialogTemplate(dialogTemplate);
    MakeFont(m_titleFont, 12, FW_BOLD);
    MakeFont(m_labelFont, 13, FW_NORMAL);
    MakeFont(m_valueFont, 12, FW_BOLD);
    MakeFont(m_rowFont, 12, FW_NORMAL);
    MakeFont(m_buttonFont, 14, FW_BOLD);
    MapButtonMessages();
    MapDockMessages();
    // wParam carries the kind of notice and lParam its parameter, which for a quote is the code
    // id.
    MapMessage(WM_DATA_NOTIFY, [this](WPARAM kind, LPARAM param) {
        OnDataUpdate(static_cast<int>(kind), param);
        return LRESULT{1};
    });
}

// Order matters: the subscription is given back and the stores are left while the handle is still
// valid, since a store that kept it would notify a destroyed window. Without a window there is
// nothing to undo.
CDlgMiniMode::~CDlgMiniMode()
{
    if (m_hWnd != nullptr) {
        ReleaseSubscription();
        UnregisterFromStores();
        DestroyWindow();
    }
}

// Connects the messages given to the buttons in CreateButtons with their actions. The trading
// dialog is fetched again on each click and checked, because it may not exist yet or may have lost
// its window.
void CDlgMiniMode::MapButtonMessages()
{
    MapMessage(WM_MINI_CLOSE, [this](WPARAM, LPARAM) {
        OnClose();
        return LRESULT{0};
    });
    MapMessage(WM_MINI_MINIMIZE, [this](WPARAM, LPARAM) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return LRESULT{0};
    });
    MapMessage(WM_MINI_BACK, [this](WPARAM, LPARAM) {
        BackToMainFrame();
        return LRESULT{0};
    });
    MapMessage(WM_MINI_MASK, [this](WPARAM, LPARAM) {
        ToggleAccountHide();
        return LRESULT{0};
    });
    MapMessage(WM_MINI_DEPOSIT, [this](WPARAM, LPARAM) {
        CBrasswickerDlg* dialog = GetTradeDialog();
        if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr)
            return LRESULT{0};
        // One button has two uses: on a demo account it starts the switch to a real one, otherwise
        // it opens the deposit page. DepositCaption makes the same choice for the glyph.
        if (CConfig::GetInstance()->IsDemo()) {
            WriteRunLog(1, L"[realdemo] maindlg::switchaccountlogin 'demo->real' start");
            dialog->RealDemo().SwitchDemoToReal();
        } else {
            // The page is found by its caption, so this text is a lookup key and must not be
            // translated.
            dialog->WebPages().OpenCustomerPageByCaption(kDepositCaption);
        }
        return LRESULT{0};
    });
    MapMessage(WM_MINI_CHEVRON, [this](WPARAM, LPARAM) {
        ToggleAccountPanel();
        return LRESULT{0};
    });
    MapMessage(WM_MINI_PRODUCTS, [this](WPARAM, LPARAM) {
        // DoModal returns once the chooser is closed. No refresh follows here; the grid is rebuilt
        // when OnDataUpdate receives a watch-list notice.
        CDlgMiniProduct chooser(this);
        chooser.DoModal();
        return LRESULT{0};
    });
    MapMessage(WM_MINI_POSITIONS, [this](WPARAM, LPARAM) {
        if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
            dialog->ShowIndentPanel();
        return LRESULT{0};
    });
}

// The main window is stored before Create, as OnInitDialog runs inside that call. On failure FALSE
// is returned and there is no window to show.
BOOL CDlgMiniMode::CreateHidden(CWnd* mainWindow)
{
    m_mainWindow = mainWindow;
    if (!Create(kTemplateId, mainWindow))
        return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgMiniMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    RegisterWithStores();
    SetMiniModeIcon(*this);
    // Read before CreateButtons, because ApplyStyle picks the mask button's glyph from this flag.
    m_amountsHidden = ReadUserSettingInt(L"IndentInfo", L"AccountHide", 0) != 0;
    CreateButtons();
    // Made after the buttons, so the ApplyStyle call inside CreateButtons finds no grid and skips
    // the list rebuild, which SetupGrid then does itself.
    SetupGrid();
    ShowTitle();
    SetWindowPos(nullptr, 0, 0, kInitialSize.cx, kInitialSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called explicitly because LayoutControls does nothing until the grid exists, and a resize to
    // the size the window already has brings no WM_SIZE.
    LayoutControls();
    return TRUE;
}

// The brand's main title in the interface language.
void CDlgMiniMode::ShowTitle()
{
    SetWindowText(CClientConfig::GetInstance()->GetClientText(3));
}

// Gives the window's handle to the stores whose notices OnDataUpdate handles. An entry added here
// needs its counterpart in UnregisterFromStores.
void CDlgMiniMode::RegisterWithStores()
{
    CData& hub = *CData::GetInstance();
    CConfig::GetInstance()->AddWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->AddWnd(m_hWnd);
    CLangPublic::GetInstance()->AddWnd(m_hWnd);
    CTradeData::GetInstance()->AddWnd(m_hWnd);
    hub.GetMarketData().AddWnd(m_hWnd);
    hub.GetZiXuan().AddWnd(m_hWnd);
    hub.GetDict().AddWnd(m_hWnd);
    CState::GetInstance()->AddWnd(m_hWnd);
    hub.AddWnd(m_hWnd);
}

void CDlgMiniMode::UnregisterFromStores()
{
    CData& hub = *CData::GetInstance();
    CConfig::GetInstance()->RemoveWnd(m_hWnd);
    CUserUsageHabit::GetInstance()->RemoveWnd(m_hWnd);
    CLangPublic::GetInstance()->RemoveWnd(m_hWnd);
    // The trade store is left through a static call, so its instance is not fetched here as the
    // others are.
    CTradeData::RemoveWndIfAlive(m_hWnd);
    hub.GetMarketData().RemoveWnd(m_hWnd);
    hub.GetZiXuan().RemoveWnd(m_hWnd);
    hub.GetDict().RemoveWnd(m_hWnd);
    CState::GetInstance()->RemoveWnd(m_hWnd);
    hub.RemoveWnd(m_hWnd);
}

// The rectangle is only a placeholder; LayoutControls gives the button its real place and size.
// `message` is what the button sends back to this window when clicked.
void CDlgMiniMode::MakeButton(CPngButtonEx& button, const CString& text, UINT id, UINT message)
{
    button.Create(text, CRect(0, 0, kTitleButtonSize, kTitleButtonSize), this, id, message);
}

void CDlgMiniMode::CreateButtons()
{
    // The glyphs stand for the brand's pictures: a cross, a bar, an arrow, a list, a mask, the
    // switch to a real account or a dollar sign, a chevron.
    MakeButton(m_closeButton, L"\u00D7", 6500, WM_MINI_CLOSE);
    MakeButton(m_minimizeButton, L"\u2013", 6501, WM_MINI_MINIMIZE);
    MakeButton(m_backButton, L"\u2197", 6502, WM_MINI_BACK);
    MakeButton(m_positionsButton, L"\u2630", 6507, WM_MINI_POSITIONS);
    // These three start without text because their glyph depends on state; ApplyStyle at the end
    // of this method sets it.
    MakeButton(m_maskButton, CString(), 6503, WM_MINI_MASK);
    MakeButton(m_depositButton, CString(), 6504, WM_MINI_DEPOSIT);
    MakeButton(m_chevronButton, CString(), 6505, WM_MINI_CHEVRON);
    MakeButton(m_productsButton, LoadLangText(kChooserText), 6506, WM_MINI_PRODUCTS);
    ApplyStyle();
}

CString CDlgMiniMode::DepositCaption() const
{
    return CConfig::GetInstance()->IsDemo() ? CString(L"\u2192") : CString(L"$+");
}

// Applies theme, account kind and panel state to the controls in one go, and can be called again
// whenever one of them changes. Before the window exists it does nothing.
void CDlgMiniMode::ApplyStyle()
{
    if (m_hWnd == nullptr)
        return;
    const COLORREF title = Colour(MiniColour::TitleBar);
    const COLORREF text = Colour(MiniColour::Text);
    const COLORREF body = Colour(MiniColour::Body);
    for (CPngButtonEx* button : {&m_closeButton, &m_minimizeButton, &m_backButton, &m_positionsButton})
        button->SetBorderedText(&m_buttonFont, title, Colour(MiniColour::Line), text);
    // A full circle means the amounts are hidden, a half one that they are shown;
    // ToggleAccountHide uses the same pair.
    m_maskButton.SetText(m_amountsHidden ? L"\u25CF" : L"\u25D0");
    m_depositButton.SetText(DepositCaption());
    m_chevronButton.SetText(m_expanded ? L"\u25B2" : L"\u25BC");
    for (CPngButtonEx* button : {&m_maskButton, &m_depositButton, &m_chevronButton})
        button->SetBorderedText(&m_labelFont, body, Colour(MiniColour::Line), text);
    m_productsButton.SetBorderedText(&m_labelFont, Colour(MiniColour::ChooserBackground), Colour(MiniColour::Line),
                                     Colour(MiniColour::ChooserText));
    m_showLogo = CClientConfig::GetInstance()->IsFuncEnabled(kShowLogoSwitch);
    // The old picture is dropped first, so a failed load cannot leave the logo of the other style
    // on the title bar.
    m_logo.reset();
    if (m_showLogo && !LoadImageFromFile(LogoPath(CColorManager::GetInstance()->IsLightTheme()), m_logo))
        WriteRunLog(1, L"CDlgMiniMode cannot read its logo");
    // Grid cells store their own colours, so a repaint alone would keep the old theme; the rows
    // are rebuilt instead.
    if (m_grid) {
        RefreshCustomProductList();
    }
    Invalidate();
}

// Builds the grid with one fixed header row and no symbols, then fills it. When Create fails,
// m_grid is set but has no window, which is why later methods test the handle as well as the
// pointer.
void CDlgMiniMode::SetupGrid()
{
    m_grid = std::make_unique<CGridCtrl>();
    // Matches the initial client size of 240 by 560: 2 pixels free on both sides gives 238, and
    // 560 less the bottom strip of 31 gives 529.
    if (!m_grid->Create(CRect(2, kExpandedGridTop, 238, 529), this, kGridId))
        return;
    m_grid->SetDefaultCellType<CGridCell>();
    m_grid->SetEditable(FALSE);
    m_grid->SetListMode(TRUE);
    m_grid->SetColumnCount(static_cast<int>(kColumnTitles.size()));
    m_grid->SetRowCount(1);
    m_grid->SetFixedRowCount(1);
    m_grid->SetRowHeight(0, kRowHeight);
    LoadColumnSwitches();
    // LoadColumnSwitches rebuilds the list only when the set of columns changes. With no optional
    // column switched on it leaves the grid empty, so the first fill is done here.
    RefreshCustomProductList();
}

void CDlgMiniMode::LoadColumnSwitches()
{
    // The switches are the logged-in account's: read again only when the account changed, so that
    // a toggle writes into the account whose columns the grid shows.
    const CString userDir = pxr9::foundation::CurrentUserDir();
    if (m_columnsDir == userDir)
        return;
    m_columnsDir = userDir;
    // A key missing from the account's settings counts as switched off.
    MiniColumnSwitches on{};
    for (std::size_t index = 0; index < kMiniColumnCount; ++index)
        on[index] = ReadUserSettingInt(kMiniColumnSection, kMiniColumns[index].key, 0) != 0;
    // In table order, as a start reads them.
    ShowColumns(ApplyMiniColumnSwitches({}, on));
}

void CDlgMiniMode::SetupColumns(const MiniColumnSwitches& on)
{
    // Starts from the columns shown now, whereas LoadColumnSwitches starts from an empty list to
    // get table order.
    ShowColumns(ApplyMiniColumnSwitches(m_optionalColumns, on));
}

// The one place that changes the optional columns; the grid must already exist. An unchanged list
// returns early and spares the rebuild.
void CDlgMiniMode::ShowColumns(const std::vector<int>& columns)
{
    if (columns == m_optionalColumns)
        return;
    // Stored before the grid is touched, because SetHeaderTexts and FillRow read this member while
    // the list is rebuilt. Two optional columns make a grid of six, with the optional ones at 4
    // and 5.
    m_optionalColumns = columns;
    m_grid->SetColumnCount(kStandardColumns + static_cast<int>(columns.size()));
    for (std::size_t index = 0; index < columns.size(); ++index)
        m_grid->SetItemData(0, kStandardColumns + static_cast<int>(index), columns[index]);
    RefreshCustomProductList();
}

// Relies on the grid having exactly four columns plus one for each entry of m_optionalColumns;
// column 5, for example, reads entry 1.
void CDlgMiniMode::SetHeaderTexts()
{
    LOGFONT titleFont{};
    m_titleFont.GetLogFont(&titleFont);
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        UINT text = 0;
        if (column < kStandardColumns) {
            text = kColumnTitles[static_cast<std::size_t>(column)];
        } else {
            // MiniColumnIndex gives a negative number for an unknown id, which the cast below
            // would turn into a huge index. So m_optionalColumns may hold only ids from
            // kMiniColumns.
            const int index = MiniColumnIndex(m_optionalColumns[static_cast<std::size_t>(column - kStandardColumns)]);
            text = kMiniColumns[static_cast<std::size_t>(index)].textId;
        }
        m_grid->SetItemText(0, column, LoadLangText(text));
        m_grid->SetItemBkColour(0, column, Colour(MiniColour::RowEven));
        m_grid->SetItemFgColour(0, column, Colour(MiniColour::Text));
        m_grid->SetItemFont(0, column, &titleFont);
    }
}

void CDlgMiniMode::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
}

// Anchors the buttons to the right edge and stretches the grid between the account panel and the
// bottom strip. It may be called at any time; until the grid has a window it returns at once, as
// for the size messages during creation.
void CDlgMiniMode::LayoutControls()
{
    if (m_grid == nullptr || m_grid->GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    const auto place = [](CPngButtonEx& button, int left, int top, int size) {
        button.MoveWindow(left, top, size, size);
    };
    place(m_closeButton, width - 27, 1, kTitleButtonSize);
    place(m_minimizeButton, width - 52, 1, kTitleButtonSize);
    place(m_backButton, width - 77, 1, kTitleButtonSize);
    // At width 240 this button starts at 135. OnNcHitTest ends the draggable part of the title bar
    // at the same width - 105, so the two must change together.
    place(m_positionsButton, width - 105, 1, kTitleButtonSize);
    place(m_maskButton, width - 23, 35, kPanelButtonSize);
    place(m_depositButton, width - 23, 59, kPanelButtonSize);
    place(m_chevronButton, width - 23, 83, kPanelButtonSize);
    m_grid->MoveWindow(2, GridTop(), width - 4, height - kBottomStrip - GridTop());
    m_productsButton.MoveWindow(2, height - kBottomStrip, width - 4, kBottomStrip - 2);
    Invalidate();
}

// Reports the background as erased without drawing. OnPaint covers the whole client area, and an
// erase before it would flicker.
BOOL CDlgMiniMode::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

// Draws everything outside the child controls through a memory DC, in layers: the fills, then logo
// or title, then the frame lines, then the account rows. Lines drawn before the fills would be
// covered.
void CDlgMiniMode::OnPaint()
{
    CPaintDC paintDC(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paintDC, client);
    const int width = client.Width();
    const int height = client.Height();
    dc.FillSolidRect(1, 1, width - 2, kTitleHeight - 1, Colour(MiniColour::TitleBar));
    dc.FillSolidRect(0, kTitleHeight, width, height - kTitleHeight, Colour(MiniColour::Body));

    if (m_showLogo) {
        DrawPngImage(&dc, m_logo.get(), kLogoOrigin.x, kLogoOrigin.y);
    } else {
        CFont* oldFont = dc.SelectObject(&m_titleFont);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Colour(MiniColour::Text));
        CRect title(kLogoOrigin.x, kLogoOrigin.y, 140, kTitleHeight);
        dc.DrawText(CClientConfig::GetInstance()->GetClientText(kMiniTitleText), &title,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // The font is a member that outlives the DC, so it is deselected before the DC goes.
        dc.SelectObject(oldFont);
    }

    const COLORREF line = Colour(MiniColour::Line);
    dc.FillSolidRect(0, 0, width, 1, line);
    dc.FillSolidRect(0, height - 1, width, 1, line);
    dc.FillSolidRect(0, 0, 1, height, line);
    dc.FillSolidRect(width - 1, 0, 1, height, line);
    dc.FillSolidRect(0, kTitleHeight, width, 1, line);
    // The separator sits one pixel above the grid, whose top moves when the panel is folded or
    // opened.
    dc.FillSolidRect(0, GridTop() - 1, width, 1, line);
    dc.FillSolidRect(0, height - 30, width, 1, line);
    dc.FillSolidRect(2, GridTop(), width - 4, height - kBottomStrip - GridTop(), Colour(MiniColour::RowOdd));
    DrawAccountPanel(dc, client);
}

// Paints the rows from texts already prepared by RefreshAccount; nothing is calculated here. A row
// number means the same entry in kAccountLabels and in m_figures.values.
void CDlgMiniMode::DrawAccountPanel(CDC& dc, const CRect& client)
{
    const std::size_t rows = m_expanded ? kMiniAccountRows : kCollapsedRows;
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t row = 0; row < rows; ++row) {
        const int top = kFirstRowTop + kRowHeight * static_cast<int>(row);
        // Starts at 1 and is 2 pixels narrower than the window, so the side frame lines drawn
        // earlier stay visible.
        dc.FillSolidRect(1, top, client.Width() - 2, kRowHeight,
                         Colour(row % 2 == 0 ? MiniColour::RowEven : MiniColour::RowOdd));
        CFont* oldFont = dc.SelectObject(&m_labelFont);
        dc.SetTextColor(Colour(MiniColour::Text));
        CRect label(kLabelLeft, top, kValueLeft, top + kRowHeight);
        dc.DrawText(LoadLangText(kAccountLabels[row]), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        dc.SelectObject(&m_valueFont);
        COLORREF valueColour = Colour(MiniColour::Text);
        // Tested first, so that with the amounts hidden the colour of equity or profit does not
        // give away a gain or a loss.
        if (m_amountsHidden)
            valueColour = kHiddenColour;
        else if (row == 2)
            valueColour = m_figures.equityColour;
        else if (row == 6)
            valueColour = m_figures.profitColour;
        dc.SetTextColor(valueColour);
        // Ends 27 pixels before the right edge, clear of the panel buttons that start at width -
        // 23; a longer value is cut with an ellipsis.
        CRect value(kValueLeft, top, client.Width() - 27, top + kRowHeight);
        dc.DrawText(m_figures.values[row], &value, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        dc.SelectObject(oldFont);
    }
}

// Collects the account data, has ComputeMiniAccount turn it into texts and colours, and asks for a
// repaint. The hide switch is read from the settings again because it can be changed outside this
// window.
void CDlgMiniMode::RefreshAccount()
{
    m_amountsHidden = ReadUserSettingInt(L"IndentInfo", L"AccountHide", 0) != 0;
    CTradeData& store = *CTradeData::GetInstance();
    const PXR9_ACCOUNT_INFO& account = store.GetAccount();
    MiniAccountInput input;
    input.balance = account.Balance;
    input.margin = account.Margin;
    input.warningLevel = account.MarginAlarm;
    input.floatingProfit = store.m_dFloatingProfitTotal;
    input.userName = store.GetUser().texts[1];
    input.login = store.GetUser().userId;
    input.currency = store.GetGroupCurrency();
    input.live = IsLive();
    input.hidden = m_amountsHidden;
    m_figures = ComputeMiniAccount(input);
    // Remembered so that RefreshAccountWhenProfitMoved can tell whether a quote changed the total.
    m_profitShown = input.floatingProfit;

    // The second argument is the equity: a balance of 1000 with a floating loss of 300 is passed
    // as 700. The checker is a member, so it can keep state from one refresh to the next.
    if (m_marginWarning.Check(input.warningLevel, input.balance + input.floatingProfit, input.live)) {
        CAppMessenger* messenger = GetAppMessenger();
        // The kind is recorded even when sounds are switched off; only the playing depends on the
        // switch and on a handler being set.
        messenger->m_nLastSoundKind = 4;
        if (messenger->m_nSoundEnabled != 0 && m_warningSound)
            m_warningSound();
    }
    if (m_hWnd != nullptr)
        Invalidate();
}

void CDlgMiniMode::RefreshAccountWhenProfitMoved()
{
    // The trading dialog revalues the positions on the same notice before this window sees it
    // (it registered with the quote store first).
    if (CTradeData::GetInstance()->m_dFloatingProfitTotal != m_profitShown)
        RefreshAccount();
}

void CDlgMiniMode::ToggleAccountHide()
{
    // The stored value is flipped, not the member, so the click acts on the current setting even
    // if it was changed elsewhere.
    const bool stored = ReadUserSettingInt(L"IndentInfo", L"AccountHide", 0) != 0;
    m_amountsHidden = !stored;
    // Must be written before RefreshAccount, which reads the setting back and would otherwise undo
    // the toggle.
    WriteUserSettingInt(L"IndentInfo", L"AccountHide", m_amountsHidden ? 1 : 0);
    m_maskButton.SetText(m_amountsHidden ? L"\u25CF" : L"\u25D0");
    RefreshAccount();
}

void CDlgMiniMode::ToggleAccountPanel()
{
    m_expanded = !m_expanded;
    m_chevronButton.SetText(m_expanded ? L"\u25B2" : L"\u25BC");
    // Moves the grid to the panel's new lower edge and repaints.
    LayoutControls();
}

// Takes back the +1 that RefreshCustomProductList gave these codes. Clearing the list keeps a
// second call from releasing them twice.
void CDlgMiniMode::ReleaseSubscription()
{
    if (m_codes.empty())
        return;
    CDataInterface::GetInstance()->GetSubscribeSet().Update(-1, false, CSubscribeSet::kNoOwner, m_codes);
    m_codes.clear();
}

// Rebuilds the grid from the watch-list block: asks for the rows, empties the grid, drops the old
// subscription, adds the usable symbols and subscribes to those. Used when the block, symbols,
// columns, name mode or theme change; single quotes go through UpdateProductRow instead.
void CDlgMiniMode::RefreshCustomProductList()
{
    if (m_grid == nullptr || m_grid->GetSafeHwnd() == nullptr)
        return;
    CData::GetInstance()->GetMarketData().GetZiXuanMarkets(BlockName(), 0xFF, pxr9::quotes::kFieldCode, 1, 0, kMaxRows,
                                                           m_rows, m_requestSlot, false);
    // Drawing stays off until the rows are complete, which avoids flicker and repeated painting.
    // The early return above comes before this, so the switch is not left off.
    m_grid->SetRedraw(FALSE);
    m_grid->DeleteNonFixedRows();
    m_grid->SetBkColor(Colour(MiniColour::Body));
    m_grid->SetGridLineColor(Colour(MiniColour::Body));
    SetHeaderTexts();
    WriteRunLog(1, L"CDlgMiniMode::RefreshCustomProductList \u81EA\u9009num=%d\n", m_rows.nCount);
    // Has to run while m_codes still holds the previous list; the loop below then collects the new
    // one from empty.
    ReleaseSubscription();

    LOGFONT rowFont{};
    m_rowFont.GetLogFont(&rowFont);
    // Bounded by the array's capacity as well as by the reported count.
    for (int index = 0; index < m_rows.nCount && index < MarketItemList::kMaxRows; ++index) {
        const MarketItem& item = m_rows.rows[static_cast<std::size_t>(index)];
        if (item.nCodeId == 0)
            continue;
        const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(item.nCodeId);
        // Symbols the trade side does not know or has disabled get no row and no subscription. A
        // grid row therefore cannot be used as an index into m_rows.
        if (!symbol || !symbol->enabled)
            continue;
        m_codes.push_back(item.nCodeId);
        const int row = m_grid->InsertRow(L"");
        // The code id kept in the first cell is how UpdateProductRow, FocusedCode and
        // OpenOrderForCell tell which symbol a row shows.
        m_grid->SetItemData(row, 0, item.nCodeId);
        m_grid->SetRowHeight(row, kRowHeight);
        const COLORREF background = Colour(row % 2 == 1 ? MiniColour::RowOdd : MiniColour::RowEven);
        for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
            m_grid->SetItemFont(row, column, &rowFont);
            m_grid->SetItemBkColour(row, column, background);
            m_grid->SetItemSelectedBkColour(row, column, Colour(MiniColour::SelectedRow));
            m_grid->SetItemFgColour(row, column, Colour(MiniColour::Text));
            if (CGridCellBase* cell = m_grid->GetCell(row, column); cell != nullptr)
                cell->SetFormat(DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        }
        // Runs before the stored quote is replaced; the other way round the price would be
        // compared with itself and show no move.
        FillRow(row, item, RowRefresh::Full);
        // The next quote of the code is compared with the price the row shows now.
        m_storedQuotes[item.nCodeId] = {item.quote.fSell, item.quote.fBuy};
    }
    // Widths are fitted once the texts are in place.
    for (int column = 0; column < m_grid->GetColumnCount(); ++column)
        m_grid->AutoSizeColumn(column);
    m_grid->SetRedraw(TRUE);
    m_grid->Invalidate();

    CDataInterface& feed = *CDataInterface::GetInstance();
    // Adds one count for each code now shown, to be taken back by ReleaseSubscription. The request
    // is sent only after both the release and this addition.
    feed.GetSubscribeSet().Update(+1, false, CSubscribeSet::kNoOwner, m_codes);
    feed.SendSubscription(true);
}

// Writes one symbol's texts and colours into an existing row. Full is for a newly inserted row,
// whose price cells need a starting background; Update leaves a background alone when there is
// nothing new to show. Callers store the quote afterwards.
void CDlgMiniMode::FillRow(int row, const MarketItem& item, RowRefresh refresh)
{
    const int code = item.nCodeId;
    const auto symbol = pxr9::marketdata::GetTradeSide().GetSymbolInfo(code);
    // Two decimals are assumed for a symbol the trade side does not know.
    const int digits = symbol ? symbol->digits : 2;
    // The board's name of the symbol in the trader's name mode; the broker's symbol name only for
    // a code the dictionary does not know.
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(code));
    CodeInfo info;
    CString name;
    if (CData::GetInstance()->GetDict().GetCodeInfo(code, info))
        name = BoardSymbolName(info, product.get(), pxr9::marketdata::CurrentNameMode());
    if (name.IsEmpty() && symbol)
        name = symbol->displayName;
    if (name.IsEmpty())
        name = item.strDisplayName;
    m_grid->SetItemText(row, 0, name);

    const float sell = item.quote.fSell;
    const float buy = item.quote.fBuy;
    // A copy of the previous prices; for a code seen for the first time the lookup adds a default
    // entry.
    const StoredQuote stored = m_storedQuotes[code];
    FillPriceCell(row, kSellColumn, code, digits, sell, stored.sell, refresh);
    FillPriceCell(row, kBuyColumn, code, digits, buy, stored.buy, refresh);

    // Stays 0 when there is no product to take a ratio from, and FormatMiniSpread is given that 0.
    int pipsRatio = 0;
    if (product && product->symbol)
        pipsRatio = GetPipsRatio(*product->symbol);
    m_grid->SetItemText(row, kSpreadColumn, FormatMiniSpread(buy, sell, digits, pipsRatio));
    m_grid->SetItemFgColour(row, kSpreadColumn, Colour(MiniColour::Text));
    for (std::size_t index = 0; index < m_optionalColumns.size(); ++index)
        FillOptionalCell(row, kStandardColumns + static_cast<int>(index), m_optionalColumns[index], item, digits);
}

// Fills one optional cell according to the column's id. An id without a case leaves the cell blank
// in the normal text colour.
void CDlgMiniMode::FillOptionalCell(int row, int column, int columnId, const MarketItem& item, int digits)
{
    const MarketInfo& quote = item.quote;
    // A day's high or low against the previous close: grey without a close, else the colour of
    // the move, plain text when level.
    const auto againstClose = [&](float price) {
        if (quote.fPreClose < PriceTolerance(digits))
            return kGrey;
        switch (PriceMove(price, quote.fPreClose, digits)) {
        case PriceDirection::Rise:
            return GetRiseFallColor(1);
        case PriceDirection::Fall:
            return GetRiseFallColor(-1);
        default:
            return CColorManager::GetInstance()->GetTheme() == CColorManager::kDarkTheme ? RGB(255, 255, 255)
                                                                                         : RGB(0, 0, 0);
        }
    };
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(item.nCodeId));
    // Points into `product`, which must stay in scope as long as this is used.
    const PXR9_DATA_SYMBOL* symbol = product ? product->symbol.get() : nullptr;
    CString text;
    COLORREF colour = Colour(MiniColour::Text);
    switch (columnId) {
    case kMiniColumnHigh:
    case kMiniColumnLow: {
        const float price = columnId == kMiniColumnHigh ? quote.fHigh : quote.fLow;
        text = FormatMiniPrice(price, digits);
        // With a previous close of 1.2000 and four digits, a high of 1.2050 gets the rise colour
        // and a low of 1.1950 the fall colour.
        colour = againstClose(price);
        break;
    }
    case kMiniColumnTime: {
        TimeParts parts{};
        // A time of -1 has this bit pattern and means there is none; it is caught before being
        // split into a date.
        if (static_cast<std::uint32_t>(quote.nTime) == 0xFFFFFFFFU) {
            text = L"---";
            break;
        }
        SplitLocalTime(quote.nTime, parts);
        text.Format(L"%d-%d-%d %02d:%02d:%02d", parts.year, parts.month, parts.day, parts.hour, parts.minute,
                    parts.second);
        break;
    }
    case kMiniColumnSaleRate:
    case kMiniColumnBuyRate:
        if (symbol == nullptr)
            text = L"---";
        else
            text.Format(L"%.2f%%", columnId == kMiniColumnSaleRate ? symbol->sellinterest : symbol->buyinterest);
        break;
    case kMiniColumnChange: {
        const float ratio = pxr9::marketdata::QuoteFloat(quote, kChangeRatioOffset);
        text = FormatRatio(ratio);
        // The colour is taken from the text as displayed, not from the raw ratio: a leading minus
        // is a fall, exactly 0.00% is level, the rest a rise. Rows without valid data and dashes
        // keep the text colour.
        if (item.nValid != 0 && text != L"---") {
            if (text[0] == L'-')
                colour = GetRiseFallColor(-1);
            else if (text == L"0.00%")
                colour = GetRiseFallColor(0);
            else
                colour = GetRiseFallColor(1);
        }
        break;
    }
    default:
        break;
    }
    m_grid->SetItemText(row, column, text);
    m_grid->SetItemFgColour(row, column, colour);
}

// Returns 0 when no symbol is focused: no focus cell, the header row, or a row beyond the present
// end. Callers treat 0 as no symbol.
int CDlgMiniMode::FocusedCode() const
{
    const int row = m_grid->GetFocusCell().row;
    if (row < 1 || row >= m_grid->GetRowCount())
        return 0;
    return static_cast<int>(m_grid->GetItemData(row, 0));
}

void CDlgMiniMode::ShowColumnMenu()
{
    CMenu menu;
    menu.CreatePopupMenu();
    const int code = FocusedCode();
    CodeInfo info;
    // A code missing from the dictionary is not counted as futures, so its specifications entry
    // stays available.
    const bool futures =
        code != 0 && CData::GetInstance()->GetDict().GetCodeInfo(code, info) && info.nCategoryHigh == kFuturesMarket;
    menu.AppendMenu(MF_STRING | (code == 0 || futures ? MF_GRAYED : 0), kSpecificationsCommand,
                    LoadLangText(kSpecificationsText));
    for (const MiniColumn& column : kMiniColumns) {
        const bool shown =
            std::find(m_optionalColumns.begin(), m_optionalColumns.end(), column.id) != m_optionalColumns.end();
        // The column's id doubles as the menu command, which OnCommand turns back into an index
        // with MiniColumnIndex. So no column id may equal kSpecificationsCommand.
        menu.AppendMenu(MF_STRING | (shown ? MF_CHECKED : 0), static_cast<UINT_PTR>(column.id),
                        LoadLangText(column.textId));
    }
    // The menu is placed in screen coordinates, which is what the cursor position already is.
    CPoint point;
    GetCursorPos(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Receives the choices of ShowColumnMenu: the specifications command, or a column to switch on or
// off. Other commands go to the base class.
BOOL CDlgMiniMode::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const auto command = static_cast<int>(LOWORD(wParam));
    if (command == static_cast<int>(kSpecificationsCommand)) {
        const int code = FocusedCode();
        if (CBrasswickerDlg* dialog = GetTradeDialog(); code != 0 && dialog != nullptr)
            dialog->ShowSymbolSpecifications(code);
        return TRUE;
    }
    const int index = MiniColumnIndex(command);
    if (index < 0)
        return CDialog::OnCommand(wParam, lParam);
    // The present switches are rebuilt from the columns on screen and one is flipped. With only
    // the high shown, choosing the low gives high and low; choosing the high gives none.
    MiniColumnSwitches on{};
    for (std::size_t column = 0; column < kMiniColumnCount; ++column)
        on[column] = std::find(m_optionalColumns.begin(), m_optionalColumns.end(), kMiniColumns[column].id) !=
                     m_optionalColumns.end();
    on[static_cast<std::size_t>(index)] = !on[static_cast<std::size_t>(index)];
    SetupColumns(on);
    // Writes the whole set, so the settings agree with the grid and the same columns come back at
    // the next load.
    for (std::size_t column = 0; column < kMiniColumnCount; ++column)
        WriteUserSettingInt(kMiniColumnSection, kMiniColumns[column].key, on[column] ? 1 : 0);
    return TRUE;
}

// Chooses a price cell's background: the colour of a new move, else that of the last remembered
// move, else grey for a new row. The text is written in any case.
void CDlgMiniMode::FillPriceCell(int row, int column, int codeId, int digits, float price, float stored,
                                 RowRefresh refresh)
{
    m_grid->SetItemText(row, column, FormatMiniPrice(price, digits));
    m_grid->SetItemFgColour(row, column, Colour(MiniColour::PriceText));
    if (IsMissingPrice(price)) {
        // No quote yet: nothing moved, nothing to remember.
        if (refresh == RowRefresh::Full)
            m_grid->SetItemBkColour(row, column, kGrey);
        return;
    }
    // 0 stands for no move here and for no colour below, so it is never applied as black.
    const COLORREF moved = GetUpDownColor(digits, price, stored);
    if (moved != 0) {
        m_grid->SetItemBkColour(row, column, moved);
        // Kept per code, not per cell. When sell rises and buy stays the same, the buy cell, which
        // is filled second, takes the rise colour too.
        m_directions[codeId] = PriceMove(price, stored, digits);
        return;
    }
    const auto found = m_directions.find(codeId);
    const COLORREF remembered = found == m_directions.end() ? 0 : GetDirectionColor(static_cast<int>(found->second));
    if (remembered != 0)
        m_grid->SetItemBkColour(row, column, remembered);
    else if (refresh == RowRefresh::Full)
        m_grid->SetItemBkColour(row, column, kGrey);
}

// Refreshes the row of one code from its current quote and redraws only that row. A code not in
// the grid, or one without market data, changes nothing.
void CDlgMiniMode::UpdateProductRow(int codeId)
{
    if (m_grid == nullptr)
        return;
    for (int row = 1; row < m_grid->GetRowCount(); ++row) {
        if (static_cast<int>(m_grid->GetItemData(row, 0)) != codeId)
            continue;
        MarketItem item;
        DataRequestInfo slot;
        if (!CData::GetInstance()->GetMarketData().GetOneMarket(codeId, item, slot, false))
            return;
        FillRow(row, item, RowRefresh::Update);
        // Stored after FillRow has compared the old prices with the new, ready for the next quote.
        m_storedQuotes[codeId] = {item.quote.fSell, item.quote.fBuy};
        m_grid->RedrawRow(row);
        return;
    }
}

// Sends each notice to the smallest refresh that covers it: account figures, one row, the rows of
// the subscribed codes, or the complete list. Other kinds are ignored.
void CDlgMiniMode::OnDataUpdate(int kind, LPARAM param)
{
    switch (kind) {
    case TDN_ACCOUNT_UPDATE:
        RefreshAccount();
        break;
    case DN_MARKET:
    case 4:
        UpdateProductRow(static_cast<int>(param));
        // Runs on each quote, also for symbols not in the grid, since a position may be held in
        // one of those.
        RefreshAccountWhenProfitMoved();
        break;
    case DN_ALL:
        // Iterates over a copy, so the loop stays valid if the list is rebuilt while it runs.
        for (const int code : std::vector<int>(m_codes))
            UpdateProductRow(code);
        RefreshAccountWhenProfitMoved();
        break;
    case DN_ZIXUAN_CODES:
    case DN_ZIXUAN_BLOCKS:
    case DN_DICT_CHANGED:
        WriteRunLog(1, L"CDlgMiniMode:OnDataUpdate wParam=%d\n", kind);
        [[fallthrough]];
    // Joins the rebuild of the cases above but leaves out their log line.
    case DN_DETAIL_TIMEOUT:
    case TDN_SYMBOL_UPDATE:
        RefreshCustomProductList();
        Invalidate();
        break;
    case DN_LANGUAGE_CHANGED:
        ShowTitle();
        m_productsButton.SetText(LoadLangText(kChooserText));
        Invalidate();
        break;
    case static_cast<int>(DN_USER_HABIT):
        // The hide switch may be what changed; RefreshAccount reads it again.
        RefreshAccount();
        break;
    default:
        break;
    }
}

void CDlgMiniMode::NotifySwitchAccount()
{
    std::vector<int> codes;
    // The codes are fetched only for the count in the log; the rebuild below makes its own query.
    CData::GetInstance()->GetZiXuan().GetCodes(BlockName(), codes);
    WriteRunLog(1, L"MiniMode: notifyswitchaccount count=%d", static_cast<int>(codes.size()));
    LoadColumnSwitches();
    // Needed even after LoadColumnSwitches, which rebuilds only if the new account shows other
    // columns, while the block's symbols may differ anyway.
    RefreshCustomProductList();
    Invalidate();
}

// Opens an order from a click on a sell or buy price. The header, other columns and the area below
// the last row are ignored.
void CDlgMiniMode::OpenOrderForCell(int row, int column)
{
    if (row < 1 || row >= m_grid->GetRowCount() || (column != kSellColumn && column != kBuyColumn))
        return;
    const auto code = static_cast<int>(m_grid->GetItemData(row, 0));
    MarketItem item;
    DataRequestInfo slot;
    // The quote itself is not used; the call only makes sure that market data exists for the
    // symbol before an order window opens.
    if (!CData::GetInstance()->GetMarketData().GetOneMarket(code, item, slot, false))
        return;
    OpenOrderWindow(code, column == kSellColumn ? 1 : 0, 0);
}

BOOL CDlgMiniMode::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kGridId && header->code == NM_RCLICK) {
        ShowColumnMenu();
        return TRUE;
    }
    if (header != nullptr && header->idFrom == kGridId && header->code == NM_CLICK) {
        // The grid's notice starts with the common header, so the pointer can be read as the
        // larger structure once sender and code are known.
        const auto* click = reinterpret_cast<const GV_NOTIFY*>(lParam);
        // The title of the name column works as a switch for the symbol name mode; the rebuild
        // then writes the names in the new mode. Clicks on other titles reach OpenOrderForCell,
        // which rejects row 0.
        if (click->iRow == 0 && click->iColumn == 0) {
            ToggleSymbolNames();
            RefreshCustomProductList();
        } else {
            OpenOrderForCell(click->iRow, click->iColumn);
        }
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Lets the dock logic correct the rectangle while the user drags or resizes. Windows passes it in
// screen coordinates, and the changed rectangle takes effect when written back with TRUE returned.
void CDlgMiniMode::MapDockMessages()
{
    MapMessage(WM_MOVING, [this](WPARAM, LPARAM lParam) {
        auto* proposed = reinterpret_cast<LPRECT>(lParam);
        CRect current;
        GetWindowRect(&current);
        CRect rect(*proposed);
        ApplyDockTimers(m_dock.OnMoving(rect, current.Height(), CurrentDockScreen()));
        *proposed = rect;
        return LRESULT{TRUE};
    });
    MapMessage(WM_SIZING, [](WPARAM edge, LPARAM lParam) {
        auto* proposed = reinterpret_cast<LPRECT>(lParam);
        CRect rect(*proposed);
        // Tells the limiter whether the left or the top edge is being dragged, so that it knows
        // which side of the rectangle to correct.
        MiniModeDock::LimitSize(rect, edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT,
                                edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT);
        *proposed = rect;
        return LRESULT{TRUE};
    });
}

// Turns the dock's answer into window timers. The stop comes before the start, so an answer asking
// for both leaves the poll running. Starting a timer that already runs just restarts it.
void CDlgMiniMode::ApplyDockTimers(const MiniModeDock::Timers& timers)
{
    if (timers.stopPoll)
        KillTimer(kDockPollTimer);
    if (timers.startPoll)
        SetTimer(kDockPollTimer, 30, nullptr);
    if (timers.startSlide)
        SetTimer(kDockSlideTimer, 5, nullptr);
}

void CDlgMiniMode::OnTimer(UINT_PTR nIDEvent)
{
    CRect window;
    GetWindowRect(&window);
    if (nIDEvent == kDockPollTimer) {
        // The desktop's pointer: the mouse may be over another program by now.
        const QPoint cursor = QCursor::pos();
        ApplyDockTimers(m_dock.OnPoll(window, CPoint(cursor.x(), cursor.y()), IsWindowVisible() != FALSE));
    } else if (nIDEvent == kDockSlideTimer) {
        // Each tick moves the window one step from where it is now. When no further step is
        // returned the slide is over and its timer ends. The window is moved without activation,
        // so the keyboard stays where the user is typing.
        if (const std::optional<CRect> next = m_dock.SlideStep(window, CurrentDockScreen()))
            SetWindowPos(&wndTopMost, next->left, next->top, next->Width(), next->Height(),
                         SWP_SHOWWINDOW | SWP_NOACTIVATE);
        else
            KillTimer(kDockSlideTimer);
    } else {
        CDialog::OnTimer(nIDEvent);
    }
}

void CDlgMiniMode::OnMouseMove(UINT nFlags, CPoint point)
{
    // The strip a hidden window leaves is its own client area: touching it brings the window back.
    ApplyDockTimers(m_dock.OnMouseOver());
    CDialog::OnMouseMove(nFlags, point);
}

LRESULT CDlgMiniMode::OnNcHitTest(CPoint point)
{
    // Also reported here because over the title bar and the sizing edges Windows sends non-client
    // mouse messages, which do not reach OnMouseMove.
    ApplyDockTimers(m_dock.OnMouseOver());
    CPoint client = point;
    ScreenToClient(&client);
    CRect rect;
    GetClientRect(&rect);
    const int width = rect.Width();
    const int height = rect.Height();
    // Hit tests arrive in screen coordinates, hence the conversion above. At width 240 the
    // draggable part is x 0 to 134, left of the title buttons.
    if (m_dock.CanDrag() && client.y >= 0 && client.y < kTitleHeight && client.x >= 0 && client.x < width - 105)
        return HTCAPTION; // the title bar drags the window
    if (m_dock.CanSize()) {
        // The corner is tested before the bottom edge, whose strip overlaps it; in the other order
        // those pixels would resize the height only.
        if (CRect(width - 5, height - 5, width, height).PtInRect(client))
            return HTBOTTOMRIGHT;
        if (CRect(width - 2, 100, width, height - 5).PtInRect(client))
            return HTRIGHT;
        if (CRect(1, height - 2, width - 1, height).PtInRect(client))
            return HTBOTTOM;
    }
    return CDialog::OnNcHitTest(point);
}

void CDlgMiniMode::OnClose()
{
    // The main frame's close path: it asks, hides or ends the terminal.
    if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr)
        m_mainWindow->SendMessage(WM_CLOSE);
}

// Enters mini mode with 1 and leaves it with another value. The windows are swapped first, then
// account and list are brought up to date, as both may have changed while this window was hidden.
void CDlgMiniMode::ShowMiniWindow(int show)
{
    // With the main window hidden, this one needs its own task bar button; the first argument
    // removes a style and the second adds one.
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    SetMiniModeIcon(*this);
    ShowTitle();
    // A relogin may have brought another account since the window was made.
    if (show == 1 && m_grid)
        LoadColumnSwitches();
    HandOver(show);
    RefreshAccount();
    RefreshCustomProductList();
}

// Swaps visibility with the main window and records the result in the shared state.
void CDlgMiniMode::HandOver(int show)
{
    if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr)
        m_mainWindow->ShowWindow(show == 1 ? SW_HIDE : SW_SHOW);
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->SetTopMost(show);
    // Centred only the first time, in whichever of the two methods comes first; after that the
    // window keeps the place the user gave it.
    if (!m_handedOverOnce) {
        m_handedOverOnce = true;
        CenterWindow();
    }
    // Restored first, so that a minimized window comes back at its normal size. Restoring may make
    // it visible, so the ShowWindow below sets the final visibility.
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ShowWindow(show == 1 ? SW_SHOWNOACTIVATE : SW_HIDE);
    // Position and size are left alone by the flags; only the place above other windows is
    // renewed.
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The two flags are kept opposite: 1 and 0 in mini mode, 0 and 1 with the main window.
    // BackToMainFrame sets the same pair.
    CState::GetInstance()->m_nMiniMode = show == 1 ? 1 : 0;
    CState::GetInstance()->m_nMainWindowShown = show == 1 ? 0 : 1;
}

// Leaves mini mode from the back button. It follows the steps of HandOver for hiding, but without
// renewing the topmost place and without a refresh of the figures or the list.
void CDlgMiniMode::BackToMainFrame()
{
    if (m_mainWindow != nullptr && m_mainWindow->GetSafeHwnd() != nullptr)
        m_mainWindow->ShowWindow(SW_SHOW);
    if (CBrasswickerDlg* dialog = GetTradeDialog(); dialog != nullptr && dialog->GetSafeHwnd() != nullptr)
        dialog->SetTopMost(0);
    if (!m_handedOverOnce) {
        m_handedOverOnce = true;
        CenterWindow();
    }
    SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    ShowWindow(SW_HIDE);
    CState::GetInstance()->m_nMiniMode = 0;
    CState::GetInstance()->m_nMainWindowShown = 1;
}

// Changes only this window's visibility. The main window, the trading dialog and the mode flags in
// CState stay as they are, unlike with ShowMiniWindow.
void CDlgMiniMode::ShowWithoutHandOver(bool show)
{
    ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
}
