/*
 * Builds the hint dialog from a template made in code, paints its sentence piece by piece and
 * keeps the check box's choice in the local store. The constructor fixes the key text and routes
 * the buttons' messages; OnInitDialog then makes the fonts, buttons and check box that OnPaint and
 * OnOK rely on. IsDue reads back the record that OnOK writes, so both must agree on its type, size
 * and decimal text.
 */
#include "app/FullScreenTishi.h"

#include "app/DialogButtonSkin.h"
#include "app/ShellColors.h"

#include "foundation/ConfigHotKeys.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/core/Paths.h"
#include "platform/gui/PaintDC.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/PngImage.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace pxr9::app {
namespace {

constexpr UINT kTextCaption = 18772;
constexpr UINT kTextBefore = 19848;
constexpr UINT kTextAfter = 19860;
constexpr UINT kTextAlwaysShow = 19864;
constexpr UINT kTextOk = 9230;
constexpr UINT kTextCancel = 9234;
constexpr int kFullScreenHotKey = 40;
constexpr CSize kSize(420, 190);
constexpr UINT kCheckPictures = 53107;
// The information sign at the top left; the sentence and the check box begin after it.
constexpr CPoint kSignPlace(16, 36);
constexpr int kTextLeft = 58;

CString LoadText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

// The key text is read once here, so a hot key changed while the dialog exists does not alter the
// sentence.
CFullScreenTishi::CFullScreenTishi(CWnd* parent) : CDialog(kTemplateId, parent), m_strKey(LeaveKey())
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    dialogTemplate.caption = LoadText(kTextCaption);
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_HINT_OK, [this](WPARAM, LPARAM) {
        OnOK();
        return LRESULT{0};
    });
    MapMessage(WM_HINT_CANCEL, [this](WPARAM, LPARAM) {
        OnCancel();
        return LRESULT{0};
    });
}

bool CFullScreenTishi::IsDue()
{
    // One zero byte more than the record can hold, so atoi finds an end even when all 128 bytes
    // are filled.
    std::array<char, kStoredSize + 1> stored{};
    int size = kStoredSize;
    if (CStashbook::GetInstance()->LoadUserConfigParamBlobInfo(kStoreType, stored.data(), size) == 0)
        return true;
    // Text that is no number reads as 0 and keeps the hint away, just as a stored 0 does.
    return std::atoi(stored.data()) == 1;
}

CString CFullScreenTishi::LeaveKey()
{
    // The first matching record with keys wins; a hot key whose keys were cleared is passed over
    // and ends at F11.
    for (const auto& record : pxr9::foundation::CurrentHotKeys().GetHotKeyList())
        if (record->nId == kFullScreenHotKey && !record->GetKeys().IsEmpty())
            return record->GetKeys();
    return L"F11";
}

BOOL CFullScreenTishi::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadText(kTextCaption));
    m_font.CreateFont(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
    m_keyFont.CreateFont(14, 0, 0, 0, FW_BOLD, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    CRect client;
    GetClientRect(&client);
    // The buttons stand 5 pixels either side of the middle: in a client 420 wide, OK spans 115 to
    // 205 and Cancel 215 to 305.
    const int middle = client.Width() / 2;
    const int bottom = client.bottom - 12;
    SkinButton(m_ok, kTextOk, IDOK, WM_HINT_OK);
    SkinButton(m_cancel, kTextCancel, IDCANCEL, WM_HINT_CANCEL);
    m_ok.MoveWindow(middle - 95, bottom - 26, 90, 26);
    m_cancel.MoveWindow(middle + 5, bottom - 26, 90, 26);
    m_checkImages.Create(kCheckPictures, 14, 2, RGB(255, 0, 255));
    LoadImageFromFile(GetAppDir() + L"img/information-sign.png", m_sign);
    m_alwaysShow.Create(LoadText(kTextAlwaysShow), CRect(kTextLeft, 92, client.right - 20, 116), this, 1086,
                        WM_USER + 550, TRUE);
    m_alwaysShow.m_pFont = &m_font;
    m_alwaysShow.m_pImageList = &m_checkImages;
    // The box starts ticked whatever is stored, so OK without touching it stores 1 and the hint
    // stays due.
    m_alwaysShow.m_bChecked = TRUE;
    m_alwaysShow.m_crBk = GetShellColor(ShellColor::DialogBackground);
    m_alwaysShow.m_crText = GetShellColor(ShellColor::DialogText);
    return TRUE;
}

void CFullScreenTishi::SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message)
{
    // The empty rectangle is a placeholder until OnInitDialog moves the button; m_font must exist
    // by now.
    button.Create(LoadText(textId), CRect(0, 0, 0, 0), this, id, message);
    SkinDialogButton(button, &m_font);
}

void CFullScreenTishi::OnOK()
{
    // Zero-filled because the whole 128 bytes are saved, not just the digit.
    std::array<char, kStoredSize> stored{};
    std::snprintf(stored.data(), stored.size(), "%d", m_alwaysShow.m_bChecked ? 1 : 0);
    CStashbook::GetInstance()->SavUserConfigParamBlobInfo(kStoreType, stored.data(), kStoredSize);
    CDialog::OnOK();
}

void CFullScreenTishi::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDCLy dc(&paint, client);
    // OnEraseBkgnd paints nothing, so this fill must cover the whole client area.
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    dc.SetBkMode(TRANSPARENT);
    // One sentence: the text before the key, the key in red, the text after it.
    CFont* old = dc.SelectObject(&m_font);
    if (m_sign != nullptr)
        DrawPngImage(&dc, m_sign.get(), kSignPlace.x, kSignPlace.y);
    int x = kTextLeft;
    const int top = 40;
    // Measures with the font selected at the call, so select it first. Text 50 wide at x 58 gets a
    // box to 110, and the next piece starts at 114.
    const auto draw = [&](const CString& text, COLORREF colour) {
        dc.SetTextColor(colour);
        const int width = dc.GetTextExtent(text, text.GetLength()).cx;
        CRect place(x, top, x + width + 2, top + 24);
        dc.DrawText(text, &place, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        x += width + 6;
    };
    draw(LoadText(kTextBefore), GetShellColor(ShellColor::DialogText));
    dc.SelectObject(&m_keyFont);
    draw(m_strKey, RGB(255, 0, 0));
    dc.SelectObject(&m_font);
    draw(LoadText(kTextAfter), GetShellColor(ShellColor::DialogText));
    dc.SelectObject(old);
}

} // namespace pxr9::app
