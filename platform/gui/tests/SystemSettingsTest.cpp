/*
 * Changes Qt's style hints and checks that GetDoubleClickTime and GetWheelScrollLines return the
 * new values, so neither may answer from a value it read earlier. The hints belong to the whole
 * application, so the fixture saves both when it is constructed and writes them back in TearDown.
 */
#include "platform/gui/SystemSettings.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <gtest/gtest.h>

namespace {

// Sets the desktop's double-click time and wheel lines for a test, then puts them back.
class DesktopSettingsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(m_doubleClickMs);
        QGuiApplication::styleHints()->setWheelScrollLines(m_wheelLines);
    }

private:
    int m_doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    int m_wheelLines = QGuiApplication::styleHints()->wheelScrollLines();
};

TEST_F(DesktopSettingsTest, FollowTheDesktopWhenItChanges)
{
    struct Case
    {
        int doubleClickMs;
        int wheelLines;
    };
    // Two rounds with different values: a result kept from the first, such as 321 ms, fails the
    // second, which expects 900.
    for (const Case& setting : {Case{321, 7}, Case{900, 1}}) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(setting.doubleClickMs);
        QGuiApplication::styleHints()->setWheelScrollLines(setting.wheelLines);
        EXPECT_EQ(GetDoubleClickTime(), static_cast<UINT>(setting.doubleClickMs));
        EXPECT_EQ(GetWheelScrollLines(), static_cast<UINT>(setting.wheelLines));
    }
}

} // namespace
