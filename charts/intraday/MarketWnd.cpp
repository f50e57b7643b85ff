/*
 * Keeps a quote for one symbol and paints it as caption and value pairs. SetCode, SetActive and
 * UpdateData go through Refresh, and when that reports success RebuildFields turns the stored
 * quote into texts, colours and fonts. OnPaint draws from that snapshot without touching the
 * quote, so a changed quote or setting becomes visible after a rebuild followed by a repaint.
 * FieldRect is the shared geometry for painting, for the crowding check and for the caption boxes
 * reported to callers.
 */
#include "charts/intraday/MarketWnd.h"

#include "charts/intraday/PanelColours.h"
#include "charts/intraday/PriceMove.h"
#include "charts/intraday/TickListDrawing.h"
#include "foundation/Config.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "ui/LangPublic.h"
#include "ui/VirtualScreen.h"

#include <cstdint>

using pxr9::intraday::PanelQuote;

namespace {

constexpr int kRowHeight = 20;
constexpr int kMargin = 6;
constexpr int kBackgroundColour = 86;
constexpr int kCaptionColour = 88;
constexpr int kNeutralColour = 108;
constexpr int kNumberColour = 6;
constexpr int kRisingColour = 35;
constexpr int kFlatColour = 36;
constexpr int kFallingColour = 37;
constexpr std::size_t kCaptionFont = 2;
constexpr std::size_t kValueFont = 3;
constexpr std::uint32_t kHourSeconds = 3600;

} // namespace

CMarketWnd::~CMarketWnd()
{
    // The flag tells whether a code was chosen, since m_nCodeId starts at 0 and its value alone
    // does not say so.
    if (m_bCodeSet != 0) {
        m_quote.Cancel(m_nCodeId);
    }
}

void CMarketWnd::OnCreate(CVirtualScreen* pScreen, int width, int height)
{
    m_pScreen = pScreen;
    m_nWidth = width;
    m_nHeight = height;
    m_bCodeSet = 0;
}

void CMarketWnd::OnSize(int width, int height)
{
    // Storing the size is enough: field rectangles are worked out from the width each time they
    // are needed.
    m_nWidth = width;
    m_nHeight = height;
}

int CMarketWnd::CodeKind() const
{
    CodeInfo code;
    // An unknown code gets kind 0, which the field list and the height both use, so the two stay
    // in agreement.
    if (!CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, code)) {
        return 0;
    }
    return code.nCategoryHigh;
}

void CMarketWnd::SetCode(int codeId)
{
    m_bCodeSet = 1;
    m_nCodeId = codeId;
    m_nDigits = pxr9::intraday::GetSymbolDigits(codeId);
    // Emptied before the refresh, so that if it brings nothing the panel shows no fields instead
    // of the previous symbol's values. The digits are set above because RebuildFields formats with
    // them.
    m_fields.clear();
    if (Refresh(true)) {
        RebuildFields();
    }
}

void CMarketWnd::SetActive(BOOL active)
{
    m_bActive = active != 0 ? 1 : 0;
    if (m_bCodeSet == 0) {
        return;
    }
    if (m_bActive != 0) {
        // Coming forward asks the feed again; the repaint follows even when the refresh reports
        // nothing, while going to the back cancels the request for the code.
        if (Refresh(true)) {
            RebuildFields();
        }
        Repaint();
    } else {
        m_quote.Cancel(m_nCodeId);
    }
}

void CMarketWnd::UpdateData(int codeId, BOOL force)
{
    if (m_bCodeSet == 0 || (codeId != -1 && codeId != m_nCodeId)) {
        return;
    }
    // Read before Refresh runs, so the test looks at the quote held until now. A time of 7200
    // leaves remainder 0 and asks the feed; 7260 leaves 60 and does not, unless forced.
    const auto quoteTime = static_cast<std::uint32_t>(m_quote.Quote().nTime);
    const bool newRequest = force != 0 || quoteTime % kHourSeconds == 0;
    if (Refresh(newRequest)) {
        RebuildFields();
    }
    Repaint();
}

void CMarketWnd::Redraw()
{
    RebuildFields();
    Repaint();
}

int CMarketWnd::GetHeight() const
{
    if (m_bCodeSet == 0) {
        return 0;
    }
    return pxr9::intraday::QuoteFieldsHeight(CodeKind());
}

bool CMarketWnd::Refresh(bool newRequest)
{
    return m_quote.Refresh(m_nCodeId, m_bActive != 0,
                           newRequest ? PanelQuote::Request::AskFeed : PanelQuote::Request::None);
}

