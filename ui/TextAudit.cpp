#include "ui/TextAudit.h"

#include "platform/core/Utf16Field.h"
#include "platform/gui/DC.h"
#include "platform/gui/DialogWindows.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/PaintedCaptionInk.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/StandardCaptions.h"
#include "platform/gui/Wnd.h"
#include "ui/GridCtrl.h"
#include "ui/TextLanguage.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <string_view>
#include <utility>

namespace pxr9::ui {
namespace {

std::u32string Characters(const CString& text)
{
    return {text.GetString(), text.GetString() + text.GetLength()};
}

// A text in another language than the interface's (see TextLanguage.h). A grid's data cells name
// products and accounts as the broker and the trader's name mode give them: English names pass in
// a Chinese interface there.
bool InOtherLanguage(const CString& text, TextScript script, bool gridData)
{
    const std::u32string characters = Characters(text);
    if (script == TextScript::Latin)
        return HasHanCharacter(characters);
    return !gridData && IsEnglishText(characters);
}

bool IsBlank(const CString& text)
{
    const std::wstring_view characters(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    return std::all_of(characters.begin(), characters.end(), [](wchar_t c) { return std::iswspace(c) != 0; });
}

// A text, its size as drawn and the size of the box it is drawn in (empty: a box not measured).
struct Caption
{
    CString text;
    CSize size{};
    CSize box{};
    std::string font{};    // as ShownText::font names it
    bool gridData = false; // a cell below a grid's fixed rows
};

std::string FontOf(CFont* font)
{
    LOGFONT logFont{};
    if (font == nullptr || font->GetLogFont(&logFont) == 0)
        return {};
    std::ostringstream named;
    named << "face " << CString(pxr9::core::GetFaceName(logFont)).ToUtf8() << ", height " << logFont.lfHeight
          << ", weight " << logFont.lfWeight;
    return named.str();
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
        const CRect ink = pxr9::gui::InkOfPaintedCaption(caption);
        if (ink.IsRectEmpty() || (ink.top >= caption.box.top && ink.bottom <= caption.box.bottom))
            height = caption.box.Height();
    }
    return {caption.text, CSize(width, height), CSize(caption.box.Width(), caption.box.Height()), FontOf(caption.font)};
}

// A grid's cells, for their script only: a cell may end its text with an ellipsis by design.
std::vector<Caption> CellsOf(const CGridCtrl& grid)
{
    std::vector<Caption> cells;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            cells.push_back({grid.GetItemText(row, column), {}, {}, {}, row >= grid.GetFixedRowCount()});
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
    for (const pxr9::gui::ControlCaption& caption : pxr9::gui::StandardControlCaptions(window))
        captions.push_back({caption.text, caption.size, caption.box});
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
        if (IsBlank(caption.text))
            continue;
        const std::string text = caption.text.ToUtf8();
        report.texts.push_back(text);
        report.shown.push_back({place, text, caption.font});
        if (InOtherLanguage(caption.text, script, caption.gridData))
            report.faults.push_back({TextFault::Kind::WrongScript, name, text});
        if (caption.size.cx > caption.box.cx || caption.size.cy > caption.box.cy)
            report.faults.push_back({TextFault::Kind::CutByItsBox, name, text, caption.size, caption.box});
    }
}

// The text on one line: a line break reads as a backslash and an n.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (const char c : text) {
        if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    return line;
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
            lines << (HasHanCharacter(Characters(CString(fault.text))) ? "Han characters in " : "English in ")
                  << fault.window << ": \"" << OneLine(fault.text) << "\"\n";
        else
            lines << "cut by its box in " << fault.window << ": \"" << OneLine(fault.text) << "\" " << fault.size.cx
                  << "x" << fault.size.cy << " in " << fault.box.cx << "x" << fault.box.cy << "\n";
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
        if (!shown.font.empty())
            lines << "\t" << shown.font;
        lines << "\n";
    }
    return lines.str();
}

} // namespace pxr9::ui
