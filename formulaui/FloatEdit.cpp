#include "formulaui/FloatEdit.h"

#include "formulaui/FloatEditRules.h"

#include <QApplication>

namespace {

constexpr UINT kBackspace = 8;

} // namespace

CFloatEdit::CFloatEdit() : m_refusedKeySound([] { QApplication::beep(); }) {}

void CFloatEdit::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    CString before;
    GetWindowText(before);
    if (pxr9::formulaui::JudgeFloatKey(before, nChar) == pxr9::formulaui::FloatKey::Refused) {
        m_refusedKeySound();
        return;
    }
    // The key is typed here rather than by the edit control, so the text can be checked after it.
    if (nChar == kBackspace) {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        if (start == end && start > 0) {
            SetSel(start - 1, start);
        }
        ReplaceSel(L"");
    } else {
        const wchar_t typed[2] = {static_cast<wchar_t>(nChar), L'\0'};
        ReplaceSel(typed);
    }
    CString after;
    GetWindowText(after);
    if (const auto mended = pxr9::formulaui::WithoutStrayMinus(after)) {
        SetWindowText(*mended);
        SetSel(0, 0); // setting the text again leaves the caret at the start
    }
}
