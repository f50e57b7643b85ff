// The audit of the shown windows' texts: it looks into every shown top-level window and no hidden
// one, and writes one line per fault and an end line.

#include "ui/TextAudit.h"

#include "platform/gui/ClientDC.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedCaptionDraw.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/Static.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pxr9::ui {
namespace {

// A top-level window with one label of the caption, 30 px wide.
class NarrowLabelWindow
{
public:
    // `left` keeps the windows apart: each is 200 px wide and the test places them 220 px from one
    // another.
    explicit NarrowLabelWindow(const CString& caption, int left)
    {
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(m_frame.Create(CRect(left, 0, left + 200, 80)));
        EXPECT_TRUE(m_label.Create(caption, WS_CHILD | WS_VISIBLE, CRect(10, 10, 40, 40), &m_frame));
    }
    CWnd& Frame() { return m_frame; }

private:
    // The label is declared after the frame and so is destroyed before its parent.
    testing::TopLevelFrame m_frame;
    CStatic m_label;
};

// The faults whose text is the one given.
std::vector<TextFault> FaultsOf(const TextReport& report, const std::string& text)
{
    // Faults keep the report's order, which lets the tests name the kind expected at each index.
    std::vector<TextFault> found;
    for (const TextFault& fault : report.faults) {
        if (fault.text == text)
            found.push_back(fault);
    }
    return found;
}

TEST(TextAudit, LooksIntoEveryShownTopLevelWindowAndNoHiddenOne)
{
    NarrowLabelWindow first(L"First shown caption", 0);
    NarrowLabelWindow second(L"Second \u4E70\u5165 caption", 220); // "buy"
    NarrowLabelWindow hidden(L"Hidden caption", 440);
    // Hidden only after it was created like the others, so visibility is all that sets it apart.
    hidden.Frame().ShowWindow(SW_HIDE);
    testing::Pump();

    // The Latin audit: the first caption is only cut, while the second also contains Han
    // characters and gets a second fault.
    const TextReport english = CheckShownWindows(TextScript::Latin);
    const std::vector<TextFault> firstFaults = FaultsOf(english, "First shown caption");
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(firstFaults.size(), 1u) << Describe(english.faults);
    EXPECT_EQ(firstFaults[0].kind, TextFault::Kind::CutByItsBox);
    EXPECT_EQ(firstFaults[0].window, "CStatic") << "the window's class as the source names it";
    std::vector<TextFault> secondFaults = FaultsOf(english, "Second \u4E70\u5165 caption");
    ASSERT_EQ(secondFaults.size(), 2u) << Describe(english.faults);
    // For one text the script fault comes before the cut.
    EXPECT_EQ(secondFaults[0].kind, TextFault::Kind::WrongScript);
    EXPECT_EQ(secondFaults[1].kind, TextFault::Kind::CutByItsBox);
    EXPECT_TRUE(FaultsOf(english, "Hidden caption").empty()) << "a hidden window is not looked into";

    // Each shown text is named with the classes of the windows from its top-level window down.
    const auto placeOf = [&english](const std::string& text) {
        const auto found = std::find_if(english.shown.begin(), english.shown.end(),
                                        [&text](const ShownText& shown) { return shown.text == text; });
        // A text that was not found gives a readable placeholder instead of dereferencing the end
        // iterator.
        return found == english.shown.end() ? std::string("not shown") : found->place;
    };
    EXPECT_NE(placeOf("First shown caption"), "not shown");
    EXPECT_TRUE(placeOf("First shown caption").ends_with("/CStatic")) << placeOf("First shown caption");
    // The first and the last slash are the same one, so the place has exactly two parts. A place
    // with no slash would pass this too, but the check above already asks for one.
    EXPECT_EQ(placeOf("First shown caption").find('/'), placeOf("First shown caption").rfind('/'))
        << "the frame, then its label: " << placeOf("First shown caption");
    EXPECT_EQ(placeOf("Hidden caption"), "not shown");
    // Both lists have an entry for each shown text, so their lengths must agree.
    EXPECT_EQ(english.shown.size(), english.texts.size());

    // The same windows again, now as a Chinese interface. The mixed caption keeps only its cut,
    // although it has Latin letters too: its Han characters are enough.
    const TextReport chinese = CheckShownWindows(TextScript::Chinese);
    secondFaults = FaultsOf(chinese, "Second \u4E70\u5165 caption");
    ASSERT_EQ(secondFaults.size(), 1u) << "Han characters belong to a Chinese interface";
    EXPECT_EQ(secondFaults[0].kind, TextFault::Kind::CutByItsBox);
    // An English caption is in the wrong language for a Chinese interface.
    const std::vector<TextFault> englishInChinese = FaultsOf(chinese, "First shown caption");
    // Purely English, so the wrong script is added to the cut it had before.
    ASSERT_EQ(englishInChinese.size(), 2u) << Describe(chinese.faults);
    EXPECT_EQ(englishInChinese[0].kind, TextFault::Kind::WrongScript);
    EXPECT_EQ(Describe({englishInChinese[0]}), "English in CStatic: \"First shown caption\"\n");
}

// A top-level window that paints each text one line high in a box `boxHeight` px high.
class PaintedLinesWindow final : public testing::TopLevelFrame, public gui::IPaintedTexts
{
public:
    // The window has no child controls: the audit learns of its texts, boxes and fonts through
    // GetPaintedTexts.
    PaintedLinesWindow(std::vector<CString> texts, int boxHeight) : m_texts(std::move(texts)), m_boxHeight(boxHeight)
    {
        // The size is in tenths of a point, so 120 is 12 pt. The font is made before the window,
        // so it is ready whenever the texts are asked for.
        m_font.CreatePointFont(120, L"Arial");
        EXPECT_TRUE(Create(CRect(0, 300, 400, 300 + 40 * static_cast<int>(m_texts.size()))));
    }
    [[nodiscard]] std::vector<gui::PaintedCaption> GetPaintedTexts() const override
    {
        std::vector<gui::PaintedCaption> captions;
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            // Rows are 40 px apart: the boxes start at 10, 50 and 90. Each is 290 px wide, ample
            // for these short texts, so only the height can cut them.
            const int top = 10 + 40 * static_cast<int>(i);
            captions.push_back({m_texts[i], gui::NamedFont(m_font), CRect(10, top, 300, top + m_boxHeight),
                                DT_CENTER | DT_VCENTER | DT_SINGLELINE});
        }
        return captions;
    }
    [[nodiscard]] int LineHeight()
    {
        // Measures the same font the captions are reported with, so box heights derived from it
        // hold whatever face the system supplies.
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(&m_font);
        TEXTMETRIC metrics{};
        dc.GetTextMetrics(&metrics);
        // The old font goes back before the DC is released, so the DC does not keep hold of a font
        // it does not own.
        dc.SelectObject(previous);
        return metrics.tmHeight;
    }

private:
    std::vector<CString> m_texts;
    int m_boxHeight;
    CFont m_font;
};

