/*
 * Runs the chart title bar: it creates the buttons, places them for the chart's mode and the bar's
 * width, and turns their clicks into menus or messages to the page. Text and picture buttons are
 * child windows, while the row buttons are windowless children of the virtual screen, kept in one
 * row per chart mode. LayoutTitleBar works out the places and RecalcLayout applies them, hiding
 * all rows before showing the current one. The page is reached through m_pPage, which may be null;
 * the bar then acts as a K-line bar and posts nothing. OnCreate must run first, since it supplies
 * the screen that the buttons are created on.
 */
#include "charts/widgets/TitleWnd.h"

#include "charts/widgets/TitleBarPage.h"
#include "charts/widgets/TitleRowTable.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigPaths.h"
#include "foundation/RunLog.h"
#include "marketdata/DataNotifyKinds.h"
#include "platform/core/Paths.h"
#include "platform/gui/DC.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"
#include "ui/VirtualScreen.h"

#include <algorithm>
#include <utility>

namespace pxr9::widgets {

namespace {

// The bar's fill: theme slot 50 (built in #1A1A1A dark, #F1F6F9 white), the face its row buttons
// and the white theme's link and overflow buttons are given too.
constexpr int kBarBackgroundColour = 50;
constexpr int kToolTipDelayMs = 500;
// The overflow menu's 16 x 16 pictures (which button shows which: CTitleWnd::GetMenuBitmap).
constexpr UINT kMenuBitmaps[] = {606, 607, 608, 609, 610, 670};

// The period button's caption at creation; it is the same text that TitleButtonTip gives the D1
// button.
constexpr UINT kPeriodButtonText = 15636;
constexpr UINT kLineStyleButtonText = 7519;
constexpr UINT kIndicatorButtonText = 10928;
constexpr UINT kPriceLineButtonText = 13543;
constexpr UINT kLeftCollapseTip = 10880;
constexpr UINT kRightCollapseTip = 10876;
constexpr UINT kLinkTip = 10908;

// Ties a row button's id to its picture file. BuildRow gives an id without an entry, such as the
// periods, the shared period picture.
struct RowImage
{
    int id;
    const wchar_t* file;
    int frames;
    int framesAcross = 0; // the side toolbar's picture: its frames lie side by side
};

// The scrolling, zoom and cross-hair buttons have a different id in each row that shows them, so
// their picture files repeat here. A new row id needs its own entry or it gets the period picture.
constexpr RowImage kRowImages[] = {
    {15, L"kline-right.png", 2}, {28, L"kline-right.png", 2}, {16, L"kline-left.png", 2},
    {29, L"kline-left.png", 2},  {17, L"zoom-in.png", 2},     {30, L"zoom-in.png", 2},
    {18, L"zoom-out.png", 2},    {31, L"zoom-out.png", 2},    {21, L"kline-+Line.png", 2},
    {27, L"kline-+Line.png", 2}, {34, L"kline-+Line.png", 2}, {26, L"kline-linetool.png", 2},
    {36, L"KlinePos.png", 3, 3},
};

// The right blank space picture has a third frame only in the K-line row.
constexpr int kOtherRowFrames = 2;

constexpr wchar_t kPeriodImage[] = L"BtnTwoState24.png";

// M15, M30 and MO1. RowShape passes the answer to the layout, which gives these buttons 34 pixels
// instead of 26, and BuildRow uses it to choose the two-state style.
bool IsWidePeriod(int id)
{
    return id == 4 || id == 5 || id == 11;
}

// The tool tip of a row button after a language change (zoom-out reads 10828 then).
UINT LanguageButtonTip(int id)
{
    switch (id) {
    case 26:
        return 10916;
    case 21:
    case 27:
    case 34:
        return 10832;
    case 16:
    case 29:
        return 10836;
    case 15:
    case 28:
        return 10840;
    case 18:
    case 31:
        return 10844;
    case 17:
    case 30:
        return 10828;
    default:
        return 0;
    }
}

// The tip functions return 0 for an id without a tip, and 0 must not be looked up as a text.
CString TextOrEmpty(UINT id)
{
    return id == 0 ? CString() : LoadLangText(id);
}

bool IsLightTheme()
{
    return CColorManager::GetInstance()->IsLightTheme();
}

} // namespace

CTitleWnd::CTitleWnd()
{
    // One font serves the text buttons, the picture buttons and the plain row faces; they hold
    // pointers to it, so it must outlive their painting.
    m_font.CreateFont(18, 0, 0, 0, 400, FALSE, FALSE, FALSE, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, 2, 0x20,
                      L"微软雅黑");
}

CTitleWnd::~CTitleWnd() = default;

// The button is a child window of the screen and reports its click there as `message`. That
// message must be in the list OnCreate registers for it to reach OnUserMessage.
void CTitleWnd::CreateTextButton(CPngButtonEx& button, UINT id, UINT message, const CString& caption, int left,
                                 int width)
{
    const CRect rect(left, kTextButtonTop, left + width, kTextButtonBottom);
    button.Create(caption, rect, m_pScreen, id, message);
    button.m_bArrow = TRUE;
    button.m_bBorder = TRUE;
    button.m_pFont = &m_font;
    m_pScreen->AddChildWindow(this, &button, id, TRUE, rect);
}

// The button starts with an empty rectangle; RecalcLayout gives it a place once the layout shows
// it.
void CTitleWnd::CreateImageButton(CPngButtonEx& button, UINT id, UINT message, const CString& imageName, int states,
                                  const CString& glyph)
{
    button.Create(L"", CRect(), m_pScreen, id, message);
    button.m_pFont = &m_font;
    const CString path = GetImgDir(0) + imageName;
    // A file that exists but cannot be read as a picture is treated like a missing one, so the
    // button still shows its glyph.
    if (!core::FileExists(path) || !button.m_image.SetImage(path, states, 0, L"png")) {
        // The skin has no picture for it: a plain framed button with a glyph.
        button.m_bBorder = TRUE;
        button.SetText(glyph);
    }
    m_pScreen->AddChildWindow(this, &button, id, FALSE, CRect());
}

// The order matters: the screen pointer is needed by every button, the rows must exist before
// ApplyTheme colours them, and the layout comes last because it moves and shows all of them.
void CTitleWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    // The overflow menu's pictures, loaded with the row's pictures once the program folder is known.
    for (const UINT resource : kMenuBitmaps) {
        auto bitmap = std::make_unique<CBitmap>();
        // A picture that fails to load gets no map entry, so a lookup has to allow for a missing
        // resource id.
        if (bitmap->LoadBitmap(resource)) {
            m_menuBitmaps.emplace(resource, std::move(bitmap));
        }
    }
    m_pScreen = pScreen;
    m_width = width;
    m_height = height;
    // The buttons send their messages to the screen, not to this object; registering tells the
    // screen which ones belong to the title bar.
    for (UINT message : {kTitleOverflowMessage, kTitleLinkMessage, kTitleIndicatorMessage, kTitleProductMessage,
                         kTitleLineStyleMessage, kTitlePeriodMessage, kTitlePriceLineMessage, kTitleLeftCollapseMessage,
                         kTitleRightCollapseMessage, kTitleDrawingToolsMessage, kTitleRefreshDataMessage}) {
        m_pScreen->RegisterChildMessage(this, message);
    }
    LoadBlockKeys();
    CreateTextButton(m_product, kTitleProductButtonId, kTitleProductMessage, CString(), kTextButtonEdges[0], 129);
    m_product.m_bLeftAligned = TRUE;
    // Called only after m_product has its window, because SetButtonCaption ignores a button
    // without one and the product's name would be lost.
    RebuildBlockSets();
    CreateTextButton(m_periodButton, kTitlePeriodButtonId, kTitlePeriodMessage, LoadLangText(kPeriodButtonText),
                     kTextButtonEdges[1], kPeriodButtonWidth);
    CreateTextButton(m_lineStyle, kTitleLineStyleButtonId, kTitleLineStyleMessage, LoadLangText(kLineStyleButtonText),
                     kTextButtonEdges[2], kLineStyleButtonWidth);
    CreateTextButton(m_indicator, kTitleIndicatorButtonId, kTitleIndicatorMessage, LoadLangText(kIndicatorButtonText),
                     kTextButtonEdges[3], 60);
    CreateTextButton(m_priceLine, kTitlePriceLineButtonId, kTitlePriceLineMessage, LoadLangText(kPriceLineButtonText),
                     kTextButtonEdges[4], 60);
    CreateImageButton(m_leftCollapse, kTitleLeftCollapseButtonId, kTitleLeftCollapseMessage, L"Size_left.png", 3, L"«");
    m_leftCollapse.SetToolTipText(LoadLangText(kLeftCollapseTip), kToolTipDelayMs);
    CreateImageButton(m_rightCollapse, kTitleRightCollapseButtonId, kTitleRightCollapseMessage, L"Size_right.png", 3,
                      L"»");
    m_rightCollapse.SetToolTipText(LoadLangText(kRightCollapseTip), kToolTipDelayMs);
    CreateImageButton(m_overflow, kTitleOverflowButtonId, kTitleOverflowMessage, L"kline-btn-list.png", 2, L"≡");
    CreateImageButton(m_link, kTitleLinkButtonId, kTitleLinkMessage, L"kline-link.png", 2, L"⇄");
    // The link button shows an on or off state; RefreshLayout sets it from the page.
    m_link.m_bCheckStyle = TRUE;
    m_link.SetToolTipText(LoadLangText(kLinkTip), kToolTipDelayMs);
    BuildRow(kKLineRowButtons, charts::kChartModeKLine, m_klineRow);
    BuildRow(kFenShiRowButtons, charts::kChartModeIntraday, m_fenshiRow);
    BuildRow(kTickRowButtons, charts::kChartModeTick, m_tickRow);
    ApplyTheme();
    RecalcLayout();
}

