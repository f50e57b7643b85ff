/*
 * Wraps a QTextBrowser that displays a page and overrides its colours. SetColours stores the
 * theme's pair and ShowPage loads the HTML, and both end in Recolour, which applies the stored
 * pair to the current document. Colours set while there is no widget are therefore kept and take
 * effect with the next page.
 */
#include "updater/wizard/NotesView.h"

#include "platform/core/FileBytes.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>

namespace {

// COLORREF keeps red in its lowest byte, unlike QRgb, so the channels are passed one by one.
QColor ColourOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

BOOL CNotesView::Create(const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VSCROLL, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CNotesView::CreateWidget(const CREATESTRUCT& /*cs*/)
{
    auto view = std::make_unique<QTextBrowser>();
    // The notes are read, never navigated: links stay text.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    return view;
}

void CNotesView::SetColours(COLORREF background, COLORREF text)
{
    m_background = background;
    m_text = text;
    Recolour();
}

bool CNotesView::ShowPage(const std::filesystem::path& page)
{
    auto* view = static_cast<QTextBrowser*>(GetWidget());
    if (view == nullptr)
        return false;
    std::error_code error;
    // The error_code overload reports a missing file without throwing. A page of exactly 524288
    // bytes is still read, one byte more is not.
    const auto size = std::filesystem::file_size(page, error);
    std::optional<std::string> html;
    if (!error && size <= kMaxPageBytes)
        html = pxr9::core::ReadFileBytes(CString(page.string()));
    // Only the page's own markup: no image or style sheet is loaded from anywhere.
    view->document()->setBaseUrl(QUrl());
    view->setHtml(html ? QString::fromUtf8(html->data(), static_cast<qsizetype>(html->size())) : QString());
    // Loading HTML replaces the document's content and formats, so the colours have to be applied
    // again after it.
    Recolour();
    return html.has_value();
}

CString CNotesView::PlainText() const
{
    const auto* view = static_cast<const QTextBrowser*>(GetWidget());
    return view != nullptr ? CString(view->toPlainText().toStdWString().c_str()) : CString();
}

void CNotesView::Recolour()
{
    auto* view = static_cast<QTextBrowser*>(GetWidget());
    if (view == nullptr)
        return;
    // The palette colours the view itself, the root frame the page behind the text.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, ColourOf(m_background));
    palette.setColor(QPalette::Text, ColourOf(m_text));
    view->setPalette(palette);
    QTextDocument* document = view->document();
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    root.setBackground(ColourOf(m_background));
    document->rootFrame()->setFrameFormat(root);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    QTextCharFormat text;
    text.setForeground(ColourOf(m_text));
    // Merging sets only the foreground, so bold, italics and sizes from the page survive.
    all.mergeCharFormat(text);
}
