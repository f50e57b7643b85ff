#include "ui/TextAudit.h"

#include "platform/core/Utf16Field.h"
#include "platform/gui/DC.h"
#include "platform/gui/DialogWindows.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/PaintedCaptionInk.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/Wnd.h"
#include "ui/GridCtrl.h"
#include "ui/TextLanguage.h"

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

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>

namespace pxr9::ui {
namespace {

std::u32string Characters(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    return {characters.begin(), characters.end()};
}

// A text in another language than the interface's (see TextLanguage.h). A grid's data cells name
// products and accounts as the broker and the trader's name mode give them: English names pass in
// a Chinese interface there.
bool InOtherLanguage(const QString& text, TextScript script, bool gridData)
{
    const std::u32string characters = Characters(text);
    if (script == TextScript::Latin)
        return HasHanCharacter(characters);
    return !gridData && IsEnglishText(characters);
}

QString ToQString(const CString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

// A caption as a standard control draws it: without its mnemonic marks ("&&" stays one '&').
QString WithoutMnemonics(const QString& caption)
{
    QString drawn = caption;
    drawn.replace(QLatin1String("&&"), QChar(0xFFFF));
    drawn.remove(QLatin1Char('&'));
    drawn.replace(QChar(0xFFFF), QLatin1Char('&'));
    return drawn;
}

// A text, its size as drawn and the size of the box it is drawn in (empty: a box not measured).
struct Caption
{
    QString text;
    QSize size{};
    QSize box{};
    QString font{};        // as ShownText::font names it
    bool gridData = false; // a cell below a grid's fixed rows
};

QString FontOf(CFont* font)
{
    LOGFONT logFont{};
    if (font == nullptr || font->GetLogFont(&logFont) == 0)
        return {};
    return QString("face %1, height %2, weight %3")
        .arg(ToQString(pxr9::core::GetFaceName(logFont)))
        .arg(logFont.lfHeight)
        .arg(logFont.lfWeight);
}

// The widest line's advance against the box's width (QWIDGETSIZE_MAX: a box that wraps).
Caption Measured(const QString& text, const QFont& font, int boxWidth)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return {text, QSize(widest, 0), QSize(boxWidth, 0)};
}

// Lays the caption out as its window draws it, without eliding it, and holds the laid-out size
// against the box: a caption that only fits with an ellipsis is cut all the same.
Caption LaidOut(const pxr9::gui::PaintedCaption& caption)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* previous = caption.font != nullptr ? dc.SelectObject(caption.font) : nullptr;
    constexpr UINT kElisions = DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS;
    CRect laidOut(0, 0, caption.box.Width(), caption.box.Height());
    dc.DrawText(caption.text, &laidOut, (caption.format & ~kElisions) | DT_CALCRECT);
    if (previous != nullptr)
        dc.SelectObject(previous);
    const int width = laidOut.Width() + caption.charSpacing * caption.text.GetLength();
    int height = laidOut.Height();
    if ((caption.format & DT_SINGLELINE) != 0 && height > caption.box.Height()) {
        // One line is cut only where its ink leaves the box: digits and Latin letters without
        // descenders fit a box lower than the font's line.
        const QRect ink = pxr9::gui::InkOfPaintedCaption(caption);
        if (ink.isEmpty() || (ink.top() >= caption.box.top && ink.bottom() < caption.box.bottom))
            height = caption.box.Height();
    }
    return {ToQString(caption.text), QSize(width, height), QSize(caption.box.Width(), caption.box.Height()),
            FontOf(caption.font)};
}

int ButtonContentsWidth(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button) != nullptr)
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button) != nullptr)
        element = QStyle::SE_RadioButtonContents;
    int width = button.style()->subElementRect(element, &option, &button).width();
    if (!button.icon().isNull())
        width -= button.iconSize().width() + 4;
    return width;
}

std::vector<Caption> StandardCaptionsOf(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr) {
        QString text = label->text();
        if (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        return {Measured(text, label->font(), label->wordWrap() ? QWIDGETSIZE_MAX : label->contentsRect().width())};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget); button != nullptr)
        return {Measured(WithoutMnemonics(button->text()), button->font(), ButtonContentsWidth(*button))};
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget); box != nullptr)
        return {Measured(WithoutMnemonics(box->title()), box->font(), box->contentsRect().width())};
    if (const auto* tabs = qobject_cast<const QTabBar*>(&widget); tabs != nullptr) {
        std::vector<Caption> captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions.push_back(Measured(WithoutMnemonics(tabs->tabText(i)), tabs->font(), tabs->tabRect(i).width()));
        return captions;
    }
    return {};
}

