#include "platform/gui/RichEditCtrl.h"

#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>
#include <map>

namespace {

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

    void Set(int start, int end, COLORREF colour)
    {
        if (start >= end) {
            return;
        }
        // Cut the runs that overlap [start, end) and put the new one in.
        std::map<int, Run> kept;
        for (const auto& [runStart, run] : m_runs) {
            if (run.end <= start || runStart >= end) {
                kept.emplace(runStart, run);
                continue;
            }
            if (runStart < start) {
                kept.emplace(runStart, Run{start, run.colour});
            }
            if (run.end > end) {
                kept.emplace(end, Run{run.end, run.colour});
            }
        }
        kept.emplace(start, Run{end, colour});
        m_runs = std::move(kept);
        Refresh();
    }
    void Clear()
    {
        m_runs.clear();
        Refresh();
    }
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
    void highlightBlock(const QString& text) override
    {
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + static_cast<int>(text.size());
        for (auto it = m_runs.begin(); it != m_runs.end() && it->first < blockEnd; ++it) {
            const int start = std::max(it->first, blockStart);
            const int end = std::min(it->second.end, blockEnd);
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
    void Refresh()
    {
        if (!m_held) {
            // Colouring changes no text: the box reports no change for it.
            const QSignalBlocker quiet(m_editor);
            rehighlight();
        }
    }

    QPointer<QObject> m_editor;
    std::map<int, Run> m_runs;
    bool m_held = false;
};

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
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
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
    return editor != nullptr ? editor->cursorForPosition(QPoint(point.x, point.y)).position() : -1;
}

int CRichEditCtrl::LineFromChar(int index) const
{
    auto* editor = qobject_cast<QPlainTextEdit*>(GetWidget());
    return editor != nullptr ? editor->document()->findBlock(std::max(index, 0)).blockNumber() : 0;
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
