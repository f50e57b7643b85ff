/*
 * Runs an edit control on a Qt text widget that CreateWidget picks from the style bits. The
 * editing methods find out by qobject_cast which of the two kinds they have, and leave the text
 * alone when there is neither. DefWindowProc answers text queries from the widget, which holds
 * what the user typed, and passes the messages it has not answered itself to CWnd. The typing
 * limit lives in a validator that belongs to the single-line widget, so SetLimitText works only
 * once that widget exists.
 */
#include "platform/gui/Edit.h"

#include "platform/gui/ControlNotify.h"
#include "platform/gui/GdiData.h"
#include "platform/gui/WindowTextQuery.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cwchar>

namespace {

// A resource identifier is a small integer in a pointer's place, so it must not be read as a
// string; it gives empty text, as null does.
QString TextOf(LPCTSTR text)
{
    return text != nullptr && !IS_INTRESOURCE(text) ? QString::fromWCharArray(text) : QString();
}

// The length a single-line edit takes without a limit of its own.
constexpr int kDefaultTextLimit = 32767;

// What the user may type into a single-line edit: at most the limit's characters, digits only with
// ES_NUMBER. As with the system's edit control, text the program sets is not checked (Qt does not
// validate setText), so a longer text handed in stays whole.
class TypingRules final : public QValidator
{
public:
    TypingRules(bool digitsOnly, QObject* parent) : QValidator(parent), m_digitsOnly(digitsOnly) {}

    void SetLimit(int limit) { m_limit = limit; }

    // Invalid makes QLineEdit refuse the edit. Empty text passes even with digits only, since
    // all_of holds for no characters. The length counts UTF-16 units, so a character outside the
    // basic plane counts as two.
    State validate(QString& input, int&) const override
    {
        if (input.size() > m_limit) {
            return Invalid;
        }
        if (m_digitsOnly && !std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c.isDigit(); })) {
            return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_digitsOnly;
    int m_limit = kDefaultTextLimit;
};

} // namespace

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"Edit", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// The first text goes in through the constructor, before textChanged is connected, so creating the
// widget sends no EN_CHANGE.
std::unique_ptr<QWidget> CEdit::CreateWidget(const CREATESTRUCT& cs)
{
    const auto style = static_cast<DWORD>(cs.style);
    if ((style & ES_MULTILINE) != 0) {
        auto editor = std::make_unique<QPlainTextEdit>(TextOf(cs.lpszName));
        editor->setReadOnly((style & ES_READONLY) != 0);
        QObject::connect(editor.get(), &QPlainTextEdit::textChanged, editor.get(),
                         [this] { pxr9::gui::detail::SendCommandNotification(*this, EN_CHANGE); });
        return editor;
    }
    auto editor = std::make_unique<QLineEdit>(TextOf(cs.lpszName));
    editor->setReadOnly((style & ES_READONLY) != 0);
    editor->setEchoMode((style & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
    // ES_RIGHT is tested first, so it wins when ES_CENTER is set as well.
    editor->setAlignment((style & ES_RIGHT) != 0    ? Qt::AlignRight | Qt::AlignVCenter
                         : (style & ES_CENTER) != 0 ? Qt::AlignHCenter | Qt::AlignVCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    // Installed without ES_NUMBER too, because it also carries the length limit. The editor is its
    // parent and deletes it.
    editor->setValidator(new TypingRules((style & ES_NUMBER) != 0, editor.get()));
    editor->setFrame((static_cast<DWORD>(cs.dwExStyle) & WS_EX_CLIENTEDGE) != 0 || (style & WS_BORDER) != 0);
    QObject::connect(editor.get(), &QLineEdit::textChanged, editor.get(),
                     [this] { pxr9::gui::detail::SendCommandNotification(*this, EN_CHANGE); });
    return editor;
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // At most one of these is set; both are null while the window has no widget.
    auto* line = qobject_cast<QLineEdit*>(GetWidget());
    auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget());
    switch (message) {
    case WM_SETTEXT: {
        const QString text = TextOf(reinterpret_cast<LPCTSTR>(lParam));
        // Setting equal text again would clear the undo history and move the caret. Skipping it
        // also means that a parent writing the same text back from its EN_CHANGE handler starts no
        // new round.
        if (line != nullptr && line->text() != text) {
            line->setText(text);
        } else if (multi != nullptr && multi->toPlainText() != text) {
            multi->setPlainText(text);
        }
        break; // the base keeps the text for a window without a surface
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (line == nullptr && multi == nullptr) {
            break;
        }
        return pxr9::gui::detail::AnswerTextQuery(
            (line != nullptr ? line->text() : multi->toPlainText()).toStdWString(), message, wParam, lParam);
    }
    case WM_PAINT:
        // Qt paints the field right after this message, in the colours taken here.
        if (m_coloursFromParent && line != nullptr) {
            TakeParentColours();
        }
        break;
    case WM_SETFOCUS:
        pxr9::gui::detail::SendCommandNotification(*this, EN_SETFOCUS);
        break;
    case WM_KILLFOCUS:
        pxr9::gui::detail::SendCommandNotification(*this, EN_KILLFOCUS);
        break;
    // Enter is claimed only when ES_MULTILINE and ES_WANTRETURN are both set, hence the comparison
    // with the whole mask; with just one of them DLGC_WANTALLKEYS stays out.
    case WM_GETDLGCODE:
        // Arrow keys move the caret, never the dialog's focus.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL |
               ((GetStyle() & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN) ? DLGC_WANTALLKEYS : 0);
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CEdit::SetColoursFromParent(bool on)
{
    m_coloursFromParent = on;
    Invalidate();
}

// Needs a single-line widget, which the WM_PAINT case checks before calling, as the pointer is
// used here untested. The memory DC is not drawn on: it carries the text colour the parent sets
// while answering, so the colour is read after the question. Without a brush in the answer the
// field keeps its present background, but still takes the text colour.
void CEdit::TakeParentColours()
{
    auto* line = qobject_cast<QLineEdit*>(GetWidget());
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HBRUSH answer = pxr9::gui::detail::AskControlColours(*this, dc, WM_CTLCOLOREDIT);
    const pxr9::gui::detail::BrushData* brush = answer != nullptr ? pxr9::gui::detail::BrushDataOf(answer) : nullptr;
    QPalette palette = line->palette();
    palette.setColor(QPalette::Text, pxr9::gui::detail::ToQColor(dc.GetTextColor()));
    if (brush != nullptr) {
        palette.setBrush(QPalette::Base, brush->brush);
    }
    // The same colours again leave the widget alone: a new palette asks for another paint.
    if (palette != line->palette()) {
        line->setPalette(palette);
    }
}

// In a single-line edit a negative position means the end of the text, and larger ones are cut to
// its length. With "abcdef", SetSel(2, -1) gives start 2 and end 6, so four characters are
// selected. SetSel(5, 2) gives a length of -3, which Qt takes as a selection running backwards.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL /*bNoScroll*/)
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        const int length = static_cast<int>(line->text().size());
        const int start = nStartChar < 0 ? length : std::min(nStartChar, length);
        const int end = nEndChar < 0 ? length : std::min(nEndChar, length);
        line->setSelection(start, end - start);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        QTextCursor cursor = multi->textCursor();
        // The first call puts caret and anchor at the start; the second moves the caret alone, and
        // the text between them becomes the selection. A negative start counts as 0 here.
        cursor.setPosition(std::max(nStartChar, 0));
        cursor.setPosition(nEndChar < 0 ? static_cast<int>(multi->toPlainText().size()) : nEndChar,
                           QTextCursor::KeepAnchor);
        multi->setTextCursor(cursor);
    }
}

// The end is the position after the last selected character. Without a selection both values are
// the caret's position, which QLineEdit must be asked for separately because its selectionStart()
// is then -1. Without a widget both are 0.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        nStartChar = line->hasSelectedText() ? static_cast<int>(line->selectionStart()) : line->cursorPosition();
        nEndChar = line->hasSelectedText() ? static_cast<int>(line->selectionEnd()) : line->cursorPosition();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        nStartChar = multi->textCursor().selectionStart();
        nEndChar = multi->textCursor().selectionEnd();
    }
}

