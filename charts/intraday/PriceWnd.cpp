/*
 * Shows one symbol's name above stacked sell and buy price rows and turns a click on a price
 * button into an order window for that side. The price buttons are children added to the screen,
 * while OnPaint draws the background, lines, labels and volumes around them. A new code, an
 * activation or a data notification follows one path: Refresh reads the quote, UpdateButtons turns
 * it into texts and colour slots, and Repaint invalidates the panel. OnCreate has to run first,
 * since it stores the screen pointer that the layout methods use without a test.
 */
#include "charts/intraday/PriceWnd.h"

#include "charts/intraday/PanelColours.h"
#include "charts/intraday/PriceMove.h"
#include "charts/intraday/TickListDrawing.h"
#include "foundation/Config.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/PriceText.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <cmath>
#include <utility>

using pxr9::intraday::PanelQuote;

namespace {

constexpr int kButtonWidth = 54;
constexpr UINT kDarkStateBitmap = 442;
constexpr UINT kLightStateBitmap = 580;
constexpr int kButtonFontSlot = 3;
constexpr int kFlatColourSlot = 36;
constexpr int kTitleFontSlot = 4;
constexpr int kLabelFontSlot = 2;
constexpr int kVolumeFontSlot = 3;
constexpr int kBackgroundColour = 86;
constexpr int kTitleColour = 87;
constexpr int kLabelColour = 88;
constexpr COLORREF kLineColour = RGB(71, 71, 71);
// 140 is kTitleHeight + 5 x kRowHeight (40 + 100), the edge between five sell rows and five buy
// rows. It does not follow the level count, so a change to those constants has to be carried over
// here.
constexpr int kLowerLineY = 140;
constexpr UINT kSellLabelText = 20592;
constexpr UINT kBuyLabelText = 20596;
constexpr UINT kMarketPriceText = 20932;
// Floats near this value are 64 apart and it is exact as a float, so the tiny tolerance in
// UpdateButton amounts to an exact match.
constexpr float kMarketPriceMarker = 1000000000.0f;
constexpr int kMargin = 6;

bool IsOneLevelKind(int kind)
{
    return kind == 4 || kind == 8;
}

COLORREF ThemeColour(int number)
{
    return pxr9::intraday::PanelColour(number);
}

// The buttons' state bitmap of the user's style: light rows under the white style's dark texts.
UINT StateBitmapOfStyle()
{
    return CConfig::GetInstance()->IsWhiteStyle() ? kLightStateBitmap : kDarkStateBitmap;
}

} // namespace

CPriceWnd::~CPriceWnd()
{
    // The quote request belongs to a code, so there is something to cancel only after SetCode;
    // before that m_nCodeId is just its initial 0.
    if (m_bCodeSet != 0) {
        m_quote.Cancel(m_nCodeId);
    }
}

void CPriceWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    // Both flags are cleared here, so a code or an activation given before OnCreate is lost and
    // has to be given again.
    m_bActive = 0;
    m_bCodeSet = 0;
    MakeFonts();
    const UINT stateBitmap = StateBitmapOfStyle();
    for (int i = 0; i < kMaxLevels; ++i) {
        CPriceButton& buy = m_buyButtons.at(static_cast<std::size_t>(i));
        CPriceButton& sell = m_sellButtons.at(static_cast<std::size_t>(i));
        // The id carries side and level: 0 to 4 are buy levels 1 to 5, 5 to 9 the sell levels.
        // OnPriceButtonClick relies on these ranges, so kFirstSellId must not fall below
        // kMaxLevels.
        buy.m_nId = i;
        sell.m_nId = kFirstSellId + i;
        for (CPriceButton* button : {&buy, &sell}) {
            button->m_pHandler = this;
            button->LoadStateBitmap(stateBitmap);
            button->m_nFontSlot = kButtonFontSlot;
            button->m_nColourSlot = kFlatColourSlot;
            button->m_strText.Empty();
            // The rectangle only sets the 54 x 20 size at the origin; LayoutButtons moves the
            // button to its row once a code is set.
            pScreen->AddChild(button, this, FALSE, CRect(0, 0, kButtonWidth, kRowHeight));
        }
    }
}

