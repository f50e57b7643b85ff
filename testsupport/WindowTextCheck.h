#pragma once
// A check of the texts a shown window offers its reader. It walks the visible windows under a
// window and reports every caption wider or taller than the box it is drawn in (laid out in the
// font and format it is drawn with) and, in an interface whose texts are English, every caption or grid cell that holds
// Han characters. Captions are those of the windows that paint their own
// (pxr9::gui::IPaintedCaption), the texts a window paints itself (pxr9::gui::IPaintedTexts) and those
// of the standard controls (labels, buttons, check boxes, group
// boxes, tab headers); a grid's cells are checked for their script.

#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class CWnd;

namespace pxr9::ui::testing {

enum class TextScript
{
    Latin,   // English: no Han characters
    Chinese, // simplified or traditional Chinese: any script
};

struct TextFault
{
    enum class Kind
    {
        CutByItsBox, // wider or taller than the box it is drawn in
        WrongScript,
    };
    Kind kind;
    std::string window; // the class of the window that shows the text
    QString text;
    QSize size{}; // the text's, as laid out
    QSize box{};
};

struct TextReport
{
    // The visible texts looked at (none: the window shows no text this check can see).
    std::vector<QString> texts;
    std::vector<TextFault> faults;
};

// The visible texts under `root` (root included) and their faults.
[[nodiscard]] TextReport CheckTexts(CWnd& root, TextScript script);

// One line per fault, for a test's failure message.
[[nodiscard]] std::string Describe(const std::vector<TextFault>& faults);

// Success when the window under `root` shows text and none of it is cut or in the wrong script;
// otherwise a failure that names the faults.
[[nodiscard]] ::testing::AssertionResult TextsReadWell(CWnd& root, TextScript script);

// The interface languages a window's texts are checked in, with the script each is written in.
struct CheckedLanguage
{
    int id; // the language library's number
    TextScript script;
    const char* name;
};
inline constexpr CheckedLanguage kCheckedLanguages[] = {{0, TextScript::Chinese, "Chinese"},
                                                        {2, TextScript::Latin, "English"}};

} // namespace pxr9::ui::testing
