/*
 * Shows a modal message box whose size follows its text and returns the user's answer. The free
 * functions at the end create the dialog on the stack, hand it text, caption and flags, and return
 * what DoModal yields. Those values must be set before DoModal, because OnInitDialog measures the
 * text, picks the button captions and computes the layout from them once. OnSize then places the
 * buttons and OnPaint draws the stored lines, both consulting the same flags. The buttons answer
 * through two messages of the dialog's own, whose handlers end it.
 */
#include "app/DlgMessage.h"
#include "app/DialogButtonSkin.h"

#include "app/ShellColors.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

#include <algorithm>

namespace pxr9::app {
namespace {

constexpr UINT kTextCaption = 10441;
constexpr UINT kTextFirst = 9230;
constexpr UINT kTextSecond = 9234;
constexpr UINT kTextYes = 18400;
constexpr UINT kTextNo = 18404;
constexpr int kTextTop = 30;
constexpr int kLineHeight = 20;
// Covers two bits, so the icon flags are compared as whole values: error is 0x10, question 0x20
// and warning 0x30, which is both bits together.
constexpr UINT kIconMask = 0x30;
constexpr int kIconSize = 24; // the icons' logical size

CString LoadText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

MessageLayout MessageLayout::Make(const CString& text, bool icon, int singleLineExtent)
{
    MessageLayout layout;
    // Text without a break is one line even when empty, so the box still has a line to count. An
    // extent of 500 widens the box to 530; one of 300 leaves it at 400.
    if (text.Find(L'\n') < 0) {
        layout.lines.push_back(text);
        layout.width = std::max(layout.width, singleLineExtent + 30);
    } else {
        int start = 0;
        // The limit includes the length itself, so the piece after the last break is taken too.
        // Two words with two breaks between them give three pieces; the empty one is dropped,
        // leaving two lines and a height of 20 * 2 + 100 = 140.
        while (start <= text.GetLength()) {
            int end = text.Find(L'\n', start);
            if (end < 0)
                end = text.GetLength();
            const CString line = text.Mid(start, end - start);
            if (!line.IsEmpty())
                layout.lines.push_back(line);
            start = end + 1;
        }
    }
    const int count = static_cast<int>(layout.lines.size());
    layout.height = count == 1 && icon ? 140 : kLineHeight * count + 100;
    return layout;
}

CDlgMessage::CDlgMessage(CWnd* parent, const CString& firstText, const CString& secondText)
    : CDialog(kTemplateId, parent), m_strCaption(LoadText(kTextCaption))
{
    // Remembered as well as applied, because OnInitDialog must not put the yes/no captions over
    // texts the caller gave.
    m_bCustomTexts = !firstText.IsEmpty() && !secondText.IsEmpty();
    m_strFirstText = m_bCustomTexts ? firstText : LoadText(kTextFirst);
    m_strSecondText = m_bCustomTexts ? secondText : LoadText(kTextSecond);
    LoadPngResource(501, m_errorIcon);
    LoadPngResource(502, m_questionIcon);
    LoadPngResource(499, m_warningIcon);
    MapMessage(WM_MESSAGE_FIRST, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
    MapMessage(WM_MESSAGE_SECOND, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
}

bool CDlgMessage::HasSecondButton() const
{
    // MB_OKCANCEL is 1 and MB_YESNO is 4, so either bit brings the second button; MB_OK is 0 and
    // leaves one.
    return (m_nFlags & (MB_OKCANCEL | MB_YESNO)) != 0;
}

// The dialog keeps ownership of the returned picture. Null means no icon, and the layout and the
// painting both take their spacing from that.
CBitmap* CDlgMessage::Icon() const
{
    switch (m_nFlags & kIconMask) {
    case MB_ICONERROR:
        return m_errorIcon.get();
    case MB_ICONQUESTION:
        return m_questionIcon.get();
    case MB_ICONWARNING:
        return m_warningIcon.get();
    default:
        return nullptr;
    }
}

BOOL CDlgMessage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    const bool yesNo = (m_nFlags & MB_YESNO) != 0 && !m_bCustomTexts;
    SkinButton(m_first, yesNo ? LoadText(kTextYes) : m_strFirstText, IDOK, WM_MESSAGE_FIRST);
    SkinButton(m_second, yesNo ? LoadText(kTextNo) : m_strSecondText, 2011, WM_MESSAGE_SECOND);
    int extent = 0;
    {
        // The text is measured in the font OnPaint uses; the DC's default font would give another
        // width. The old font goes back before the DC is released.
        CClientDC dc(this);
        CFont* old = dc.SelectObject(&m_font);
        extent = dc.GetTextExtent(m_strText, m_strText.GetLength()).cx;
        dc.SelectObject(old);
    }
    // The icon's 30 comes on top of the 30 that Make adds: a text 400 wide gives a box of 460. In
    // a client of that width the text would start at 30 and the icon at 30 - 24 - 4 = 2.
    m_layout = MessageLayout::Make(m_strText, Icon() != nullptr, extent + (Icon() != nullptr ? 30 : 0));
    SetWindowPos(nullptr, 0, 0, m_layout.width, m_layout.height, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowText(m_strCaption);
    CRect client;
    GetClientRect(&client);
    // Called directly so that the buttons are placed even if the resize above changed nothing and
    // brought no size message.
    OnSize(0, client.Width(), client.Height());
    CenterWindow();
    return TRUE;
}

void CDlgMessage::SkinButton(CPngButtonEx& button, const CString& text, UINT id, UINT message)
{
    button.Create(text, CRect(0, 0, 0, 0), this, id, message);
    SkinDialogButton(button, &m_font);
}

void CDlgMessage::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive before OnInitDialog has created the buttons.
    if (m_first.GetSafeHwnd() == nullptr)
        return;
    const int middle = cx / 2;
    const int bottom = cy - 10;
    if (HasSecondButton()) {
        // With a client 400 wide the buttons span 122 to 195 and 205 to 278, a gap of 10 around
        // the middle. A single button spans 163 to 236.
        m_first.MoveWindow(middle - 78, bottom - 22, 73, 22);
        m_second.MoveWindow(middle + 5, bottom - 22, 73, 22);
        m_second.ShowWindow(SW_SHOW);
    } else {
        m_first.MoveWindow(middle - 37, bottom - 22, 73, 22);
        m_second.ShowWindow(SW_HIDE);
    }
    Invalidate(FALSE);
}

void CDlgMessage::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    CFont* old = dc.SelectObject(&m_font);
    dc.SetTextColor(GetShellColor(ShellColor::DialogText));
    dc.SetBkMode(TRANSPARENT);
    // The lines form a block as wide as the widest line, centred; the icon stands left of it.
    int blockWidth = 0;
    for (const CString& line : m_layout.lines)
        blockWidth = std::max(blockWidth, static_cast<int>(dc.GetTextExtent(line, line.GetLength()).cx));
    // A block wider than the client starts 4 from the left edge instead of at a negative position.
    const int left = std::max(client.left + 4, client.left + (client.Width() - blockWidth) / 2);
    const int top = client.top + kTextTop;
    const int count = static_cast<int>(m_layout.lines.size());
    if (CBitmap* icon = Icon(); icon != nullptr)
        DrawPngImage(&dc, icon, left - kIconSize - 4, top + (count == 1 ? 2 : 0));
    for (int i = 0; i < count; ++i) {
        // A single line beside an icon drops by 8, to sit nearer the middle of the 24 high
        // picture, which itself drops by 2. In the other cases the rows follow each other every 20
        // from the top.
        const int y = count == 1 && Icon() != nullptr ? top + 8 : top + kLineHeight * i;
        CRect line(left, y, client.right, y + kLineHeight);
        dc.DrawText(m_layout.lines[static_cast<std::size_t>(i)], &line, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CDlgMessage::OnClose()
{
    // Differs from IDOK and IDCANCEL, so a caller can tell closing the box from pressing the
    // second button.
    EndDialog(kClosedByCloseBox);
}

int ShowOwnedMessageDlg(const CString& text, const CString& caption, UINT flags, HWND parent)
{
    CDlgMessage dialog(CWnd::FromHandle(parent));
    dialog.SetText(text);
    // An empty caption leaves the default that the constructor loaded.
    if (!caption.IsEmpty())
        dialog.SetCaption(caption);
    dialog.SetFlags(flags);
    return static_cast<int>(dialog.DoModal());
}

int ShowMessageDlg(const CString& text, UINT flags, HWND parent)
{
    return ShowOwnedMessageDlg(text, CString(), flags, parent);
}

int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags)
{
    return ShowOwnedMessageDlg(text, caption, flags, nullptr);
}

int ShowMessageDlgWithButtons(const CString& text, const CString& caption, HWND parent, const CString& first,
                              const CString& second)
{
    CDlgMessage dialog(CWnd::FromHandle(parent), first, second);
    dialog.SetText(text);
    dialog.SetCaption(caption);
    // MB_YESNO brings the second button. If either text is empty, both are ignored and the box
    // shows the yes/no captions.
    dialog.SetFlags(MB_YESNO);
    return static_cast<int>(dialog.DoModal());
}

} // namespace pxr9::app
