#pragma once
// CNotesView: the wizard's view of the update notes page ("updateInfo.html", written by the
// terminal's version check or by the updater), shown as rich text in the wizard's theme: the
// page's paragraphs and emphasis stay, its own colours give way to the theme's so the notes read
// alike in the dark and the light look. No script runs, nothing is fetched from the network and a
// link in the notes is not followed. UI thread.

#include "platform/gui/Wnd.h"

#include <cstddef>
#include <filesystem>

class CNotesView final : public CWnd
{
public:
    // Pages larger than this are not notes; the view then stays empty.
    static constexpr std::size_t kMaxPageBytes = 512 * 1024;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    // The theme's background and text colours for the page.
    void SetColours(COLORREF background, COLORREF text);
    // Shows the page of the file (UTF-8 HTML); false, and an empty view, when it cannot be read or
    // is too large.
    bool ShowPage(const std::filesystem::path& page);
    // The notes as plain text (for tests and accessibility).
    [[nodiscard]] CString PlainText() const;

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;

private:
    void Recolour();

    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_text = RGB(0, 0, 0);
};
