#pragma once
// Pictures of the quote board's windows for a reader to look at: each window in both themes,
// Chinese and English, at 100 % and 200 %, written below the test program's folder
// (screenshots/quotes/<name>-<theme>-<language>-<scale>.png). The windows are made afresh for
// each theme and language, as the terminal does after a switch.

#include "platform/core/CString.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class CGridCtrl;
class CWnd;

namespace pxr9::quotes::testing {

// The program folder with the language tables, configuration and pictures of the source tree.
void CopyProgramResources(const std::filesystem::path& programFolder);

// Makes the terminal's language current: 0 simplified Chinese, 2 English.
void UseLanguage(int language);

// The window painted with every pixel scaled by the ratio (200 % = 2.0).
[[nodiscard]] QImage GrabAtScale(const CWnd& window, double ratio);

struct PictureSet
{
    std::string theme;
    std::string language;
    int percent = 100;
    QImage picture;
};

// For each theme and language: makes the window with `make`, grabs it at 100 % and 200 %, saves
// the pictures and hands each to `check` (what a reader needs of it).
void WritePictures(const std::string& name, const std::function<std::unique_ptr<CWnd>()>& make,
                   const std::function<void(const PictureSet&)>& check);

// The largest difference of grey between any pixel of the rectangle and the pixel at its
// top-left corner (text on a background stands out by this much).
[[nodiscard]] int StrongestContrast(const QImage& picture, const QRect& area);

enum class Ink
{
    None,
    Green,
    Red,
};

// Whether the most strongly coloured pixel of the rectangle (text or fill) leans to green or to red;
// None when no pixel leans clearly to either.
[[nodiscard]] Ink RiseFallInk(const QImage& picture, const QRect& area);

// The colour most pixels of the area have: the fill of a cell under its text.
[[nodiscard]] QRgb FillOf(const QImage& picture, const QRect& area);

// Whether the selected row of a list reads as selected next to an unselected row, judged on a cell
// of each: its fill stands clearly apart from the other row's, the light theme keeps it light (no
// dark band across a light list) and its text keeps a reader's contrast on it.
[[nodiscard]] ::testing::AssertionResult ReadsAsSelected(const QImage& picture, const QRect& selectedCell,
                                                         const QRect& otherCell, bool lightTheme);

// Picks the row as the trader does (a click on its first cell) and judges the list's picture with
// ReadsAsSelected against the row below it.
[[nodiscard]] ::testing::AssertionResult PickedRowReadsAsSelected(CGridCtrl& list, int row, bool lightTheme);

} // namespace pxr9::quotes::testing