// Appends the table's buttons to `row` in table order. The layout's rowRects and rowShown are
// matched to the row by index, so this order is also the order on screen.
void CTitleWnd::BuildRow(std::span<const TitleButtonDef> table, int chartMode, TitleRow& row)
{
    const CString folder = GetImgDir(0);
    for (const TitleButtonDef& def : table) {
        auto button = std::make_unique<CTitleRowButton>();
        button->m_nButtonId = def.id;
        button->m_pHandler = this;
        button->m_pPlainFont = &m_font;
        // The period ids lie within 1 to 11; the other row buttons start at 15.
        const bool period = def.id >= 1 && def.id <= 11;
        CString file = kPeriodImage;
        for (const RowImage& image : kRowImages) {
            if (image.id == def.id) {
                file = image.file;
                // The right blank space button (36) gets 3 frames in the K-line row but 2 in the
                // tick row, from the same three-frame strip. When chosen it therefore shows the
                // last frame on the K-line chart and the middle one on the tick chart.
                button->m_nFrameCount = chartMode == charts::kChartModeKLine ? image.frames : kOtherRowFrames;
                button->m_nFramesAcross = image.framesAcross;
            }
        }
        // A missing picture (a damaged install) leaves the button its plain face and caption.
        std::unique_ptr<CBitmap> picture;
        if (core::FileExists(folder + file) && LoadImageFromFile(folder + file, picture) && picture != nullptr) {
            // m_rowImages owns the bitmap and the button only points to it. The vector holds
            // unique_ptrs, so the bitmaps stay where they are when it grows.
            m_rowImages.push_back(std::move(picture));
            button->m_pImage = m_rowImages.back().get();
        }
        button->m_bTwoState = period && !IsWidePeriod(def.id) ? TRUE : FALSE;
        button->m_strTip = TextOrEmpty(TitleButtonTip(def.id));
        if (def.caption[0] != L'\0') {
            button->m_strText = def.caption;
            button->m_nFontIndex = def.font;
            button->m_nTextColorIndex = def.colour;
        }
        // The screen receives a bare pointer, and the row takes ownership in the next step. Moving
        // the unique_ptr leaves the button's address unchanged, so the screen's pointer stays good
        // as long as the row keeps the button.
        m_pScreen->AddChild(button.get(), this, FALSE, CRect());
        row.push_back(std::move(button));
    }
}