void CPriceWnd::OnSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    if (m_bCodeSet != 0) {
        LayoutButtons();
    }
}

int CPriceWnd::CodeKind() const
{
    CodeInfo code;
    if (!CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code)) {
        // 0 is neither 4 nor 8, so an unknown code gets five levels, and it does not match the
        // market price kinds 2 and 3 either.
        return 0;
    }
    return code.nCategoryHigh;
}

int CPriceWnd::GetLevelCount() const
{
    return IsOneLevelKind(CodeKind()) ? 1 : kMaxLevels;
}

void CPriceWnd::SetCode(int codeId)
{
    m_bCodeSet = 1;
    // The id must be stored before ShowLevels and LayoutButtons, which derive the level count from
    // it. Refresh in turn has to precede UpdateButtons, which formats whatever quote and digits
    // are held at that moment.
    m_nCodeId = codeId;
    m_nDigits = pxr9::intraday::GetSymbolDigits(codeId);
    ShowLevels();
    LayoutButtons();
    Refresh(true);
    UpdateButtons();
    Repaint();
}

void CPriceWnd::SetActive(BOOL active)
{
    // Kept even without a code, so that a later SetCode passes the right state to its Refresh.
    m_bActive = active != 0 ? 1 : 0;
    if (m_bCodeSet == 0) {
        return;
    }
    if (m_bActive != 0) {
        Refresh(true);
        UpdateButtons();
        Repaint();
    } else {
        m_quote.Cancel(m_nCodeId);
    }
}

void CPriceWnd::UpdateData(int codeId, BOOL newRequest)
{
    if (m_bCodeSet == 0 || (codeId != -1 && codeId != m_nCodeId)) {
        return;
    }
    Refresh(newRequest != 0);
    UpdateButtons();
    Repaint();
}

bool CPriceWnd::Refresh(bool newRequest)
{
    const bool read = m_quote.Refresh(m_nCodeId, m_bActive != 0,
                                      newRequest ? PanelQuote::Request::IdOnly : PanelQuote::Request::None);
    // After a failed read the level 1 prices stay as they were. UpdateButton asks
    // m_quote.IsValid() itself, which is why the callers can ignore the result.
    if (read) {
        m_buyLevels[0].price = m_quote.Quote().fBuy;
        m_sellLevels[0].price = m_quote.Quote().fSell;
    }
    return read;
}

void CPriceWnd::MakeFonts()
{
    const CConfig& config = *CConfig::GetInstance();
    for (const auto& [font, slot] : {std::pair{&m_titleFont, kTitleFontSlot}, std::pair{&m_labelFont, kLabelFontSlot},
                                     std::pair{&m_volumeFont, kVolumeFontSlot}}) {
        // The old font is released before the object is filled again, so repeated calls through
        // RedrawAll do not pile up font handles.
        font->DeleteObject();
        font->CreateFontIndirect(&config.m_fonts.at(static_cast<std::size_t>(slot)));
    }
}

void CPriceWnd::RedrawAll()
{
    MakeFonts();
    for (int i = 0; i < kMaxLevels; ++i) {
        m_pScreen->InvalidateChild(0, &m_buyButtons.at(static_cast<std::size_t>(i)));
        m_pScreen->InvalidateChild(0, &m_sellButtons.at(static_cast<std::size_t>(i)));
    }
    Repaint();
}

void CPriceWnd::UpdateButtons()
{
    // Buttons beyond the level count are hidden and keep their old text; SetCode fills them again
    // when a five-level symbol follows.
    const int levels = GetLevelCount();
    const int kind = CodeKind();
    for (int i = 0; i < levels; ++i) {
        const auto level = static_cast<std::size_t>(i);
        UpdateButton(m_sellButtons.at(level), m_sellLevels.at(level), true, kind);
        UpdateButton(m_buyButtons.at(level), m_buyLevels.at(level), false, kind);
    }
}

