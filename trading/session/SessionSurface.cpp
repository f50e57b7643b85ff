/*
 * Computes and paints a small window surface with a caption bar of clickable spots. Layout must
 * run first: it stores the rectangles that HitTest, IsCaption, SpotRect and Paint then read. It
 * has to run again when the size, the compact mode, the spot font or the topmost state changes,
 * since each of them moves or resizes something. LoadImages has to come before Paint for the two
 * image spots to have pictures. Hover and press states are passed in by the caller and affect only
 * the drawing.
 */
#include "trading/session/SessionSurface.h"

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Bitmap.h"
#include "trading/session/TradeTexts.h"

namespace pxr9::trading::session {

namespace {

constexpr int kGlyphSize = 16;
constexpr int kGlyphGap = 2;
constexpr int kSpotPadding = 8;
constexpr int kCaptionTextInset = 6;
constexpr int kReconnectBelowCentre = 9;
constexpr int kStatusHeight = 20;
// The strip's rows below the top: full 21 to 157, compact 19 to 85.
constexpr int kFullStripTop = 21;
constexpr int kFullStripBottom = 157;
constexpr int kCompactStripTop = 19;
constexpr int kCompactStripBottom = 85;
// Left-to-right order in the caption. Entry i goes to m_spots[2 + i], behind the close box and the
// mode toggle, so a further entry also needs a larger m_spots.
constexpr std::array<int, 5> kTextSpots{kSpotPanel, kSpotNothing, kSpotReports, kSpotAccount, kSpotTopMost};
constexpr COLORREF kImageMask = RGB(255, 255, 255);
// Offset from the full surface's images to the compact ones in the mode strip.
constexpr int kImagesPerMode = 3;

// The strip is cut into 16-pixel-wide images, and its white pixels become the transparent mask. If
// creating the list or loading the bitmap fails, no image is added and no error is reported.
void LoadImageList(CImageList& list, UINT bitmapId)
{
    CBitmap strip;
    if (list.Create(kGlyphSize, kGlyphSize, ILC_COLOR24 | ILC_MASK, 0, 1) && strip.LoadBitmap(bitmapId))
        list.Add(&strip, kImageMask);
}

} // namespace

void SessionSurface::LoadImages()
{
    // Dropping the old lists first lets the images be loaded again.
    ReleaseImages();
    LoadImageList(m_closeImages, kCloseImagesId);
    LoadImageList(m_modeImages, kModeImagesId);
}

void SessionSurface::ReleaseImages()
{
    m_closeImages.DeleteImageList();
    m_modeImages.DeleteImageList();
}

CString SessionSurface::SpotText(int id, bool topMost)
{
    switch (id) {
    case kSpotPanel:
        return LangText(8232);
    case kSpotNothing:
        return LangText(8236);
    case kSpotReports:
        return LangText(8240);
    case kSpotAccount:
        return LangText(8316);
    case kSpotTopMost:
        // The text names differ by state, so the spot's measured width can change with the topmost
        // mode.
        return LangText(topMost ? 11084 : 11080);
    default:
        return {};
    }
}

// Places the spots from the right edge leftwards. With a client width of 501 the caption spans 1
// to 500, the close box 482 to 498, the mode toggle 464 to 480, and the last text spot ends at
// 456.
void SessionSurface::Layout(CDC& dc, CFont* font, const CSize& client, const SurfaceState& state)
{
    m_client = CRect(0, 0, client.cx, client.cy);
    m_caption = CRect(1, 1, client.cx - 1, 1 + kCaptionHeight);
    m_body = CRect(1, m_caption.bottom, client.cx - 1, client.cy - 1);
    m_strip = state.compact ? CRect(1, kCompactStripTop, client.cx - 1, kCompactStripBottom)
                            : CRect(1, kFullStripTop, client.cx - 1, kFullStripBottom);
    const CPoint centre = m_body.CenterPoint();
    // For a 501 x 164 client the body's centre is (250, 91), so the button's top left corner is
    // (216, 100), clear of the status line that ends at the centre.
    m_reconnect = CRect(CPoint(centre.x - kReconnectSize.cx / 2, centre.y + kReconnectBelowCentre), kReconnectSize);

    const int glyphTop = m_caption.top + (kCaptionHeight - kGlyphSize) / 2;
    int right = m_caption.right - kGlyphGap;
    m_spots[0] = {kSpotClose, CRect(right - kGlyphSize, glyphTop, right, glyphTop + kGlyphSize)};
    right -= kGlyphSize + kGlyphGap;
    m_spots[1] = {kSpotMode, CRect(right - kGlyphSize, glyphTop, right, glyphTop + kGlyphSize)};
    right -= kGlyphSize + kSpotPadding;
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    // Runs from the last entry to the first, because each width fixes where the next spot to the
    // left ends. Testing before the decrement keeps the unsigned index from wrapping below 0.
    for (std::size_t i = kTextSpots.size(); i-- > 0;) {
        // The padding is added once to the whole width: a text 40 wide gets a spot of 48, about 4
        // on either side.
        const int width = dc.GetTextExtent(SpotText(kTextSpots[i], state.topMost)).cx + kSpotPadding;
        m_spots[2 + i] = {kTextSpots[i], CRect(right - width, m_caption.top, right, m_caption.bottom)};
        right -= width;
    }
    if (old != nullptr)
        dc.SelectObject(old);
}

int SessionSurface::HitTest(const CPoint& point) const
{
    // PtInRect leaves out the right and bottom edges, so a point on the border of two neighbouring
    // text spots belongs to the right one.
    for (const Spot& spot : m_spots)
        if (spot.rect.PtInRect(point))
            return spot.id;
    return kSpotNone;
}

bool SessionSurface::IsCaption(const CPoint& point) const
{
    // The narrow gaps between the image spots count as caption too, while kSpotNothing does not.
    return m_caption.PtInRect(point) && HitTest(point) == kSpotNone;
}

CRect SessionSurface::SpotRect(int spot) const
{
    for (const Spot& entry : m_spots)
        if (entry.id == spot)
            return entry.rect;
    return {};
}

void SessionSurface::Paint(CDC& dc, CFont* captionFont, CFont* spotFont, const SurfaceState& state) const
{
    dc.FillSolidRect(&m_client, kBodyColour);
    dc.Draw3dRect(&m_client, kBorderColour, kBorderColour);
    // The caption rectangle starts one pixel inside the client area, so this fill leaves the
    // border drawn before it intact.
    dc.FillSolidRect(&m_caption, kCaptionColour);
    dc.SetBkMode(TRANSPARENT);

    CFont* old = captionFont != nullptr ? dc.SelectObject(captionFont) : nullptr;
    dc.SetTextColor(kCaptionTextColour);
    CRect captionText = m_caption;
    captionText.left += kCaptionTextInset;
    dc.DrawText(LangText(kTradeStripCaptionText), &captionText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

    if (spotFont != nullptr)
        dc.SelectObject(spotFont);
    for (const Spot& spot : m_spots) {
        if (spot.id == kSpotClose || spot.id == kSpotMode) {
            DrawImageSpot(dc, spot, state);
            continue;
        }
        // A copy is shifted for the pressed look; the stored rectangle stays as it is for hit
        // testing.
        CRect text = spot.rect;
        if (state.pressed == spot.id)
            text.OffsetRect(1, 1);
        dc.SetTextColor(state.hovered == spot.id ? kHotColour : kCaptionTextColour);
        dc.DrawText(SpotText(spot.id, state.topMost), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    if (!state.status.IsEmpty()) {
        if (captionFont != nullptr)
            dc.SelectObject(captionFont);
        const CPoint centre = m_body.CenterPoint();
        // The line occupies the 20 pixels above the body's centre, 71 to 91 at a client height of
        // 164.
        CRect status(m_body.left, centre.y - kStatusHeight, m_body.right, centre.y);
        dc.SetTextColor(kStatusColour);
        dc.DrawText(state.status, &status, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (old != nullptr)
        dc.SelectObject(old);
}

void SessionSurface::DrawImageSpot(CDC& dc, const Spot& spot, const SurfaceState& state) const
{
    // Pressed wins over hovered. A hovered mode toggle on the compact surface gives 1 + 3, image
    // 4.
    int image = state.pressed == spot.id ? 2 : state.hovered == spot.id ? 1 : 0;
    CImageList* images = &m_closeImages;
    if (spot.id == kSpotMode) {
        images = &m_modeImages;
        if (state.compact)
            image += kImagesPerMode;
    }
    images->Draw(&dc, image, spot.rect.TopLeft(), ILD_TRANSPARENT);
}

} // namespace pxr9::trading::session
