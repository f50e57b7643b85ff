#pragma once
// What the order-entry window tests share: a trading sandbox (program folder, manual clock, fresh
// stores) that holds the shipped language tables and pictures, the trade skin loaded, the trade
// sounds recorded instead of played, and helpers to advance the clock and to save and measure
// window pictures.

#include "orders/TradeDialogDrawing.h"
#include "orders/tests/TradeSoundRecorder.h"

#include "testsupport/TradingTestSupport.h"

#include "platform/gui/Wnd.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pxr9::orders::testing {

class OrderEntrySandbox : public ::testing::Test
{
protected:
    OrderEntrySandbox();
    ~OrderEntrySandbox() override;

    // Advances the manual clock in steps, delivering due timers and posted messages at each.
    void Advance(std::int64_t ms, std::int64_t stepMs = 100);

    trading::testing::TradingSandbox sandbox;
    TradeSoundRecorder recorder;
    std::vector<CString>& sounds = recorder.sounds; // the sound files played, in order
};

// Switches the colour table's theme and the language (0 simplified Chinese, 2 English).
void UseLook(int theme, int language);

// Copies the shipped language tables and pictures into the sandbox's program folder and reads
// the tables from there.
void UseShippedResources(const trading::testing::TradingSandbox& sandbox);

// Saves the window's picture under screenshots/orders/<name>[@2x].png (beside the test program)
// and answers it.
QImage SavePicture(const CWnd& window, const std::string& name);
// The number of pixels in the rectangle whose lightness differs from the picture's pixel at
// `backgroundAt` by more than `difference`.
[[nodiscard]] int ContrastingPixels(const QImage& picture, const QRect& area, QPoint backgroundAt,
                                    int difference = 100);

// What keeps each text from being read in the window's picture, one line a fault: a text wider
// than its box (cut short), or a box where fewer than a few pixels of glyph stand out by at least
// `difference` in lightness from the box's background (its most common lightness). Empty texts
// are skipped.
[[nodiscard]] std::vector<std::string> UnreadableTexts(const QImage& picture, const std::vector<ShownText>& texts,
                                                       int difference = 60);

} // namespace pxr9::orders::testing
