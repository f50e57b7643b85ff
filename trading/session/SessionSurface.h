#pragma once
// The main trading dialog's own compact surface (shown only on request): a one-pixel border, a
// caption bar with the caption, five hot spots, the mode toggle and the close box, and the
// channel's status line in the body where the trade window strip and the reconnect button sit.
// The layout is worked out from the size and the mode; Paint only draws it. The close box and the
// mode toggle come from two image lists the surface loads with the dialog. UI thread.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"
#include "platform/gui/ImageList.h"

#include <array>

class CDC;
class CFont;

namespace pxr9::trading::session {

// Hot spots of the surface.
enum SurfaceSpot : int
{
    kSpotNone = -1,
    kSpotClose = 0,  // hides the dialog (closes the program in topmost mode)
    kSpotPanel = 11, // positions panel
    kSpotNothing = 12,
    kSpotReports = 13, // first web report window
    kSpotAccount = 14, // account window
    kSpotTopMost = 15, // topmost mode on / off
    kSpotMode = 16,    // compact mode on / off
};

// What the surface shows.
struct SurfaceState
{
    bool compact = false;
    bool topMost = false;
    int hovered = kSpotNone;
    int pressed = kSpotNone;
    CString status; // the channel's status line
};

class SessionSurface final
{
public:
    static constexpr int kWidth = 501;
    static constexpr int kFullHeight = 164;
    static constexpr int kCompactHeight = 90;
    static constexpr int kCaptionHeight = 19;
    static constexpr COLORREF kBorderColour = RGB(212, 208, 199);
    static constexpr COLORREF kCaptionColour = RGB(50, 74, 165);
    static constexpr COLORREF kCaptionTextColour = RGB(255, 255, 255);
    static constexpr COLORREF kHotColour = RGB(255, 204, 0);
    static constexpr COLORREF kBodyColour = RGB(240, 240, 240);
    static constexpr COLORREF kStatusColour = RGB(40, 40, 40);
    static constexpr CSize kReconnectSize{69, 23};

    // The close box's images (normal, hovered, pressed) and the mode toggle's (the same three for
    // the full surface, then three for the compact one): 16 x 16, white transparent.
    static constexpr UINT kCloseImagesId = 33522;
    static constexpr UINT kModeImagesId = 450;
    void LoadImages();
    void ReleaseImages();

    // Lays the surface out for the client size; the hot-spot texts are measured with the font.
    void Layout(CDC& dc, CFont* font, const CSize& client, const SurfaceState& state);
    // The hot spot under the point, kSpotNone outside them.
    [[nodiscard]] int HitTest(const CPoint& point) const;
    // True over the caption bar outside the hot spots (the window is dragged from there).
    [[nodiscard]] bool IsCaption(const CPoint& point) const;
    void Paint(CDC& dc, CFont* captionFont, CFont* spotFont, const SurfaceState& state) const;

    [[nodiscard]] CRect SpotRect(int spot) const;
    // Where the trade window strip and the reconnect button (69 x 23) go.
    [[nodiscard]] const CRect& StripRect() const { return m_strip; }
    [[nodiscard]] const CRect& ReconnectRect() const { return m_reconnect; }

private:
    struct Spot
    {
        int id;
        CRect rect;
    };
    [[nodiscard]] static CString SpotText(int id, bool topMost);
    // The close box or the mode toggle in its state.
    void DrawImageSpot(CDC& dc, const Spot& spot, const SurfaceState& state) const;

    CRect m_client;
    CRect m_caption;
    CRect m_body;
    CRect m_strip;
    CRect m_reconnect;
    std::array<Spot, 7> m_spots{};
    // Drawing does not change the lists; the window layer's Draw is not const.
    mutable CImageList m_closeImages;
    mutable CImageList m_modeImages;
};

} // namespace pxr9::trading::session