TEST(TextAudit, OneLineIsCutWhereItsInkLeavesABoxLowerThanItsLine)
{
    // Digits stand on the baseline and reach the digit height: a box 3 px lower than the line
    // holds them whole; a descender or a Han character needs the line's room below or above.
    int line = 0;
    {
        // The probe lives only inside this block. It is gone before the first audit, so its text
        // cannot turn up in a report.
        PaintedLinesWindow probe({L"0"}, 100);
        line = probe.LineHeight();
    }
    // A font that failed to load could give a tiny height, and the boxes derived from it would
    // then prove nothing.
    ASSERT_GT(line, 10);
    PaintedLinesWindow low({L"0.10", L"Buy gyp", L"\u4E70\u5165"}, line - 3);
    testing::Pump();
    const TextReport report = CheckShownWindows(TextScript::Chinese);
    // No fault of either kind: digits have no script of their own, so they suit a Chinese
    // interface as well.
    EXPECT_TRUE(FaultsOf(report, "0.10").empty()) << Describe(report.faults);
    const std::vector<TextFault> latin = FaultsOf(report, "Buy gyp"); // English in Chinese, too
    // Only the cuts are counted, since this English text also gets a script fault in a Chinese
    // interface.
    EXPECT_EQ(std::count_if(latin.begin(), latin.end(),
                            [](const TextFault& fault) { return fault.kind == TextFault::Kind::CutByItsBox; }),
              1)
        << Describe(report.faults);
    // Han characters belong in a Chinese interface, so the single fault left is the cut.
    EXPECT_EQ(FaultsOf(report, "\u4E70\u5165").size(), 1u) << Describe(report.faults);

    // The `low` window is still shown and holds the same text, but it was found without fault
    // above, so the one fault counted below comes from this window.
    PaintedLinesWindow halfHigh({L"0.10"}, line / 2);
    testing::Pump();
    EXPECT_EQ(FaultsOf(CheckShownWindows(TextScript::Chinese), "0.10").size(), 1u) << "digits in half their height";
}

// Builds the report by hand, without any windows, so only the wording and the order of the lines
// are tested.
TEST(TextAudit, WritesOneLinePerFaultThenTheEndLineThenEveryShownTextWithItsPlace)
{
    TextReport report;
    report.texts = {"Buy", "Prev close", "\u6301\n\u4ED3"};
    report.faults = {{TextFault::Kind::CutByItsBox, "CStatic", "Prev close", CSize(62, 15), CSize(40, 20)},
                     {TextFault::Kind::WrongScript, "CPngButtonEx", "\u6301\n\u4ED3"}};
    // Only this entry names its font, which follows the text after a tab; the other two lines have
    // neither tab nor font.
    report.shown = {{"CDialog/CButton", "Buy", "face Noto Sans, height -12, weight 400"},
                    {"CDialog/CStatic", "Prev close"},
                    {"CDialog/CPngButtonEx", "\u6301\n\u4ED3"}};
    // A line break inside a text is written as a backslash and an n, so every entry stays on one
    // line and the output can be read line by line.
    EXPECT_EQ(AuditLines(report), "cut by its box in CStatic: \"Prev close\" 62x15 in 40x20\n"
                                  "Han characters in CPngButtonEx: \"\u6301\\n\u4ED3\"\n"
                                  "end of the text audit: 3 texts, 2 faults\n"
                                  "shown in CDialog/CButton: Buy\tface Noto Sans, height -12, weight 400\n"
                                  "shown in CDialog/CStatic: Prev close\n"
                                  "shown in CDialog/CPngButtonEx: \u6301\\n\u4ED3\n");
    // The end line is written even with nothing to report, so a finished audit can be told from
    // one that broke off.
    EXPECT_EQ(AuditLines(TextReport{}), "end of the text audit: 0 texts, 0 faults\n");
}

TEST(TextAudit, TheEnglishInterfaceAloneIsWrittenInLatinScript)
{
    // Languages 0, 1 and 3 all map to Chinese and only 2 to Latin, so neither a plain zero test
    // nor a threshold would pass.
    const std::pair<int, TextScript> kCases[] = {
        {0, TextScript::Chinese}, {1, TextScript::Chinese}, {2, TextScript::Latin}, {3, TextScript::Chinese}};
    for (const auto& [language, script] : kCases)
        EXPECT_EQ(ScriptOfLanguage(language), script) << "language " << language;
}

} // namespace
} // namespace pxr9::ui