// A grid's cells, for their script only: a cell may end its text with an ellipsis by design.
std::vector<Caption> CellsOf(const CGridCtrl& grid)
{
    std::vector<Caption> cells;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            cells.push_back({ToQString(grid.GetItemText(row, column)), {}, {}, {}, row >= grid.GetFixedRowCount()});
    return cells;
}

std::vector<Caption> CaptionsOf(CWnd& window)
{
    if (const auto* painted = dynamic_cast<const pxr9::gui::IPaintedCaption*>(&window); painted != nullptr)
        return {LaidOut(painted->GetPaintedCaption())};
    std::vector<Caption> captions;
    if (const auto* painted = dynamic_cast<const pxr9::gui::IPaintedTexts*>(&window); painted != nullptr) {
        for (const pxr9::gui::PaintedCaption& text : painted->GetPaintedTexts())
            captions.push_back(LaidOut(text));
    }
    if (const auto* grid = dynamic_cast<const CGridCtrl*>(&window); grid != nullptr)
        return CellsOf(*grid);
    if (window.GetWidget() != nullptr) {
        for (Caption& caption : StandardCaptionsOf(*window.GetWidget()))
            captions.push_back(std::move(caption));
    }
    return captions;
}

// The window's class as its source names it.
std::string ClassName(const CWnd& window)
{
    const char* mangled = typeid(window).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                               &std::free);
    return status == 0 && readable != nullptr ? std::string(readable.get()) : std::string(mangled);
}

void Check(CWnd& window, const std::string& place, TextScript script, TextReport& report)
{
    const std::string name = ClassName(window);
    for (const Caption& caption : CaptionsOf(window)) {
        if (caption.text.trimmed().isEmpty())
            continue;
        report.texts.push_back(caption.text);
        report.shown.push_back({place, caption.text, caption.font});
        if (InOtherLanguage(caption.text, script, caption.gridData))
            report.faults.push_back({TextFault::Kind::WrongScript, name, caption.text});
        if (caption.size.width() > caption.box.width() || caption.size.height() > caption.box.height())
            report.faults.push_back({TextFault::Kind::CutByItsBox, name, caption.text, caption.size, caption.box});
    }
}

// The text on one line: a line break reads as a backslash and an n.
std::string OneLine(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return line.toStdString();
}

// `above`: the place of the window's parent (empty for the root).
void CheckTree(CWnd& window, const std::string& above, TextScript script, TextReport& report)
{
    const std::string place = above.empty() ? ClassName(window) : above + "/" + ClassName(window);
    Check(window, place, script, report);
    for (CWnd* child = window.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->IsWindowVisible())
            CheckTree(*child, place, script, report);
    }
}

} // namespace

TextScript ScriptOfLanguage(int languageId)
{
    constexpr int kEnglish = 2;
    return languageId == kEnglish ? TextScript::Latin : TextScript::Chinese;
}

TextReport CheckTexts(CWnd& root, TextScript script)
{
    TextReport report;
    CheckTree(root, {}, script, report);
    return report;
}

TextReport CheckShownWindows(TextScript script)
{
    TextReport report;
    for (const HWND handle : CollectTopLevelWindows()) {
        CWnd* window = CWnd::FromHandle(handle);
        if (window != nullptr && window->IsWindowVisible())
            CheckTree(*window, {}, script, report);
    }
    return report;
}

std::string Describe(const std::vector<TextFault>& faults)
{
    std::ostringstream lines;
    for (const TextFault& fault : faults) {
        if (fault.kind == TextFault::Kind::WrongScript)
            lines << (HasHanCharacter(Characters(fault.text)) ? "Han characters in " : "English in ") << fault.window
                  << ": \"" << OneLine(fault.text) << "\"\n";
        else
            lines << "cut by its box in " << fault.window << ": \"" << OneLine(fault.text) << "\" "
                  << fault.size.width() << "x" << fault.size.height() << " in " << fault.box.width() << "x"
                  << fault.box.height() << "\n";
    }
    return lines.str();
}

std::string AuditLines(const TextReport& report)
{
    std::ostringstream lines;
    lines << Describe(report.faults) << kAuditEndLine << " " << report.texts.size() << " texts, "
          << report.faults.size() << " faults\n";
    for (const ShownText& shown : report.shown) {
        lines << kAuditShownLine << shown.place << ": " << OneLine(shown.text);
        if (!shown.font.isEmpty())
            lines << "\t" << shown.font.toStdString();
        lines << "\n";
    }
    return lines.str();
}

} // namespace pxr9::ui
