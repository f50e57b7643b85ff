/*
 * Keeps character colours for a multi-line Qt text box apart from its text. Colours holds an
 * ordered map of non-overlapping runs, and Qt calls its highlightBlock to paint the runs that
 * touch a block. The control's colour methods go through m_colours, which exists once CreateWidget
 * has made a QPlainTextEdit; before that they do nothing or answer kNoCharColor. The other queries
 * ask the Qt editor directly and give a neutral answer when there is none.
 */
#include "platform/gui/RichEditCtrl.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// A COLORREF keeps red in its lowest byte, so 0x000000FF becomes opaque red; the top byte is
// dropped.
QColor ToQColor(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

// The colour runs by start character, drawn over each block as it is laid out.
class CRichEditCtrl::Colours final : public QSyntaxHighlighter
{
public:
    // Not a child of the document: the control owns it, and it may outlive the box's widget.
    Colours(QTextDocument* document, QObject* editor)
        : QSyntaxHighlighter(static_cast<QObject*>(nullptr)), m_editor(editor)
    {
        setDocument(document);
    }

    // For example, red on [0, 10) and then blue on [3, 5) leaves red [0, 3), blue [3, 5) and red
    // [5, 10). An empty or reversed range changes nothing.
    void Set(int start, int end, COLORREF colour)
    {
        if (start >= end) {
            return;
        }
        // Cut the runs that overlap [start, end) and put the new one in. Runs never overlap, so
        // only the first one met may begin before start and only the last may end after end.
        auto it = FirstRunReaching(start);
        while (it != m_runs.end() && it->first < end) {
            const int runStart = it->first;
            const Run run = it->second;
            it = m_runs.erase(it);
            if (runStart < start) {
                m_runs.emplace(runStart, Run{start, run.colour});
            }
            if (run.end > end) {
                m_runs.emplace(end, Run{run.end, run.colour});
            }
        }
        m_runs.insert_or_assign(start, Run{end, colour});
        Refresh();
    }
    void Clear()
    {
        m_runs.clear();
        Refresh();
    }
    // Steps back from the first run that begins after index. With runs [0, 3) and [5, 10), index 4
    // lands on the first, which ended at 3, so it has no colour.
    [[nodiscard]] COLORREF At(int index) const
    {
        auto after = m_runs.upper_bound(index);
        if (after == m_runs.begin()) {
            return kNoCharColor;
        }
        --after;
        return index < after->second.end ? after->second.colour : kNoCharColor;
    }
    void Hold(bool hold)
    {
        m_held = hold;
        Refresh();
    }

protected:
    // setFormat counts from the block's start. A run [15, 24) over a block at 20 with 10
    // characters is cut to [20, 24) and drawn as offset 0, length 4.
    void highlightBlock(const QString& text) override
    {
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + static_cast<int>(text.size());
        for (auto it = FirstRunReaching(blockStart); it != m_runs.end() && it->first < blockEnd; ++it) {
            const int start = std::max(it->first, blockStart);
            const int end = std::min(it->second.end, blockEnd);
            // An empty line inside a run gives start equal to end and has nothing to draw.
            if (start < end) {
                setFormat(start - blockStart, end - start, ToQColor(it->second.colour));
            }
        }
    }

private:
    struct Run
    {
        int end;
        COLORREF colour;
    };
    // The first run that ends after `position`, or the first one after it.
    [[nodiscard]] std::map<int, Run>::iterator FirstRunReaching(int position)
    {
        auto it = m_runs.upper_bound(position);
        if (it != m_runs.begin() && std::prev(it)->second.end > position) {
            --it;
        }
        return it;
    }
    void Refresh()
    {
        if (!m_held) {
            // Colouring changes no text: the box reports no change for it.
            const QSignalBlocker quiet(m_editor);
            rehighlight();
        }
    }

    // Goes null when the editor is destroyed; QSignalBlocker accepts null, so Refresh can still
    // run after that.
    QPointer<QObject> m_editor;
    std::map<int, Run> m_runs;
    bool m_held = false;
};

// Defined here, where Colours is complete, because unique_ptr needs the whole type to delete it.
CRichEditCtrl::CRichEditCtrl() = default;
CRichEditCtrl::~CRichEditCtrl() = default;

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CEdit::Create(dwStyle | ES_MULTILINE, rect, pParentWnd, nID);
}

