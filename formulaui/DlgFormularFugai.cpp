#include "formulaui/DlgFormularFugai.h"

#include "platform/gui/GdiTypes.h"
#include "platform/gui/PaintDC.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "ui/LangPublic.h"
#include "ui/PngImage.h"

namespace {

constexpr UINT kCaptionText = 20400;
constexpr UINT kOverwriteText = 20404;
constexpr UINT kOverwriteAllText = 20408;
constexpr UINT kSkipText = 9234;
constexpr UINT kCancelAllText = 26552;
constexpr UINT kQuestionBeforeText = 20392;
constexpr UINT kQuestionAfterText = 20396;

constexpr CSize kClientSize(400, 120);
constexpr int kButtonWidth = 82;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 10;
constexpr int kButtonTop = 80;
constexpr int kFirstButtonLeft = (kClientSize.cx - 4 * kButtonWidth - 3 * kButtonGap) / 2;
// The question takes at most two lines of the text layout's 20 pixels.
constexpr int kQuestionLinesHeight = 40;

CRect ButtonRect(int index)
{
    const int left = kFirstButtonLeft + index * (kButtonWidth + kButtonGap);
    return {left, kButtonTop, left + kButtonWidth, kButtonTop + kButtonHeight};
}

// The question's first band: from 15 pixels left of the overwrite-all button to the client area's
// right edge, as high as the button, ending 20 pixels above it.
CRect QuestionBand()
{
    const CRect button = ButtonRect(1);
    return {button.left - 15, button.top - 20 - button.Height(), kClientSize.cx, button.top - 20};
}

} // namespace

CDlgFormularFugai::CDlgFormularFugai(CWnd* parent) : CDialog(kTemplateId, parent)
{
    m_questionFont.CreatePointFont(100, L"宋体");
    DialogTemplate dialogTemplate;
    dialogTemplate.size = kClientSize;
    SetDialogTemplate(dialogTemplate);
    MapCommand(kOverwriteId, [this] { Choose(kOverwrite, IDOK); });
    MapCommand(kOverwriteAllId, [this] { Choose(kOverwriteAll, IDOK); });
    MapCommand(kSkipId, [this] { Choose(kSkip, IDCANCEL); });
    MapCommand(kCancelAllId, [this] { Choose(kCancelAll, IDCANCEL); });
}

BOOL CDlgFormularFugai::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangText(kCaptionText));
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    m_overwrite.Create(LoadLangText(kOverwriteText), kStyle | BS_DEFPUSHBUTTON, ButtonRect(0), this, kOverwriteId);
    m_overwriteAll.Create(LoadLangText(kOverwriteAllText), kStyle | BS_PUSHBUTTON, ButtonRect(1), this,
                          kOverwriteAllId);
    m_skip.Create(LoadLangText(kSkipText), kStyle | BS_PUSHBUTTON, ButtonRect(2), this, kSkipId);
    m_cancelAll.Create(LoadLangText(kCancelAllText), kStyle | BS_PUSHBUTTON, ButtonRect(3), this, kCancelAllId);
    m_overwrite.SetFocus();
    return FALSE; // the default button has the focus
}

std::vector<CString> CDlgFormularFugai::QuestionLines() const
{
    // In English the question is the statement, then the question itself on a line of its own.
    const bool english = CTextRes::GetInstance()->GetLangType() == CTextRes::kEnglish;
    CString question;
    question.Format(L"%s%s%s", LoadLangText(kQuestionBeforeText).GetString(), m_strName.GetString(),
                    english ? L" already exists." : LoadLangText(kQuestionAfterText).GetString());
    if (english)
        return {question, L"Would you like to replace it?"};
    // A question wider than its band (a long name) goes on in a second band below.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = dc.SelectObject(pxr9::gui::NamedFont(m_questionFont));
    std::vector<CString> lines;
    for (pxr9::gui::PaintedCaption& line :
         TextLineCaptions(dc, question, CRect(0, 0, QuestionBand().Width(), kQuestionLinesHeight)))
        lines.push_back(line.text.Trim());
    dc.SelectObject(previous);
    return lines;
}

void CDlgFormularFugai::OnPaint()
{
    CPaintDC dc(this);
    const std::vector<CString> lines = QuestionLines();
    // A second line sits directly below the first, which moves up 20 pixels to make room.
    CRect band = QuestionBand();
    if (lines.size() > 1)
        band.OffsetRect(0, -20);
    CFont* previous = dc.SelectObject(&m_questionFont);
    // The question stands on the dialog's face, which the theme's control colours paint: black on
    // the light face, the light caption colour on the dark one.
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc.SetBkMode(TRANSPARENT);
    for (const CString& line : lines) {
        CRect text = band;
        dc.DrawText(line, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        band.OffsetRect(0, band.Height());
    }
    dc.SelectObject(previous);
}

void CDlgFormularFugai::OnOK()
{
    // No button carries id 1: Enter presses the default button (overwrite) instead.
}

void CDlgFormularFugai::OnCancel()
{
    Choose(kCancelAll, IDCANCEL);
}

void CDlgFormularFugai::Choose(int choice, int result)
{
    m_nChoice = choice;
    EndDialog(result);
}

namespace pxr9::formulaui {

formula::OverwriteChoice AskFormulaOverwrite(CWnd* parent, const CString& name)
{
    CDlgFormularFugai dialog(parent);
    dialog.m_strName = name;
    dialog.DoModal();
    switch (dialog.m_nChoice) {
    case CDlgFormularFugai::kOverwrite:
        return formula::OverwriteChoice::Overwrite;
    case CDlgFormularFugai::kOverwriteAll:
        return formula::OverwriteChoice::OverwriteAll;
    case CDlgFormularFugai::kSkip:
        return formula::OverwriteChoice::Skip;
    default:
        return formula::OverwriteChoice::SkipAll;
    }
}

} // namespace pxr9::formulaui
