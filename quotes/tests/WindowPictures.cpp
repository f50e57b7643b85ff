/*
 * Gives the quote board's tests their pictures and the judgements they make on them. WritePictures
 * sets a theme and a language, has the caller build a window, grabs it at two scales, saves each
 * grab and passes it to the caller's check. The remaining functions measure pixels inside a
 * rectangle of such a grab: contrast, a lean to green or red, the commonest colour.
 * ReadsAsSelected builds on FillOf, and PickedRowReadsAsSelected clicks a real list before it
 * hands that list's picture on. Rectangles are in picture pixels, so callers scale window
 * coordinates first.
 */
#include "quotes/tests/WindowPictures.h"

#include "foundation/ColorManager.h"
#include "foundation/ReadableColour.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Wnd.h"
#include "testsupport/GridGesture.h"
#include "testsupport/SourceTree.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace pxr9::quotes::testing {

void CopyProgramResources(const std::filesystem::path& programFolder)
{
    // Files already in the program folder win: skip_existing leaves them as they are, so a test
    // can put its own configuration there before this call.
    const std::filesystem::path source = pxr9::testing::SourceDir();
    for (const char* part : {"Glossa", "company", "config", "img"}) {
        std::filesystem::copy(source / "resources" / part, programFolder / part,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    }
}

void UseLanguage(int language)
{
    // Three separate objects hold the current language, and they have to change together, or a
    // window could mix two languages.
    CLangPublic::GetInstance()->SetLanguage(language);
    CTextRes::GetInstance()->SetLangType(language);
    marketdata::SetDisplayLanguage(language);
}

QImage GrabAtScale(const CWnd& window, double ratio)
{
    return gui::GrabWindowAtScale(window, ratio);
}

// Two themes, two languages and two scales give eight pictures for each name. The ASSERT macros
// leave the function by a plain return, which is why it returns void and hands its results out
// through `check`.
void WritePictures(const std::string& name, const std::function<std::unique_ptr<CWnd>()>& make,
                   const std::function<void(const PictureSet&)>& check)
{
    const std::filesystem::path folder = pxr9::testing::PictureFolder("quotes");
    std::filesystem::create_directories(folder);
    struct Theme
    {
        int id;
        const char* name;
    };
    struct Language
    {
        int id;
        const char* name;
    };
    for (const Theme theme : {Theme{CColorManager::kDarkTheme, "dark"}, Theme{CColorManager::kLightTheme, "light"}}) {
        for (const Language language : {Language{0, "zh"}, Language{2, "en"}}) {
            pxr9::testing::UseProgramTheme(theme.id);
            UseLanguage(language.id);
            const std::unique_ptr<CWnd> window = make();
            ASSERT_NE(window, nullptr);
            // Both the platform's own message queue and Qt's events are run before the grab, so
            // that work the new window has put off is done when the picture is taken.
            gui::MessagePump::ProcessPending();
            QCoreApplication::processEvents();
            for (const int percent : {100, 200}) {
                PictureSet set{theme.name, language.name, percent, GrabAtScale(*window, percent / 100.0)};
                ASSERT_FALSE(set.picture.isNull());
                const std::string file =
                    name + "-" + theme.name + "-" + language.name + "-" + std::to_string(percent) + ".png";
                // Saved before the check runs, so the picture is there to look at even when the
                // check fails.
                set.picture.save(QString::fromStdString((folder / file).string()));
                check(set);
            }
        }
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

int StrongestContrast(const QImage& picture, const QRect& area)
{
    // Pixels outside the picture cannot be read, so the area is cut to it first; an area wholly
    // outside gives 0.
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty())
        return 0;
    const int background = qGray(picture.pixel(inside.topLeft()));
    int strongest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, std::abs(qGray(picture.pixel(x, y)) - background));
    }
    return strongest;
}

