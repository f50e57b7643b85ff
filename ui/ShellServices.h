#pragma once
// What the application shell lends the windows below it: the terminal's message dialog, the shared
// 16 x 16 tree image list and the program icon. The shell installs the dialog and builds the image
// list at start-up; until it has, a message is logged and taken as declined, and trees show no
// images. UI thread only.

#include "platform/core/CString.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CImageList;
class CWnd;

namespace pxr9::ui {

// The terminal's message dialog: (text, caption or empty for the dialog's own, MB_* flags, owner or
// null) -> 1 for the first button (OK, yes), 2 for the second or Esc, 8 when its close box ended
// it.
using MessageDialog = std::function<int(const CString& text, const CString& caption, UINT flags, HWND owner)>;

// Installs the dialog; answers the one it replaces.
MessageDialog SetMessageDialog(MessageDialog dialog);
// Shows the text in the installed dialog owned by the owner window; 2 (declined) when none is
// installed.
int ShowMessageDlg(const CString& text, UINT flags, HWND owner = nullptr);
// The same under a caption of its own.
int ShowMessageDlgEx(const CString& text, const CString& caption, UINT flags, HWND owner = nullptr);
// Whether a message dialog's result is the first button (every other result means no).
[[nodiscard]] constexpr bool Accepted(int result)
{
    return result == 1;
}

// Installs a dialog for the object's lifetime; nestable.
class ScopedMessageDialog final
{
public:
    explicit ScopedMessageDialog(MessageDialog dialog) : m_previous(SetMessageDialog(std::move(dialog))) {}
    ~ScopedMessageDialog() { SetMessageDialog(std::move(m_previous)); }
    ScopedMessageDialog(const ScopedMessageDialog&) = delete;
    ScopedMessageDialog& operator=(const ScopedMessageDialog&) = delete;

private:
    MessageDialog m_previous;
};

// The images of the shared tree image list.
inline constexpr int kTreeGroupImage = 1;
inline constexpr int kTreeFormulaImage = 2;
inline constexpr int kTreeFunctionImage = 3;

// Builds the shared tree image list from the bitmaps 148, 149, 150 and 156 (img/res/), white as
// the mask colour; false, keeping no list, when one of them cannot be read.
bool BuildTreeImageList();
// The shared tree image list; null until it is built.
[[nodiscard]] CImageList* GetTreeImageList();
// Drops the list (at the program's end).
void ReleaseTreeImageList();

// Gives the window's top-level window the program icon: the brand's picture (the client
// settings' picture 9) when it names a readable one, else img/main.ico. False when neither can be
// read.
bool SetProgramIcon(CWnd& window);

} // namespace pxr9::ui
