/*
 * Checks how a SuperTooltipInfo becomes tooltip markup and how that markup becomes HTML for a Qt
 * label. The fixture supplies a real window as the tool, and tests fill in info, call BuildHtml
 * and search the result for fragments. Where the display matters, the markup goes on through
 * SuperTooltipDisplayHtml, and the last test renders it and counts pixels.
 */
#include "ui/XSuperTooltip.h"

#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPalette>

namespace {

using pxr9::ui::testing::TopLevelFrame;

class XSuperTooltipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // window that was not created.
        ASSERT_TRUE(button.Create(CRect(0, 0, 40, 20)));
        info.toolWindow = &button;
        info.toolId = 3;
    }

    TopLevelFrame button;
    SuperTooltipInfo info;
    CXSuperTooltip tip;
};

TEST_F(XSuperTooltipTest, BodyPictureWidensTheTip)
{
    tip.m_strBodyBitmap = L"qr";
    info.body = L"Scan me";
    info.bodyPicture = TRUE;
    const CString html = tip.BuildHtml(info);
    EXPECT_EQ(tip.GetStyle().width, 312);
    // The bitmap name is set without an extension; "qr" has to come out as qr.bmp.
    EXPECT_NE(html.Find(L"<bmp file=qr.bmp>"), -1);
    EXPECT_NE(html.Find(L"Scan me"), -1);
    EXPECT_EQ(tip.GetToolHtml(&button), html);
}

TEST_F(XSuperTooltipTest, HeaderSeparatorIsTheStartColourDarkened)
{
    info.header = L"Title";
    info.body = L"line one\n  line two  ";
    info.separatorAfterHeader = TRUE;
    info.backgroundStart = RGB(255, 255, 255);
    info.textRed = 0x12;
    const CString html = tip.BuildHtml(info);
    // Only red is set, so green and blue stay 00; the whole tag is exactly 20 characters long.
    EXPECT_EQ(html.Left(20), CString(L"<font color=#120000>"));
    EXPECT_NE(html.Find(L"<b>Title</b><br><hr color=#C3C3C3>"), -1);
    // The body is kept: the first line in bold after a separated header, the next indented.
    EXPECT_NE(html.Find(L"<b>line one</b>"), -1);
    // The blanks around the second line are dropped and the indent tag stands in for them; the
    // display turns that tag into a 12px left margin.
    EXPECT_NE(html.Find(L"<indent>\r\nline two</indent>"), -1);
    const CString display = SuperTooltipDisplayHtml(html);
    EXPECT_EQ(display.Find(L"<br><hr>"), -1) << "no blank line before a rule";
    EXPECT_NE(display.Find(L"<div style=\"margin-left:12px\">line two</div>"), -1);
}

// Regression: the display dropped the closing breaks the kit honours, running two lines together.
TEST_F(XSuperTooltipTest, AClosingBreakBreaksTheLineOnTheDisplay)
{
    const CString display = SuperTooltipDisplayHtml(L"first</br></br>second");
    EXPECT_NE(display.Find(L"first<br><br>second"), -1) << display.ToUtf8();
    EXPECT_EQ(display.Find(L"</br>"), -1);
}

TEST_F(XSuperTooltipTest, NothingToShowGivesNoHtml)
{
    EXPECT_EQ(tip.BuildHtml(info), CString()) << "empty body";
    // The cases share one info, so the body is filled in before the window is taken away; each
    // empty result then has a single cause.
    info.body = L"text";
    info.toolWindow = nullptr;
    EXPECT_EQ(tip.BuildHtml(info), CString()) << "no window";
    // In plain mode the header is the text: the body is still "text" here, yet an empty header
    // gives nothing, and the final result holds the header alone with its \r turned into a blank.
    tip.m_nMode = CXSuperTooltip::kPlainMode;
    info.toolWindow = &button;
    info.header = CString();
    EXPECT_EQ(tip.BuildHtml(info), CString()) << "plain tip without a header";
    info.header = L"Plain\rtip";
    EXPECT_EQ(tip.BuildHtml(info), CString(L"Plain tip"));
    EXPECT_TRUE(tip.GetStyle().plainText);
}

TEST_F(XSuperTooltipTest, FooterWithIconBuildsATable)
{
    info.body = L"b";
    info.footer = L"More";
    info.footerIconId = 520;
    info.separatorBeforeFooter = TRUE;
    info.backgroundEnd = RGB(212, 212, 224);
    const CString html = tip.BuildHtml(info);
    // The rule before the footer is derived from backgroundEnd: 212, 212, 224 become 162, 162,
    // 171. That is a scaling by about 195/255, as with white's 255 to 195 above, not a fixed
    // subtraction of 60.
    EXPECT_NE(html.Find(L"<hr color=#A2A2AB>"), -1);
    EXPECT_NE(html.Find(L"<ilst idres=520 mask cx=16 cy=16 width=100% height=100%>"), -1);
    EXPECT_NE(html.Find(L"More</b></td>"), -1);
    const CString display = SuperTooltipDisplayHtml(html);
    EXPECT_NE(display.Find(L"img/png/520.png"), -1);
    EXPECT_EQ(display.Find(L"<ilst"), -1);
}

TEST_F(XSuperTooltipTest, TheTipReadsOnADarkThemesTipColours)
{
    info.header = L"Close all";
    info.body = L"At market";
    info.footer = L"F8";
    QLabel label;
    QPalette dark = label.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    label.setPalette(dark);
    label.setAutoFillBackground(true);
    label.setTextFormat(Qt::RichText);
    label.setText(QString::fromStdWString(SuperTooltipDisplayHtml(tip.BuildHtml(info)).Str()));
    label.adjustSize();
    const QImage picture = label.grab().toImage();
    // Light card, dark text: most pixels are near white, and some are near black; none of the
    // theme's light text is drawn.
    int light = 0;
    int darkText = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The dark theme's own colours cannot pass for the card: its text at 235 misses the
            // limit of 240, and its background at 30 counts as dark.
            const int grey = qGray(picture.pixel(x, y));
            light += grey > 240 ? 1 : 0;
            darkText += grey < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(light, picture.width() * picture.height() / 2);
    EXPECT_GT(darkText, 20);
}

} // namespace
