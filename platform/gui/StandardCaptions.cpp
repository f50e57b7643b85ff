/*
 * Reads the captions from the Qt widget behind a window and measures each one against the room its
 * control leaves for text. StandardControlCaptions picks the branch by widget type, cleans the
 * text as that type draws it, and hands it to Measured with the control's font and width. A tab
 * bar yields one entry per tab, the other supported types a single one.
 */
#include "platform/gui/StandardCaptions.h"

#include "platform/gui/Wnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace pxr9::gui {
namespace {

// The header writes the number out; the build stops here if it ever differs from Qt's limit.
static_assert(kUnlimitedWidth == QWIDGETSIZE_MAX);

// A caption as a standard control draws it: without its mnemonic marks ("&&" stays one '&').
QString WithoutMnemonics(const QString& caption)
{
    QString drawn = caption;
    // The doubled marks are parked as U+FFFF, which is no valid character, while the single ones
    // are removed: "Save && E&xit" becomes "Save & Exit".
    drawn.replace(QLatin1String("&&"), QChar(0xFFFF));
    drawn.remove(QLatin1Char('&'));
    drawn.replace(QChar(0xFFFF), QLatin1Char('&'));
    return drawn;
}

// The widest line's advance against the box's width.
ControlCaption Measured(const QString& text, const QFont& font, int boxWidth)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const std::wstring wide = text.toStdWString();
    return {CString(wide.c_str()), CSize(widest, 0), CSize(boxWidth, 0)};
}

int ButtonContentsWidth(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    // Check boxes and radio buttons have their own contents rectangles, because the indicator
    // takes part of the width; any other button is measured as a push button.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    int width = button.style()->subElementRect(element, &option, &button).width();
    // The icon shares the contents with the text: a width of 100 with an icon of 16 leaves 80.
    if (!button.icon().isNull())
        width -= button.iconSize().width() + 4;
    return width;
}

} // namespace

std::vector<ControlCaption> StandardControlCaptions(const CWnd& window)
{
    const QWidget* widget = window.GetWidget();
    if (widget == nullptr)
        return {};
    if (const auto* label = qobject_cast<const QLabel*>(widget); label != nullptr) {
        QString text = label->text();
        // A label set to plain text shows its tags literally, so only the other formats are
        // converted, and only when the text looks like markup.
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        return {Measured(text, label->font(), label->wordWrap() ? kUnlimitedWidth : label->contentsRect().width())};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button != nullptr)
        return {Measured(WithoutMnemonics(button->text()), button->font(), ButtonContentsWidth(*button))};
    if (const auto* box = qobject_cast<const QGroupBox*>(widget); box != nullptr)
        return {Measured(WithoutMnemonics(box->title()), box->font(), box->contentsRect().width())};
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget); tabs != nullptr) {
        std::vector<ControlCaption> captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions.push_back(Measured(WithoutMnemonics(tabs->tabText(i)), tabs->font(), tabs->tabRect(i).width()));
        return captions;
    }
    return {};
}

} // namespace pxr9::gui