const TitleRow& CTitleWnd::GetRow(int chartMode) const
{
    // The function returns a reference, so the empty row for a mode without buttons must be static
    // rather than a temporary.
    static const TitleRow kNoRow;
    switch (chartMode) {
    case charts::kChartModeKLine:
        return m_klineRow;
    case charts::kChartModeIntraday:
        return m_fenshiRow;
    case charts::kChartModeTick:
        return m_tickRow;
    default:
        return kNoRow;
    }
}

// The spans refer to the constant tables, which last for the whole program, so callers may keep
// them. A mode without a row yields an empty span.
std::span<const TitleButtonDef> CTitleWnd::TableOfMode(int chartMode)
{
    switch (chartMode) {
    case charts::kChartModeKLine:
        return kKLineRowButtons;
    case charts::kChartModeIntraday:
        return kFenShiRowButtons;
    case charts::kChartModeTick:
        return kTickRowButtons;
    default:
        return {};
    }
}

// Reads the built row of the current mode, which keeps the layout's indexes in step with the
// buttons RecalcLayout then moves.
std::vector<TitleRowButton> CTitleWnd::RowShape() const
{
    std::vector<TitleRowButton> shape;
    for (const auto& button : GetRow(ChartMode())) {
        shape.push_back({button->m_nButtonId, IsWidePeriod(button->m_nButtonId)});
    }
    return shape;
}

