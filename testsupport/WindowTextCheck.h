#pragma once
// The text audit of the window layer as a test's check: a shown window's texts fit their boxes and
// are in the script of the interface's language (see ui/TextAudit.h).

#include "ui/TextAudit.h"

#include <gtest/gtest.h>

namespace pxr9::ui::testing {

using pxr9::ui::CheckTexts;
using pxr9::ui::Describe;
using pxr9::ui::TextFault;
using pxr9::ui::TextReport;
using pxr9::ui::TextScript;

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
