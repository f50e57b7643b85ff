#pragma once
// CColorDialog: the colour chooser. DoModal shows it over its parent and answers IDOK or IDCANCEL;
// GetColor then gives the chosen colour, or after Cancel the unchanged initial colour. The chooser
// is Qt's QColorDialog by default; tests install a presenter so no chooser waits for a person.

#include "platform/gui/GdiTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CWnd;

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;

namespace pxr9::gui {

struct ColorDialogRequest
{
    HWND owner;
    COLORREF initial;
};
// Answers IDOK with the chosen colour in `chosen`, or IDCANCEL.
using ColorDialogPresenter = std::function<int(const ColorDialogRequest&, COLORREF& chosen)>;

// Replaces how colour choosers are shown for the object's lifetime; nestable.
class ScopedColorDialogPresenter final
{
public:
    explicit ScopedColorDialogPresenter(ColorDialogPresenter presenter);
    ~ScopedColorDialogPresenter();
    ScopedColorDialogPresenter(const ScopedColorDialogPresenter&) = delete;
    ScopedColorDialogPresenter& operator=(const ScopedColorDialogPresenter&) = delete;

private:
    ColorDialogPresenter m_previous;
};

} // namespace pxr9::gui

class CColorDialog
{
public:
    // Without CC_RGBINIT the chooser starts at black.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();
    [[nodiscard]] COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    CWnd* m_pParentWnd;
};