int CTitleWnd::PeriodButtonWidth() const
{
    // A few pixels between the caption and the button's frame.
    constexpr int kCaptionMargin = 6;
    // The usual 60 pixels are the least width. A caption of 50 needs 56 and stays at 60; one of 70
    // gives 76, and the layout then moves the buttons after it right by 16.
    return std::max(kPeriodButtonWidth, m_periodButton.WidthForWholeCaption() + kCaptionMargin);
}

void CTitleWnd::OnSize(int width, int height)
{
    m_width = width;
    m_height = height;
    RecalcLayout();
}

// Applies LayoutTitleBar's result in two steps, first places, then visibility. On a K-line bar 900
// pixels wide with a period button of 60, (900 - 337 - 132) / 24 is 17 slots, so the level is 19 -
// 17 + 1 = 3: all 16 row buttons and the overflow button show, the link and collapse buttons do
// not.
void CTitleWnd::RecalcLayout()
{
    // A caption or page change can ask for a layout before OnCreate has supplied the screen.
    if (m_pScreen == nullptr) {
        return;
    }
    const int mode = ChartMode();
    const std::vector<TitleRowButton> shape = RowShape();
    const TitleLayout layout = LayoutTitleBar(mode, m_width, shape, PeriodButtonWidth());
    m_nOverflowLevel = layout.level;
    if (!layout.laidOut) {
        // A page without a chart of its own (the full tick list) offers no chart's buttons.
        HideListButtons();
        return;
    }
    const TitleRow& row = GetRow(mode);
    // The product button is not in this list, since it keeps the place it was created at. The
    // line-style button is moved even in modes that hide it; ShowRowButtons decides whether it is
    // seen.
    for (const auto& [button, rect] :
         {std::pair{&m_periodButton, layout.periodButton}, std::pair{&m_lineStyle, layout.lineStyleButton},
          std::pair{&m_priceLine, layout.priceLineButton}, std::pair{&m_indicator, layout.indicatorButton}}) {
        m_pScreen->MoveChildWindow(this, button, rect.left, rect.top, rect.right, rect.bottom);
    }
    for (std::size_t index = 0; index < row.size(); ++index) {
        // A hidden button has an empty rectangle in the layout, so it is left where it was and
        // only hidden later.
        if (layout.rowShown[index]) {
            const CRect& rect = layout.rowRects[index];
            m_pScreen->MoveChild(row[index].get(), rect.left, rect.top, rect.right, rect.bottom);
        }
    }
    if (layout.linkShown) {
        m_pScreen->MoveChildWindow(this, &m_link, layout.linkButton.left, layout.linkButton.top,
                                   layout.linkButton.right, layout.linkButton.bottom);
    }
    if (layout.collapseShown) {
        const CRect& left = layout.leftCollapseButton;
        const CRect& right = layout.rightCollapseButton;
        m_pScreen->MoveChildWindow(this, &m_leftCollapse, left.left, left.top, left.right, left.bottom);
        m_pScreen->MoveChildWindow(this, &m_rightCollapse, right.left, right.top, right.right, right.bottom);
    }
    if (layout.overflowShown) {
        m_pScreen->MoveChildWindow(this, &m_overflow, layout.overflowButton.left, layout.overflowButton.top,
                                   layout.overflowButton.right, layout.overflowButton.bottom);
    }
    // The row shown must be the one the layout was computed for, as rowShown has one entry per
    // button of that row. Modes without a row have already returned, so the default case is the
    // K-line chart.
    switch (mode) {
    case charts::kChartModeIntraday:
        ShowFenShiButtons(layout);
        break;
    case charts::kChartModeTick:
        ShowTickButtons(layout);
        break;
    default:
        ShowKLineButtons(layout);
        break;
    }
}