std::unique_ptr<QWidget> CRichEditCtrl::CreateWidget(const CREATESTRUCT& cs)
{
    std::unique_ptr<QWidget> widget = CEdit::CreateWidget(cs);
    if (auto* editor = qobject_cast<QPlainTextEdit*>(widget.get()); editor != nullptr) {
        // Without wrapping each text block is one line, so scroll bar values and block numbers
        // count the same lines.
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        // A new widget starts without colours, since the old runs go with the replaced Colours.
        m_colours = std::make_unique<Colours>(editor->document(), editor);
    }
    return widget;
}

void CRichEditCtrl::SetBoxColors(COLORREF background, COLORREF text)
{
    if (QWidget* editor = GetWidget(); editor != nullptr) {
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, ToQColor(background));
        palette.setColor(QPalette::Text, ToQColor(text));
        editor->setPalette(palette);
    }
}

void CRichEditCtrl::SetSelectionCharColor(COLORREF colour)
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    SetCharColor(start, end, colour);
}

void CRichEditCtrl::SetCharColor(int start, int end, COLORREF colour)
{
    if (m_colours) {
        m_colours->Set(start, end, colour);
    }
}

void CRichEditCtrl::ClearCharColors()
{
    if (m_colours) {
        m_colours->Clear();
    }
}

COLORREF CRichEditCtrl::GetCharColor(int index) const
{
    return m_colours ? m_colours->At(index) : kNoCharColor;
}

// Runs are still recorded while held; only the repaint waits. The hold is a flag and not a count,
// so the first EndColouring ends it even after two BeginColouring calls.
void CRichEditCtrl::BeginColouring()
{
    if (m_colours) {
        m_colours->Hold(true);
    }
}

void CRichEditCtrl::EndColouring()
{
    if (m_colours) {
        m_colours->Hold(false);
    }
}

int CRichEditCtrl::CharFromPos(CPoint point) const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (editor == nullptr) {
        return -1;
    }
    // cursorForPosition expects viewport coordinates, while the point counts from the editor's own
    // corner, frame included.
    return editor->cursorForPosition(editor->viewport()->mapFrom(editor, QPoint(point.x, point.y))).position();
}

// A negative index counts as 0; one past the end finds no block and gives -1.
int CRichEditCtrl::LineFromChar(int index) const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr ? editor->document()->findBlock(std::max(index, 0)).blockNumber() : 0;
}

CPoint CRichEditCtrl::PosFromChar(int index) const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    if (editor == nullptr) {
        return CPoint(0, 0);
    }
    QTextCursor cursor(editor->document());
    // characterCount includes the final paragraph mark: "abc" counts 4, so the last valid position
    // is 3, just after the c. An empty text still counts 1, which keeps the clamp range valid.
    cursor.setPosition(std::clamp(index, 0, static_cast<int>(editor->document()->characterCount()) - 1));
    const QRect rect = editor->cursorRect(cursor);
    const QPoint topLeft = editor->viewport()->mapTo(editor, rect.topLeft());
    return CPoint(topLeft.x(), topLeft.y());
}

int CRichEditCtrl::GetFirstVisibleLine() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr ? editor->verticalScrollBar()->value() : 0;
}

void CRichEditCtrl::LineScroll(int lines)
{
    if (auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget()); editor != nullptr) {
        editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->value() + lines);
    }
}

BOOL CRichEditCtrl::CanUndo() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr && editor->document()->isUndoAvailable() ? TRUE : FALSE;
}

BOOL CRichEditCtrl::CanPaste() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr && editor->canPaste() ? TRUE : FALSE;
}

BOOL CRichEditCtrl::HasSelection() const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr && editor->textCursor().hasSelection() ? TRUE : FALSE;
}