// Only the difference between green and red counts, so greys, black and white score 0 whatever
// their brightness. A pixel of red 40 and green 200 leans by 160 to green. An area outside the
// picture runs neither loop and gives None.
Ink RiseFallInk(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    int strongest = 0;
    Ink ink = Ink::None;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int lean = qGreen(pixel) - qRed(pixel);
            if (std::abs(lean) > strongest) {
                strongest = std::abs(lean);
                ink = lean > 0 ? Ink::Green : Ink::Red;
            }
        }
    }
    // A lean of 59 still counts as None, which keeps faintly tinted greys from being taken for a
    // rise or a fall.
    constexpr int kClearLean = 60;
    return strongest >= kClearLean ? ink : Ink::None;
}

QRgb FillOf(const QImage& picture, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        // Alpha is forced to opaque, so pixels that differ only in alpha are counted as one
        // colour.
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    }
    // On a tie the first entry of the map wins, the one with the lowest value. Without any pixel
    // the result is 0.
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0 : most->first;
}

::testing::AssertionResult ReadsAsSelected(const QImage& picture, const QRect& selectedCell, const QRect& otherCell,
                                           bool lightTheme)
{
    constexpr int kApart = 20;      // grey levels between the selected and the other row's fill
    constexpr int kLightFill = 128; // the least grey of a selection in the light theme
    // QRgb and COLORREF hold red and blue in opposite places, so the channels are taken out and
    // put together again.
    const auto colour = [](QRgb pixel) { return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel)); };
    const QRgb fill = FillOf(picture, selectedCell);
    const QRgb other = FillOf(picture, otherCell);
    // Greys of 60 and 79 differ by 19 and fail; 60 and 80 pass.
    if (std::abs(qGray(fill) - qGray(other)) < kApart)
        return ::testing::AssertionFailure() << "the selected fill " << std::hex << (fill & 0xFFFFFF)
                                             << " hardly differs from the row's " << (other & 0xFFFFFF);
    if (lightTheme && qGray(fill) < kLightFill)
        return ::testing::AssertionFailure()
               << "a dark selection " << std::hex << (fill & 0xFFFFFF) << " in the light theme";
    double strongest = 1;
    // The single pixel that stands out most from the fill stands for the text, since the blended
    // edges of glyphs would pull an average down.
    const QRect inside = selectedCell.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, foundation::ContrastRatio(colour(picture.pixel(x, y)), colour(fill)));
    }
    if (strongest < foundation::kTextContrast)
        return ::testing::AssertionFailure() << "the selected row's text reaches a contrast of " << strongest;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PickedRowReadsAsSelected(CGridCtrl& list, int row, bool lightTheme)
{
    // The row below serves as the unselected one, so the last row of a list cannot be judged: with
    // 5 rows, row 4 fails here.
    if (row + 1 >= list.GetRowCount())
        return ::testing::AssertionFailure() << "no row below row " << row;
    gui::MessagePump::ProcessPending(); // what the window posted to itself as it opened
    pxr9::testing::UseGridCell(list, row, 0, pxr9::testing::Gesture::Click);
    if (list.IsCellSelected(row, 0) == FALSE)
        return ::testing::AssertionFailure() << "the click did not select row " << row;
    const QImage picture = gui::GrabWindow(list);
    const qreal ratio = picture.devicePixelRatio();
    // The whole row inside its grid lines.
    const auto area = [&](int at) {
        // Cell rectangles are in window units and the picture in device pixels. Two units come off
        // each side before scaling: at a ratio of 2, a row from 0 to 300, with top 40 and height
        // 20, gives x 4, y 84, width 592 and height 32.
        CRect first;
        CRect last;
        list.GetCellRect(at, 0, &first);
        list.GetCellRect(at, list.GetColumnCount() - 1, &last);
        return QRect(static_cast<int>((first.left + 2) * ratio), static_cast<int>((first.top + 2) * ratio),
                     static_cast<int>((last.right - first.left - 4) * ratio),
                     static_cast<int>((first.Height() - 4) * ratio));
    };
    return ReadsAsSelected(picture, area(row), area(row + 1), lightTheme);
}

} // namespace pxr9::quotes::testing
