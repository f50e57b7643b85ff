/*
 * Asks the user to confirm leaving, with a picture, a question and two buttons in a small modal
 * dialog. The constructor sets size and caption and maps the two button messages to the dialog's
 * results, IDOK and IDCANCEL. OnInitDialog creates the fonts, the picture and the buttons, and
 * OnPaint draws the question with that font and picture.
 */
#include "app/ExitMarket.h"

#include "app/DialogButtonSkin.h"
#include "app/ShellColors.h"

#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintDC.h"
#include "ui/PngImage.h"

#include <algorithm>

namespace pxr9::app {
namespace {

constexpr UINT kTextCaption = 16404;
constexpr UINT kTextQuestion = 18408;
constexpr UINT kTextConfirm = 9230;
constexpr UINT kTextCancel = 9234;
constexpr CSize kSize(312, 132);
constexpr UINT kQuestionPicture = 695;
constexpr int kPictureTop = 40;
constexpr int kTextTop = 46;
constexpr int kTextGap = 10;
constexpr int kMargin = 10;

void CreateSongFont(CFont& font, int height)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 136, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, DEFAULT_PITCH | FF_SWISS, L"宋体");
}

} // namespace

CExitMarket::CExitMarket(CWnd* parent) : CDialog(kTemplateId, parent)
{
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kSize;
    dialogTemplate.caption = CTextRes::GetInstance()->LoadStringW(kTextCaption);
    SetDialogTemplate(dialogTemplate);
    MapMessage(WM_EXIT_CONFIRM, [this](WPARAM, LPARAM) {
        EndDialog(IDOK);
        return LRESULT{0};
    });
    MapMessage(WM_EXIT_CANCEL, [this](WPARAM, LPARAM) {
        EndDialog(IDCANCEL);
        return LRESULT{0};
    });
}

BOOL CExitMarket::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The fonts come before the buttons, which are given a pointer to theirs, and they are members
    // so that they last as long as the dialog.
    CreateSongFont(m_textFont, 14);
    CreateSongFont(m_buttonFont, 13);
    LoadPngResource(kQuestionPicture, m_question);
    CRect client;
    GetClientRect(&client);
    // In a client 312 wide the middle is 156, so the buttons span 78 to 151 and 161 to 234, each
    // 73 wide with 10 between them.
    const int middle = client.Width() / 2;
    const int top = client.bottom - 34;
    MakeButton(m_confirm, kTextConfirm, CRect(middle - 78, top, middle - 5, top + 24), IDOK, WM_EXIT_CONFIRM);
    SkinDialogButton(m_confirm, &m_buttonFont);
    MakeButton(m_cancel, kTextCancel, CRect(middle + 5, top, middle + 78, top + 24), IDCANCEL, WM_EXIT_CANCEL);
    SkinDialogButton(m_cancel, &m_buttonFont, kWhiteStyleSecondButtonPicture, kDarkStyleSecondButtonPicture);
    SetWindowText(CTextRes::GetInstance()->LoadStringW(kTextCaption));
    return TRUE;
}

void CExitMarket::MakeButton(CPngButtonEx& button, UINT textId, const RECT& rect, UINT id, UINT message)
{
    button.Create(CTextRes::GetInstance()->LoadStringW(textId), rect, this, id, message);
}

void CExitMarket::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetShellColor(ShellColor::DialogBackground));
    CFont* oldFont = dc.SelectObject(&m_textFont);
    dc.SetTextColor(GetShellColor(ShellColor::DialogText));
    dc.SetBkMode(TRANSPARENT);
    // The picture a third across, the question after it; a question too long for the place moves
    // both left rather than being cut.
    const CString question = CTextRes::GetInstance()->LoadStringW(kTextQuestion);
    // Without a picture the width counts as 0, and the question moves left into its place.
    const CSize picture = m_question != nullptr ? m_question->GetSize() : CSize(0, 0);
    const int textWidth = dc.GetTextExtent(question, question.GetLength()).cx;
    const int wanted = client.left + client.Width() / 3 - 5;
    // In a client 312 wide the wanted place is 312 / 3 - 5 = 99. With a picture 32 wide and a
    // question of 200, the limit is 312 - 10 - 200 - 10 - 32 = 60, so the picture starts at 60 and
    // the text runs from 102 to 302. The left margin of 10 wins over both.
    const int left =
        std::max(client.left + kMargin, std::min(wanted, client.right - kMargin - textWidth - kTextGap - picture.cx));
    if (m_question != nullptr)
        DrawPngImage(&dc, m_question.get(), left, client.top + kPictureTop);
    // A question too long even from the left margin is wrapped at word ends inside this rectangle,
    // which is 44 high.
    CRect text(left + picture.cx + kTextGap, client.top + kTextTop, client.right - kMargin, client.top + 90);
    dc.DrawText(question, &text, DT_LEFT | DT_WORDBREAK);
    // The font is taken out of the DC before the DC is released, so that it is not left selected
    // when the dialog deletes it.
    dc.SelectObject(oldFont);
}

} // namespace pxr9::app
