#pragma once
// CFontDialog: the font chooser. DoModal answers IDOK or IDCANCEL; after IDOK GetCurrentFont and
// GetColor give the chosen font and (with CF_EFFECTS) colour. The chooser is Qt's QFontDialog by
// default, followed by the colour chooser when CF_EFFECTS asks for a colour; tests install a
// presenter so no chooser waits for a person.

#include "platform/core/WinTypes.h"
#include "platform/gui/WindowTypes.h"

#include <functional>

class CDC;
class CWnd;

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_EFFECTS = 0x00000100;

namespace pxr9::gui {

struct FontDialogRequest
{
    HWND owner;
    LOGFONTW initialFont;
    COLORREF initialColor;
    DWORD flags;
};
// Answers IDOK with the chosen font and colour, or IDCANCEL.
using FontDialogPresenter = std::function<int(const FontDialogRequest&, LOGFONTW& font, COLORREF& color)>;

// Replaces how font choosers are shown for the object's lifetime; nestable.
class ScopedFontDialogPresenter final
{
public:
    explicit ScopedFontDialogPresenter(FontDialogPresenter presenter);
    ~ScopedFontDialogPresenter();
    ScopedFontDialogPresenter(const ScopedFontDialogPresenter&) = delete;
    ScopedFontDialogPresenter& operator=(const ScopedFontDialogPresenter&) = delete;

private:
    FontDialogPresenter m_previous;
};

} // namespace pxr9::gui

class CFontDialog
{
public:
    // `lplfInitial` may be null (the chooser's default font); the printer DC is not used here.
    explicit CFontDialog(const LOGFONTW* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();
    void GetCurrentFont(LOGFONTW* lplf) const;
    [[nodiscard]] COLORREF GetColor() const { return m_color; }
    // The colour the chooser starts with (CHOOSEFONT's rgbColors).
    void SetColor(COLORREF color) { m_color = color; }

private:
    LOGFONTW m_font{};
    COLORREF m_color = 0;
    DWORD m_flags;
    CWnd* m_pParentWnd;
};