void CTitleWnd::ShowKLineButtons(const TitleLayout& layout)
{
    ShowRowButtons(layout, m_klineRow);
}

void CTitleWnd::ShowFenShiButtons(const TitleLayout& layout)
{
    ShowRowButtons(layout, m_fenshiRow);
}

void CTitleWnd::ShowTickButtons(const TitleLayout& layout)
{
    ShowRowButtons(layout, m_tickRow);
}

// Hides the buttons of all three rows, not just the current one, because the bar does not remember
// which mode it showed last.
void CTitleWnd::HideListButtons()
{
    for (const TitleRow* row : {&m_klineRow, &m_fenshiRow, &m_tickRow}) {
        for (const auto& button : *row) {
            m_pScreen->ShowChild(button.get(), FALSE);
        }
    }
}

void CTitleWnd::ShowRowButtons(const TitleLayout& layout, const TitleRow& row)
{
    const auto show = [this](CPngButtonEx& button, bool shown) {
        m_pScreen->ShowChildWindow(this, &button, shown ? TRUE : FALSE);
    };
    // Hiding everything first clears the former mode's row after a chart switch; the rows are
    // separate button objects placed over the same stretch of the bar.
    HideListButtons();
    show(m_indicator, true);
    show(m_lineStyle, layout.lineStyleShown);
    for (std::size_t index = 0; index < row.size(); ++index) {
        m_pScreen->ShowChild(row[index].get(), layout.rowShown[index] ? TRUE : FALSE);
    }
    show(m_link, layout.linkShown);
    show(m_leftCollapse, layout.collapseShown);
    show(m_rightCollapse, layout.collapseShown);
    show(m_overflow, layout.overflowShown);
}

// Without a page the bar lays itself out as a K-line bar, so OnCreate can already run a full
// layout.
int CTitleWnd::ChartMode() const
{
    return m_pPage != nullptr ? m_pPage->TitleChartMode() : charts::kChartModeKLine;
}

void CTitleWnd::OnPaint(int layerId, CDC* pDC)
{
    // The bar draws its fill on layer 0 alone; painting it on another layer would cover what lies
    // beneath.
    if (layerId != 0) {
        return;
    }
    const CRect bar(0, 0, m_width, m_height);
    pDC->FillSolidRect(&bar, CColorManager::GetInstance()->GetColor(kBarBackgroundColour));
}

// For use after the page's chart, period or link state has changed: places, checked buttons and
// the link's state are all read again.
void CTitleWnd::RefreshLayout()
{
    RecalcLayout();
    UpdateCheckedButtons();
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
    if (m_link.GetSafeHwnd() != nullptr) {
        // A click on the link button only posts a command to the page, so the state shown is taken
        // from the page here rather than switched by the click.
        m_link.m_bCheckState = m_pPage != nullptr && m_pPage->TitlePageLinked() ? TRUE : FALSE;
        m_link.Invalidate();
    }
}

