#pragma once
// CXSuperTooltip: turns a tooltip description (header, body, footer, picture, colours) into the
// HTML of a rich tool tip and registers it for the description's tool window, whose tool tip then
// shows it. Mode 0 builds the full super tooltip, mode 1 a plain one-line tip of the header.

#include "platform/core/CString.h"
#include "platform/gui/Wnd.h"

#include <map>

// What the caller describes.
struct SuperTooltipInfo
{
    CWnd* toolWindow = nullptr;
    UINT toolId = 0;
    int behaviour = 0;
    int width = 0; // 0: 212
    CString header;
    CString body;
    CString footer;
    BOOL separatorAfterHeader = FALSE;
    BOOL separatorBeforeFooter = FALSE;
    BOOL bodyPicture = FALSE;
    UINT footerIconId = 0; // an image-list resource id; 0: none
    int value1 = 0;
    int value2 = 0;
    COLORREF backgroundStart = RGB(255, 255, 255);
    COLORREF backgroundMiddle = RGB(242, 242, 246);
    COLORREF backgroundEnd = RGB(212, 212, 224);
    BYTE textRed = 0;
    BYTE textGreen = 0;
    BYTE textBlue = 0;
};

// The look of the tips (the meaning of each value follows the display).
struct SuperTooltipStyle
{
    int cornerX = 2;
    int cornerY = 2;
    int marginX = 6;
    int marginY = 4;
    COLORREF border = RGB(118, 118, 118);
    int shadowOffset = 5;
    int shadowDepth = 3;
    int shadowDarkness = 20;
    int width = 212;
    int hideAfterMs = 60000;
    int fadeInMs = 0;
    bool plainText = false;
    COLORREF background = RGB(255, 255, 255);
};

class CXSuperTooltip
{
public:
    static constexpr int kSuperMode = 0;
    static constexpr int kPlainMode = 1;
    static constexpr int kDefaultWidth = 212;
    static constexpr int kPictureWidth = 100;

    void InitStyle();
    // The HTML, or empty when nothing is shown (no window, or no text to show); registers the
    // tool as a side effect.
    CString BuildHtml(const SuperTooltipInfo& info);
    // Forgets every registered tool.
    void RemoveAllTools();

    [[nodiscard]] const SuperTooltipStyle& GetStyle() const { return m_style; }
    // The HTML registered for a tool window; empty when none.
    [[nodiscard]] CString GetToolHtml(const CWnd* toolWindow) const;

    int m_nMode = kSuperMode;
    CString m_strBodyBitmap; // the body picture's file name without ".bmp"

private:
    [[nodiscard]] CString FormatBody(const SuperTooltipInfo& info) const;
    void RegisterTool(CWnd* toolWindow, const CString& html);

    SuperTooltipStyle m_style;
    std::map<CWnd*, CString, std::less<>> m_tools; // tools by window, found by a const window too
};

// The kit's markup as the display's rich text: pictures by file and resource id become images
// of the program's folders, indents become margins, coloured rules become plain rules; all of it
// on a white card with black text, so the tip reads the same in the dark theme.
[[nodiscard]] CString SuperTooltipDisplayHtml(const CString& html);