// Both Qt calls delete the selection first and insert at the caret if there is none. A null text
// therefore just deletes the selection. QLineEdit also validates the result, so the typing limit
// counts here.
void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL /*bCanUndo*/)
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        line->insert(TextOf(lpszNewText));
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        multi->insertPlainText(TextOf(lpszNewText));
    }
}

// Zero brings back the default of 32767. Text already in the field is not shortened; the new limit
// is applied at the next validation.
void CEdit::SetLimitText(UINT nMax)
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        // validator() returns a const pointer, hence the const_cast. TypingRules has no Q_OBJECT
        // macro, so dynamic_cast is what can recognise it.
        if (auto* rules = dynamic_cast<TypingRules*>(const_cast<QValidator*>(line->validator())); rules != nullptr) {
            rules->SetLimit(nMax == 0 ? kDefaultTextLimit : static_cast<int>(nMax));
        }
    }
}

// The style bit changes along with the widget, so GetStyle() and the widget's behaviour agree.
BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        line->setReadOnly(bReadOnly != FALSE);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        multi->setReadOnly(bReadOnly != FALSE);
    }
    return TRUE;
}

// Removes the selected text only, by replacing it with nothing; with no selection the text stays
// as it is.
void CEdit::Clear()
{
    ReplaceSel(L"");
}

// QLineEdit copies only in its normal echo mode, so an ES_PASSWORD edit puts nothing on the
// clipboard.
void CEdit::Copy()
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        line->copy();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        multi->copy();
    }
}

void CEdit::Cut()
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        line->cut();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        multi->cut();
    }
}

// QLineEdit refuses a paste whose result its validator rejects, instead of cutting it to fit: with
// a limit of 5, pasting "def" after "abc" would make 6 characters and changes nothing.
void CEdit::Paste()
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr) {
        line->paste();
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget()); multi != nullptr) {
        multi->paste();
    }
}

// TRUE means there was a step to take back. Text set through WM_SETTEXT clears the history, so
// right after it the answer is FALSE.
BOOL CEdit::Undo()
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget()); line != nullptr && line->isUndoAvailable()) {
        line->undo();
        return TRUE;
    }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(GetWidget());
        multi != nullptr && multi->document()->isUndoAvailable()) {
        multi->undo();
        return TRUE;
    }
    return FALSE;
}
