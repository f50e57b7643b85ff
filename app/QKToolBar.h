#pragma once
// CQKToolBar: the main frame's toolbar. Its buttons are not fixed in the program: they are read
// from the brand's server settings ([COMMONTOOLBAR]: command id, a caption per language type and an
// image per theme). It paints each button (image and caption), hides the buttons that do not fit
// behind an overflow button whose menu offers them, and sends a clicked button's command to the
// frame. A button whose image is missing keeps its place with an empty picture. Over the slot of
// the learn-more command (51052), when the brand configures one, lies the disabled learn-more
// button, whose rich tool tip shows a scan-code picture and the brand's text. There is one toolbar
// in the program: the chart pages reach it through the static selection calls. UI thread only.

#include "app/ToolbarLayout.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "outside/plinthkit/SkinButton.h"
#include "ui/XSuperTooltip.h"

#include <array>
#include <memory>
#include <vector>

namespace pxr9::app {

class CQKToolBar final : public CWnd
{
public:
    static constexpr int kHeight = 42;
    static constexpr UINT kOverflowCommand = 33430;
    static constexpr UINT kHiddenAtStartCommand = 33428;
    // The slot the learn-more button covers, the button's id and the message of its clicks (none
    // come: it stays disabled).
    static constexpr UINT kLearnMoreSlotCommand = 51052;
    static constexpr UINT kLearnMoreButtonId = 10009;
    static constexpr UINT kLearnMoreMessage = 1133;
    static constexpr UINT kLearnMoreToolId = 59999;
    static constexpr int kLanguageTypes = 3;

    struct Button
    {
        UINT commandId = 0;
        // By language type: simplified Chinese, traditional Chinese, English.
        std::array<CString, kLanguageTypes> captions;
        CString lightImagePath;
        CString darkImagePath;
        std::unique_ptr<CBitmap> image; // of the current theme; empty when it could not be loaded
        CRect rect;                     // empty while hidden
        bool hidden = false;
    };

    CQKToolBar();
    ~CQKToolBar() override;

    // A chart chose the period of a command. The toolbars show no selected state of their own:
    // the toolbar (while it shows) and the full-screen floating toolbar (while its window exists)
    // are repainted, background and all.
    static void SelectButton(UINT commandId);
    // A chart went back to the period it had before (a cancelled custom period): the same repaint.
    static void RestoreSelection();

    // Creates the toolbar band in the frame and fills it; FALSE when it cannot be made.
    BOOL Init(CWnd* frame);
    // Reads the button definitions again (after login and account switches) and lays them out.
    void RebuildButtons();
    // The theme's images (1 light, any other dark), then a repaint.
    void ApplySkin(int theme);
    // Captions for the current language type, then a repaint.
    void RefreshCaptions();
    // The menu of the hidden buttons under the overflow button; the owner receives the command.
    void ShowOverflowMenu(CWnd* owner);
    // The caption a button shows in the interface language.
    [[nodiscard]] static CString CaptionOf(const Button& button);

    [[nodiscard]] const std::vector<Button>& Buttons() const { return m_buttons; }
    [[nodiscard]] bool IsOverflowActive() const { return m_overflow.active; }
    [[nodiscard]] const CRect& OverflowRect() const { return m_overflowRect; }
    [[nodiscard]] const CSkinButton& LearnMoreButton() const { return m_learnMore; }
    // The HTML of the learn-more button's tool tip (empty while the button is hidden).
    [[nodiscard]] CString LearnMoreTipHtml() const { return m_superTip.GetToolHtml(&m_learnMore); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    static void RepaintToolbars();
    void LoadButtons();
    void LayOut();
    [[nodiscard]] int CaptionWidth(const CString& caption);
    [[nodiscard]] int HitTest(CPoint point) const; // button index, buttons.size() for overflow, -1
    void DrawButton(CDC& dc, const Button& button, bool hover, bool pressed);
    // The pressed face: the theme's pressed-button picture cut to the rectangle.
    static void DrawPressedFace(CDC& dc, const CRect& rect);
    // The learn-more button over its slot (shown, disabled, with its tip) or hidden without one.
    void PlaceLearnMore();
    void DressLearnMore();
    void BuildLearnMoreTip();
    [[nodiscard]] const Button* LearnMoreSlot() const;

    std::vector<Button> m_buttons;
    ToolbarOverflow m_overflow;
    CRect m_overflowRect;
    CFont m_font;
    CFont m_glyphFont; // the overflow button's mark
    int m_nTheme = 0;
    int m_nHover = -1;
    bool m_bPressed = false;
    bool m_bTracking = false;
    CSkinButton m_learnMore;
    CBitmap m_learnMoreDark; // the button's background in each theme
    CBitmap m_learnMoreLight;
    CXSuperTooltip m_superTip; // its only tool is the learn-more button
};

} // namespace pxr9::app