// Only stores colours and asks for repainting, so it can run again at every theme change. The row
// colours are listed in the order of TitleRowColours: background, frame, checked, text, checked
// text.
void CTitleWnd::ApplyTheme()
{
    const bool light = IsLightTheme();
    TitleRowColours rowColours;
    if (light) {
        rowColours = {RGB(241, 246, 249), RGB(185, 196, 203), RGB(214, 228, 240), RGB(0, 0, 0), RGB(0, 84, 190)};
    } else {
        rowColours = {RGB(26, 26, 26), RGB(76, 76, 76), RGB(58, 58, 58), RGB(255, 255, 255), RGB(255, 178, 0)};
    }
    for (CPngButtonEx* button : {&m_product, &m_periodButton, &m_lineStyle, &m_indicator, &m_priceLine, &m_leftCollapse,
                                 &m_rightCollapse, &m_overflow, &m_link}) {
        button->m_crText = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
        button->m_crTextDisabled = button->m_crText;
        button->m_crBk = light ? RGB(255, 255, 255) : RGB(26, 26, 26);
        button->m_crPressedBk = light ? RGB(245, 245, 245) : RGB(20, 20, 20);
        button->m_crArrowFill = light ? RGB(0, 0, 0) : RGB(255, 255, 255);
        button->m_crArrowOutline = light ? RGB(100, 100, 100) : RGB(200, 200, 200);
        // The member holds one brush at a time, so the old theme's brush is released before the
        // new one is created.
        button->m_borderBrush.DeleteObject();
        button->m_borderBrush.CreateSolidBrush(light ? RGB(185, 196, 203) : RGB(76, 76, 76));
    }
    // These two buttons sit on the bar's own fill in the light theme, not on white. This must
    // follow the loop above, which sets the same field for every button.
    if (light) {
        m_link.m_crBk = RGB(241, 246, 249);
        m_overflow.m_crBk = RGB(241, 246, 249);
    }
    for (const TitleRow* row : {&m_klineRow, &m_fenshiRow, &m_tickRow}) {
        for (const auto& button : *row) {
            button->m_colours = rowColours;
        }
    }
    // Repainting waits until all colours are final, and skips buttons that have no window yet.
    for (CPngButtonEx* button : {&m_product, &m_periodButton, &m_lineStyle, &m_indicator, &m_priceLine, &m_leftCollapse,
                                 &m_rightCollapse, &m_overflow, &m_link}) {
        if (button->GetSafeHwnd() != nullptr) {
            button->Invalidate();
        }
    }
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}

// Loads the texts again in the new language. The tips are stored as text in the buttons, so they
// would otherwise stay in the old language.
void CTitleWnd::UpdateLang()
{
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
    for (const TitleRow* row : {&m_klineRow, &m_fenshiRow, &m_tickRow}) {
        for (const auto& button : *row) {
            button->m_strTip = TextOrEmpty(LanguageButtonTip(button->m_nButtonId));
        }
    }
    if (m_link.GetSafeHwnd() != nullptr) {
        m_link.SetToolTipText(LoadLangText(kLinkTip), kToolTipDelayMs);
    }
    const auto name = TradeProductName(m_nProductCode);
    WriteRunLog(1, L"CTitelWnd:UpdateLang nid=%d, name=%s", m_nProductCode, name.value_or(CString()).GetString());
    // A product without a name gets an empty caption; the code itself is kept in m_nProductCode.
    SetButtonCaption(m_product, name.value_or(CString()));
    UpdatePeriodCaption();
    ShowLineTypeMenu(true);
    ShowProductMenu(true);
    SetButtonCaption(m_indicator, LoadLangText(kIndicatorButtonText));
    SetButtonCaption(m_priceLine, LoadLangText(kPriceLineButtonText));
}

// Does nothing while the button has no window, so captions can be set at any time but take effect
// only after OnCreate has made the button.
void CTitleWnd::SetButtonCaption(CPngButtonEx& button, const CString& caption)
{
    if (button.GetSafeHwnd() == nullptr) {
        return;
    }
    button.SetText(caption);
    button.Invalidate();
    // The button is recognised by its address. The layout must run after SetText, since
    // PeriodButtonWidth measures the caption the button holds at that moment.
    if (&button == &m_periodButton) {
        RecalcLayout(); // the period button is as wide as its caption needs
    }
}

void CTitleWnd::LoadBlockKeys()
{
    m_blocks.LoadBlockKeys();
}