// An invalid quote empties the text. The marker price shows the market price text on both sides
// for kind 2, but only on the buy side for kind 3. Any other price is formatted at the symbol's
// digits and coloured against the previous close, staying flat unless both numbers pass
// HasNonZeroValue, since a zero close would make any price look risen.
void CPriceWnd::UpdateButton(CPriceButton& button, const DepthLevel& level, bool sell, int kind)
{
    if (!m_quote.IsValid()) {
        button.m_strText.Empty();
        button.m_nColourSlot = kFlatColourSlot;
    } else if (std::abs(level.price - kMarketPriceMarker) < 1e-8f && (kind == 2 || (!sell && kind == 3))) {
        button.m_strText = LoadLangText(kMarketPriceText);
        button.m_nColourSlot = kFlatColourSlot;
    } else {
        button.m_strText = FormatFloatPrice(m_nDigits, level.price, false);
        const float previousClose = m_quote.Quote().fPreClose;
        button.m_nColourSlot =
            pxr9::intraday::HasNonZeroValue(level.price, false) && pxr9::intraday::HasNonZeroValue(previousClose, false)
                ? GetPriceColorSlot(level.price, previousClose)
                : kFlatColourSlot;
    }
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, &button);
    }
}

int CPriceWnd::GetPriceColorSlot(float price, float reference) const
{
    // The comparison takes its precision from CompareDigits; m_nDigits only serves the button
    // text.
    return pxr9::intraday::MoveColourSlot(
        pxr9::intraday::ComparePrice(price, reference, pxr9::intraday::CompareDigits(m_nCodeId)));
}

void CPriceWnd::UpdateSkin()
{
    // OnCreate loads the bitmap once, so a style change has to replace it here. RedrawAll then
    // renews the fonts and invalidates all ten buttons.
    const UINT bitmap = StateBitmapOfStyle();
    for (int i = 0; i < kMaxLevels; ++i) {
        m_buyButtons.at(static_cast<std::size_t>(i)).LoadStateBitmap(bitmap);
        m_sellButtons.at(static_cast<std::size_t>(i)).LoadStateBitmap(bitmap);
    }
    RedrawAll();
}

void CPriceWnd::OnPriceButtonClick(int buttonId)
{
    // Id 7, for example, falls in the second range and is sell level 3. Only the side is passed
    // on, 0 for buy and 1 for sell, not the level.
    if (buttonId >= 0 && buttonId < kFirstSellId) {
        OpenOrderWindow(m_nCodeId, 0, 0);
    } else if (buttonId >= kFirstSellId && buttonId < kFirstSellId + kMaxLevels) {
        OpenOrderWindow(m_nCodeId, 1, 0);
    }
}

void CPriceWnd::ShowLevels()
{
    const int levels = GetLevelCount();
    for (int i = 0; i < kMaxLevels; ++i) {
        const BOOL shown = i < levels ? TRUE : FALSE;
        m_pScreen->ShowChild(&m_buyButtons.at(static_cast<std::size_t>(i)), shown);
        m_pScreen->ShowChild(&m_sellButtons.at(static_cast<std::size_t>(i)), shown);
    }
}

void CPriceWnd::LayoutButtons()
{
    const int levels = GetLevelCount();
    const int left = ButtonLeft();
    // In a panel 300 wide a button runs from 150 - 60 = 90 to 150 - 6 = 144, which is the 54 of
    // kButtonWidth.
    const int right = m_nWidth / 2 - kMargin;
    // Sell levels from the highest down, then buy levels from the first up.
    for (int row = 0; row < levels; ++row) {
        const int top = kTitleHeight + row * kRowHeight;
        // With five levels, sell level 5 lands at y 40 and sell level 1 at y 120, directly above
        // buy level 1 at y 140.
        m_pScreen->MoveChild(&m_sellButtons.at(static_cast<std::size_t>(levels - 1 - row)), left, top, right,
                             top + kRowHeight);
    }
    for (int row = 0; row < levels; ++row) {
        const int top = kTitleHeight + (levels + row) * kRowHeight;
        m_pScreen->MoveChild(&m_buyButtons.at(static_cast<std::size_t>(row)), left, top, right, top + kRowHeight);
    }
}

void CPriceWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    CDC& dc = *pDC;
    dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, ThemeColour(kBackgroundColour));
    dc.FillSolidRect(0, kTitleHeight, m_nWidth, 1, kLineColour);
    dc.FillSolidRect(0, kLowerLineY, m_nWidth, 1, kLineColour);
    // Without a code the panel still gets its background and lines but no texts; GetPaintedTexts
    // returns an empty list in the same case.
    if (m_bCodeSet == 0) {
        return;
    }
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ThemeColour(kTitleColour));
    pxr9::gui::DrawPaintedCaption(dc, TitleCaption());
    const int levels = GetLevelCount();
    const bool showVolumes = m_quote.IsValid() && !IsOneLevelKind(code.nCategoryHigh);
    PaintLevels(dc, kTitleHeight, true, levels, showVolumes);
    PaintLevels(dc, kTitleHeight + levels * kRowHeight, false, levels, showVolumes);
}

int CPriceWnd::ButtonLeft() const
{
    return m_nWidth / 2 - 60;
}

pxr9::gui::PaintedCaption CPriceWnd::TitleCaption() const
{
    // A name wider than the band starts at its left edge rather than losing both ends.
    CodeInfo code;
    CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code);
    const CString name = code.strDisplayName;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // The width depends on the font, so the title font is selected into a memory DC for measuring.
    // The previous font goes back before the DC is destroyed, so m_titleFont is not left selected
    // in it.
    CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_titleFont));
    const int width = dc.GetTextExtent(name).cx;
    dc.SelectObject(previous);
    const UINT centre = width <= m_nWidth ? static_cast<UINT>(DT_CENTER) : 0U;
    return {name, pxr9::gui::NamedFont(m_titleFont), CRect(0, 0, m_nWidth, kTitleHeight),
            DT_VCENTER | DT_SINGLELINE | centre};
}

std::vector<pxr9::gui::PaintedCaption> CPriceWnd::LabelCaptions(int top, bool sell, int levels) const
{
    // PaintLevels draws these captions and GetPaintedTexts reports them, so sharing this method
    // keeps the drawn and reported labels alike.
    const CString label = LoadLangText(sell ? kSellLabelText : kBuyLabelText);
    std::vector<pxr9::gui::PaintedCaption> labels;
    for (int row = 0; row < levels; ++row) {
        const int y = top + row * kRowHeight;
        labels.push_back({label, pxr9::gui::NamedFont(m_labelFont), CRect(kMargin, y, ButtonLeft(), y + kRowHeight),
                          DT_VCENTER | DT_SINGLELINE});
    }
    return labels;
}

std::vector<pxr9::gui::PaintedCaption> CPriceWnd::GetPaintedTexts() const
{
    if (m_bCodeSet == 0) {
        return {};
    }
    const int levels = GetLevelCount();
    std::vector<pxr9::gui::PaintedCaption> texts{TitleCaption()};
    for (const bool sell : {true, false}) {
        for (pxr9::gui::PaintedCaption& label :
             LabelCaptions(kTitleHeight + (sell ? 0 : levels * kRowHeight), sell, levels))
            texts.push_back(std::move(label));
    }
    return texts;
}

void CPriceWnd::PaintLevels(CDC& dc, int top, bool sell, int levels, bool showVolumes)
{
    dc.SetTextColor(ThemeColour(kLabelColour));
    for (const pxr9::gui::PaintedCaption& label : LabelCaptions(top, sell, levels)) {
        pxr9::gui::DrawPaintedCaption(dc, label);
    }
    if (!showVolumes) {
        return;
    }
    const int half = m_nWidth / 2;
    CFont* previous = dc.SelectObject(&m_volumeFont);
    for (int row = 0; row < levels; ++row) {
        const int y = top + row * kRowHeight;
        // Sell rows are reversed just as in LayoutButtons; otherwise a volume would stand beside
        // another level's price.
        const std::size_t level = static_cast<std::size_t>(sell ? levels - 1 - row : row);
        const float volume = sell ? m_sellLevels.at(level).volume : m_buyLevels.at(level).volume;
        // Twice the halved width rounds an odd width down: 301 gives a right edge of 300 - 6 =
        // 294.
        CRect volumeRect(half + kMargin, y, 2 * half - kMargin, y + kRowHeight);
        dc.DrawText(FormatVolume(volume), &volumeRect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(previous);
}

void CPriceWnd::Repaint()
{
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}
