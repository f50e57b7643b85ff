#pragma once
// The print preview: the document's pages on screen, from which the user may print them. The
// preview is shown by the preview presenter: Qt's QPrintPreviewDialog (a modal dialog) by
// default; tests install a presenter that looks at the pages without a dialog.

#include "platform/core/CString.h"
#include "platform/gui/PrintJob.h"

#include <functional>

class CWnd;

namespace pxr9::gui {

struct PrintPreviewRequest
{
    CWnd* owner;
    CString title;
    const DocumentPainter& painter; // draws the document on whatever printer DC it is given
    PageOrientation orientation = PageOrientation::Portrait;
};
// Answers true when the user printed the document.
using PrintPreviewPresenter = std::function<bool(const PrintPreviewRequest&)>;

// Replaces how previews are shown for the object's lifetime; nestable.
class ScopedPrintPreviewPresenter final
{
public:
    explicit ScopedPrintPreviewPresenter(PrintPreviewPresenter presenter);
    ~ScopedPrintPreviewPresenter();
    ScopedPrintPreviewPresenter(const ScopedPrintPreviewPresenter&) = delete;
    ScopedPrintPreviewPresenter& operator=(const ScopedPrintPreviewPresenter&) = delete;

private:
    PrintPreviewPresenter m_previous;
};

// Shows the document in a preview owned by the window; answers true when it was printed.
bool ShowPrintPreview(CWnd* owner, const CString& title, const DocumentPainter& painter);
// The same on pages of that orientation.
bool ShowPrintPreview(CWnd* owner, const CString& title, const DocumentPainter& painter, PageOrientation orientation);

} // namespace pxr9::gui
