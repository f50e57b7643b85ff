#pragma once
// An audit of the texts shown windows offer their reader. It walks the visible windows under a
// window and reports every caption wider or taller than the box it is drawn in (laid out in the
// font and format it is drawn with) and every caption or grid cell in another language than the
// interface's: Han characters in English, an English word or phrase in Chinese (TextLanguage.h; a
// grid's data cells, which name products and accounts, are not held to the second). Captions are those of
// the windows that paint their own (pxr9::gui::IPaintedCaption), the texts a window paints itself
// (pxr9::gui::IPaintedTexts) and those of the standard controls (labels, buttons, check boxes, group boxes, tab
// headers); a grid's cells are checked for their script. UI thread only.

#include "platform/core/Geometry.h"

#include <string>
#include <vector>

class CWnd;

namespace pxr9::ui {

enum class TextScript
{
    Latin,   // English: no Han characters
    Chinese, // simplified or traditional Chinese: no English words (codes and numbers pass)
};

// The script the interface language's texts are written in (the language library's number).
[[nodiscard]] TextScript ScriptOfLanguage(int languageId);

struct TextFault
{
    enum class Kind
    {
        CutByItsBox, // wider or taller than the box it is drawn in
        WrongScript,
    };
    Kind kind;
    std::string window; // the class of the window that shows the text
    std::string text;   // UTF-8
    CSize size{};       // the text's, as laid out
    CSize box{};
};

// A visible text and where it shows: the classes of the windows from its top-level window down to
// the one that draws it, joined by '/' ("CMainFrame/CMainView/CContentPane/CFenbiView/...").
struct ShownText
{
    std::string place;
    std::string text; // UTF-8
    // The font a window that paints the text names ("face <name>, height <h>, weight <w>" as its
    // LOGFONT gives them); empty for the standard controls' texts and the grids' cells.
    std::string font{};
};

struct TextReport
{
    // The visible texts looked at, UTF-8 (none: the window shows no text this audit can see).
    std::vector<std::string> texts;
    std::vector<TextFault> faults;
    // The same texts with their places, in the same order.
    std::vector<ShownText> shown;
};

// The visible texts under `root` (root included) and their faults.
[[nodiscard]] TextReport CheckTexts(CWnd& root, TextScript script);

// The visible texts of every shown top-level window (the frame, its dialogs and pop-ups) and their
// faults.
[[nodiscard]] TextReport CheckShownWindows(TextScript script);

// One line per fault.
[[nodiscard]] std::string Describe(const std::vector<TextFault>& faults);

// The report as the program writes it when asked: one line per fault, then the end line
// (kAuditEndLine, the counts of texts and faults), then one line per shown text
// (kAuditShownLine, its place, ": " and the text on one line, a line break in it read as a backslash
// and an n), followed by a tab and its font where the report names one.
inline constexpr const char* kAuditEndLine = "end of the text audit:";
inline constexpr const char* kAuditShownLine = "shown in ";
[[nodiscard]] std::string AuditLines(const TextReport& report);

} // namespace pxr9::ui