void CTitleWnd::RebuildBlockSets()
{
    // The sets are rebuilt before the product is shown, because SwitchProduct looks for its name
    // in them first. Without a page the last product code is used again.
    m_blocks.Rebuild();
    SwitchProduct(m_pPage != nullptr ? m_pPage->TitlePageCodeId() : m_nProductCode);
}

// Looks for the name in the block sets first and in the dictionary second. The code is stored
// before either search, so UpdateLang works with the new product even when no name was found.
void CTitleWnd::SwitchProduct(int codeId)
{
    LoadBlockKeys();
    m_nProductCode = codeId;
    if (const auto name = m_blocks.FindName(codeId)) {
        SetButtonCaption(m_product, *name);
        return;
    }
    // Code 0 means no product: the caption stays as it is and nothing is logged. An unknown code
    // also keeps the old caption but leaves a line in the run log.
    if (codeId == 0) {
        return;
    }
    const auto name = DictionaryProductName(codeId);
    if (!name) {
        WriteRunLog(1, L"TitleWnd::SwitchProduct id=%d, cann't find dict", codeId);
        return;
    }
    SetButtonCaption(m_product, *name);
}

// The rectangle is in screen coordinates and is empty while the button is hidden or not yet
// created, so a caller can test it for emptiness.
CRect CTitleWnd::GetLinkButtonRect() const
{
    CRect rect;
    if (m_link.GetSafeHwnd() != nullptr && (m_link.GetStyle() & WS_VISIBLE) != 0) {
        m_link.GetWindowRect(&rect);
    }
    return rect;
}

// Posts rather than sends, so the page acts after the bar's own handler has returned. Without a
// page or a page window the message is dropped.
void CTitleWnd::PostToPage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    CWnd* page = m_pPage != nullptr ? m_pPage->TitlePageWindow() : nullptr;
    if (page != nullptr && page->GetSafeHwnd() != nullptr) {
        page->PostMessage(message, wParam, lParam);
    }
}

void CTitleWnd::OnUserMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kTitleOverflowMessage:
        // Takes the same path as a click on a row button, with the overflow button's id.
        OnButtonClick(kTitleOverflowButtonId);
        break;
    case kTitleLinkMessage:
        // The bar does not change the link itself; the page handles the command like one of its
        // own.
        PostToPage(WM_COMMAND, kCmdPageLinkage);
        break;
    case kTitleIndicatorMessage:
        ShowIndicatorMenu();
        break;
    case kTitleProductMessage:
        ShowProductMenu(false);
        break;
    case kTitleLineStyleMessage:
        ShowLineTypeMenu(false);
        break;
    case kTitlePeriodMessage:
        ShowPeriodMenu(false);
        break;
    case kTitlePriceLineMessage:
        ShowPriceLineMenu();
        break;
    case kTitleLeftCollapseMessage:
    case kTitleRightCollapseMessage:
        // Both collapse buttons pass their message on unchanged, so the page can tell left from
        // right by the message number.
        PostToPage(message);
        break;
    case kTitleDrawingToolsMessage:
        // 26 is the drawing tools button, which is in all three rows, so this message acts like a
        // click on it in any chart mode.
        OnButtonClick(26);
        break;
    case kTitleRefreshDataMessage:
        // The page gets a data notification for its own product, as if the data had just changed.
        // The 0 is never delivered, since PostToPage drops the message when there is no page.
        PostToPage(WM_DATA_NOTIFY, DN_ALL, m_pPage != nullptr ? m_pPage->TitlePageCodeId() : 0);
        break;
    default:
        break;
    }
}

void CTitleWnd::OnRButtonUp(int x, int y)
{
    // The menu opens on the button's release, unless that release is judged a lost one.
    if (!IsLostMouseRelease(x, y)) {
        ShowChartMenu();
    }
}

// The mode is needed besides the id because rows share ids: 26 and the periods are in every row,
// each time as a separate button. Returns null when the row lacks the id or the mode has no row;
// the row keeps ownership of the button.
CTitleRowButton* CTitleWnd::FindRowButton(int id, int chartMode) const
{
    for (const auto& button : GetRow(chartMode)) {
        if (button->m_nButtonId == id) {
            return button.get();
        }
    }
    return nullptr;
}

} // namespace pxr9::widgets
