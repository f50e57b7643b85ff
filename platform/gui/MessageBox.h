#pragma once
// Message boxes. The box is shown by the message-box presenter: Qt's QMessageBox by default;
// tests install an answering presenter so no box ever waits for a person.

#include "platform/core/CString.h"
#include "platform/gui/DialogTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

namespace pxr9::gui {

struct MessageBoxRequest
{
    HWND owner;
    CString text;
    CString caption;
    UINT type; // MB_* flags
};
// Answers IDOK, IDCANCEL, IDYES, ...
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Replaces how message boxes are shown for the object's lifetime; nestable.
class ScopedMessageBoxPresenter final
{
public:
    explicit ScopedMessageBoxPresenter(MessageBoxPresenter presenter);
    ~ScopedMessageBoxPresenter();
    ScopedMessageBoxPresenter(const ScopedMessageBoxPresenter&) = delete;
    ScopedMessageBoxPresenter& operator=(const ScopedMessageBoxPresenter&) = delete;

private:
    MessageBoxPresenter m_previous;
};

// Ends every message box that MessageBox is showing with the Windows result (IDCANCEL, IDOK, ...),
// as EndDialog does for a system box; the MessageBox calls return it. Answers how many ended. Boxes
// of an installed presenter are its own business. UI thread only.
int EndOpenMessageBoxes(int nResult);
// How many message boxes MessageBox is showing now (nested boxes count each). UI thread only.
[[nodiscard]] int CountOpenMessageBoxes();

} // namespace pxr9::gui

// Shows the text (as plain text) and answers the button pressed.
int MessageBox(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);
// The same with the program's caption, owned by the active window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