// Captures everything painting needs at one moment. The rising, flat and falling colours are
// handed over together, and each field comes back with its own colour already chosen.
void CMarketWnd::RebuildFields()
{
    pxr9::intraday::QuoteFieldColours colours;
    colours.neutral = pxr9::intraday::PanelColour(kNeutralColour);
    colours.number = pxr9::intraday::ConfigColour(kNumberColour);
    colours.rising = pxr9::intraday::ConfigColour(kRisingColour);
    colours.flat = pxr9::intraday::ConfigColour(kFlatColour);
    colours.falling = pxr9::intraday::ConfigColour(kFallingColour);
    m_fields = pxr9::intraday::BuildQuoteFields(CodeKind(), m_quote.Quote(), m_quote.IsValid(), m_nDigits,
                                                pxr9::intraday::CompareDigits(m_nCodeId), colours,
                                                [](UINT id) { return LoadLangText(id); });
    const CConfig& config = *CConfig::GetInstance();
    // The old font must be released before the CFont object can take a new one, and by then it
    // must not be selected in a device context; the painting and measuring code here puts the
    // previous font back for that reason.
    m_captionFont.DeleteObject();
    m_captionFont.CreateFontIndirect(&config.m_fonts.at(kCaptionFont));
    m_valueFont.DeleteObject();
    m_valueFont.CreateFontIndirect(&config.m_fonts.at(kValueFont));
}

void CMarketWnd::OnPaint(int layerId, CDC* pDC)
{
    if (layerId != 0) {
        return;
    }
    CDC& dc = *pDC;
    dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, pxr9::intraday::PanelColour(kBackgroundColour));
    if (m_bCodeSet == 0) {
        return;
    }
    dc.SetBkMode(TRANSPARENT);
    const COLORREF captionColour = pxr9::intraday::PanelColour(kCaptionColour);
    CFont* previous = dc.SelectObject(&m_captionFont);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        // Caption and value share this rectangle, one drawn from the left and the other from the
        // right, so they meet if their widths add up to more than it holds.
        CRect rect = FieldRect(i);
        dc.SelectObject(&m_captionFont);
        dc.SetTextColor(captionColour);
        dc.DrawText(m_fields[i].caption, &rect, DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(&m_valueFont);
        dc.SetTextColor(m_fields[i].colour);
        // DT_NOCLIP lets a value wider than its half run past the edge instead of being cut.
        dc.DrawText(m_fields[i].value, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(previous);
}

CRect CMarketWnd::FieldRect(std::size_t index) const
{
    const int half = m_nWidth / 2;
    const int column = static_cast<int>(index % 2);
    const int top = kRowHeight * static_cast<int>(index / 2);
    // At width 300, index 3 is the right column of the second row: left 156, top 20, right 294,
    // bottom 40. An odd width leaves its last pixel unused.
    return {half * column + kMargin, top, half + half * column - kMargin, top + kRowHeight};
}

CRect CMarketWnd::CaptionBox(std::size_t index, CDC& dc) const
{
    constexpr int kLeastGap = 3;
    CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_valueFont));
    // Measured in the value font, because the caption font would give a different width. In a 300
    // pixel panel a 40 pixel value in field 0 moves the right edge from 144 to 101.
    const int value = dc.GetTextExtent(m_fields[index].value).cx;
    dc.SelectObject(previous);
    CRect box = FieldRect(index);
    box.right -= value + kLeastGap;
    return box;
}

std::vector<std::size_t> CMarketWnd::CrowdedFields() const
{
    // A memory context is enough to measure text, so this works outside painting.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    std::vector<std::size_t> crowded;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_captionFont));
        const int caption = dc.GetTextExtent(m_fields[i].caption).cx;
        dc.SelectObject(previous);
        // A value wider than its half makes the box width negative, and the field is then reported
        // as well.
        if (caption > CaptionBox(i, dc).Width())
            crowded.push_back(i);
    }
    return crowded;
}

std::vector<pxr9::gui::PaintedCaption> CMarketWnd::GetPaintedTexts() const
{
    std::vector<pxr9::gui::PaintedCaption> captions;
    if (m_bCodeSet == 0) {
        return captions;
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        captions.push_back(
            {m_fields[i].caption, pxr9::gui::NamedFont(m_captionFont), CaptionBox(i, dc), DT_VCENTER | DT_SINGLELINE});
    }
    return captions;
}

void CMarketWnd::Repaint()
{
    // The screen is null until OnCreate, so earlier calls change the fields without a repaint.
    // Layer 0 is the one OnPaint draws on.
    if (m_pScreen != nullptr) {
        m_pScreen->InvalidateChild(0, this);
    }
}
