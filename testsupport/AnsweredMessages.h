#pragma once
// Tests answer every question and notice the windows show, in the terminal's message dialog
// (ui::ShowMessageDlg) or in a window-layer message box, with one presenter: it is handed the
// request (owner, text, caption, MB_* flags) and answers as a message box does (IDOK, IDYES,
// IDNO, IDCANCEL). The dialog's answer is its first button for IDOK and IDYES, else its second.
// Nestable; UI thread only. Header only: the window tests that take no other test support use it.

#include "platform/gui/DialogTypes.h"
#include "platform/gui/MessageBox.h"
#include "ui/ShellServices.h"

namespace pxr9::testing {

class ScopedAnsweredMessages final
{
public:
    explicit ScopedAnsweredMessages(const gui::MessageBoxPresenter& presenter)
        : m_boxes(presenter),
          m_dialog([presenter](const CString& text, const CString& caption, UINT flags, HWND owner) {
              const int answer = presenter({owner, text, caption, flags});
              return answer == IDOK || answer == IDYES ? 1 : 2;
          })
    {
    }
    ScopedAnsweredMessages(const ScopedAnsweredMessages&) = delete;
    ScopedAnsweredMessages& operator=(const ScopedAnsweredMessages&) = delete;

private:
    gui::ScopedMessageBoxPresenter m_boxes;
    ui::ScopedMessageDialog m_dialog;
};

} // namespace pxr9::testing
