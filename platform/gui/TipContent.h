#pragma once
// What a tool tip shows: an optional title in bold on a line of its own, then the text. Text that
// looks like HTML (Qt::mightBeRichText) is rich text; other text is plain, with its line breaks
// and spaces kept. With a maximum width the text wraps to it; without one lines only break where
// the text breaks them.

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"

#include <QSize>

#include <memory>

class QFont;
class QPainter;
class QPoint;
class QTextDocument;

namespace pxr9::gui::detail {

class TipContent final
{
public:
    TipContent();
    ~TipContent();
    TipContent(const TipContent&) = delete;
    TipContent& operator=(const TipContent&) = delete;

    // maxWidth <= 0: no wrapping.
    void Lay(const CString& title, const CString& text, int maxWidth, const QFont& font);
    [[nodiscard]] QSize Size() const;
    void Draw(QPainter& painter, const QPoint& origin, COLORREF textColour) const;

private:
    std::unique_ptr<QTextDocument> m_document;
};

} // namespace pxr9::gui::detail
