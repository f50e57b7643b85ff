#pragma once
// CDlgMessage: the terminal's own modal message box, in the colours of the current theme, with an
// optional icon (error, question, warning), one or two buttons and a text of one or more lines; it
// sizes itself to the text. The result is 1 for the first button and 2 for the second under every
// flag (a yes/no question takes 1 as yes), and 8 when the box is closed by its close box.
// ShowMessageDlg and its two variants are how every part of the terminal asks or tells the user.
// UI thread only.

#include "platform/gui/Bitmap.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <memory>
#include <vector>

namespace pxr9::app {

// The box's size and lines for a text: the width grows to a single long line's extent + 30;
// several lines keep the width; the height is 140 for one line with an icon, else 20 per line + 100.
struct MessageLayout
{
    int width = 400;
    int height = 180;
    std::vector<CString> lines;

    [[nodiscard]] static MessageLayout Make(const CString& text, bool icon, int singleLineExtent);
};

class CDlgMessage final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 700;
    static constexpr UINT WM_MESSAGE_FIRST = WM_USER + 228;
    static constexpr UINT WM_MESSAGE_SECOND = WM_USER + 229;
    static constexpr int kClosedByCloseBox = 8;

    // Both button texts replace the defaults only when both are given.
    explicit CDlgMessage(CWnd* parent, const CString& firstText = CString(), const CString& secondText = CString());

    void SetText(const CString& text) { m_strText = text; }
    [[nodiscard]] const CString& Text() const { return m_strText; }
    void SetCaption(const CString& caption) { m_strCaption = caption; }
    void SetFlags(UINT flags) { m_nFlags = flags; }

    BOOL OnInitDialog() override;

    [[nodiscard]] const MessageLayout& Layout() const { return m_layout; }
    [[nodiscard]] CPngButtonEx& FirstButton() { return m_first; }
    [[nodiscard]] CPngButtonEx& SecondButton() { return m_second; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;

private:
    [[nodiscard]] bool HasSecondButton() const;
    [[nodiscard]] CBitmap* Icon() const;
    void SkinButton(CPngButtonEx& button, const CString& text, UINT id, UINT message);

    CString m_strCaption;
    CString m_strText;
    CString m_strFirstText;
    CString m_strSecondText;
    bool m_bCustomTexts = false;
    UINT m_nFlags = 0;
    MessageLayout m_layout;
    CFont m_font;
    CPngButtonEx m_first;
    CPngButtonEx m_second;
    std::unique_ptr<CBitmap> m_errorIcon;
    std::unique_ptr<CBitmap> m_questionIcon;
    std::unique_ptr<CBitmap> m_warningIcon;
};

// The modal box with the flags (MB_OKCANCEL, MB_YESNO, MB_ICONERROR, MB_ICONQUESTION,
// MB_ICONWARNING) over the parent (null: no parent); the default caption.
int ShowMessageDlg(const CString& text, UINT flags, HWND parent);
int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags);
// The box over the parent under the caption (empty: the default caption).
int ShowOwnedMessageDlg(const CString& text, const CString& caption, UINT flags, HWND parent);
int ShowMessageDlgWithButtons(const CString& text, const CString& caption, HWND parent, const CString& first,
                              const CString& second);

} // namespace pxr9::app
