#pragma once
// CRichEditCtrl: a multi-line edit whose characters can be coloured. Colours are kept apart from
// the text: colouring is no change of the text (no EN_CHANGE, nothing to undo). While colouring
// is held (BeginColouring .. EndColouring) the box is repainted once at the end.

#include "platform/gui/Edit.h"

// The colour answer of a character without a colour of its own.
inline constexpr COLORREF kNoCharColor = 0xFFFFFFFFu;

class CRichEditCtrl : public CEdit
{
public:
    CRichEditCtrl();
    ~CRichEditCtrl() override;

    // Creates a multi-line box (ES_MULTILINE is added) that does not wrap lines.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The box's own background and default text colour, kept when the program's theme changes.
    void SetBoxColors(COLORREF background, COLORREF text);
    // Colours the selected characters' text.
    void SetSelectionCharColor(COLORREF colour);
    // Colours the text of characters [start, end).
    void SetCharColor(int start, int end, COLORREF colour);
    // Removes every colour.
    void ClearCharColors();
    // The colour given to character index; kNoCharColor when it has none.
    [[nodiscard]] COLORREF GetCharColor(int index) const;
    void BeginColouring();
    void EndColouring();

    // The character nearest to the client point; -1 without a surface.
    [[nodiscard]] int CharFromPos(CPoint point) const;
    [[nodiscard]] int LineFromChar(int index) const;
    [[nodiscard]] int GetFirstVisibleLine() const;
    // Scrolls by whole lines (down when positive).
    void LineScroll(int lines);
    [[nodiscard]] BOOL CanUndo() const;
    [[nodiscard]] BOOL CanPaste() const;
    [[nodiscard]] BOOL HasSelection() const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;

private:
    class Colours;
    std::unique_ptr<Colours> m_colours;
};
