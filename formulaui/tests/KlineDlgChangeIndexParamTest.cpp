// The indicator parameter dialog over the K-line store's formulas: it shows a row per parameter
// with the chart period's values, stores what OK accepts in the chart's period slot (or in all
// of them, or as the defaults on another chart), refuses values outside the bounds or that are no
// number with a clear message, and leaves the formula as it was on cancel.

#include "FormulaDialogFixture.h"

#include "formulaui/KlineDlgChangeIndexParam.h"
#include "formula/PeriodSlots.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/AnsweredMessages.h"

#include <functional>

namespace pxr9::formulaui::testing {
namespace {

constexpr int kDay = 5;
constexpr int kWeek = 6;
constexpr int kNoSlotType = 99;
constexpr int kIntradayMode = 1;

// Puts a MACD formula with three bounded parameters into the K-line store before each test. The
// tests open the dialog on it by name through Run, act on it in steps, and read the outcome back
// from the store with Macd().
class IndicatorParamDialogTest : public FormulaDialogTest
{
protected:
    IndicatorParamDialogTest()
    {
        // N in [1, 100] (default 12), M in [2, 50] (default 26), P in [1, 9] (default 9).
        auto formula = marketdata::testing::MakeFormula(L"MACD", L"DIF:EMA(CLOSE,N)-EMA(CLOSE,M);",
                                                        {{L"n", 12}, {L"m", 26}, {L"p", 9}});
        // The minimums of N and P are left as MakeFormula gives them. The rows are rebuilt once
        // the bounds are complete, so each test starts with the defaults in all periods.
        formula->m_fixed.maximum[0] = 100;
        formula->m_fixed.minimum[1] = 2;
        formula->m_fixed.maximum[1] = 50;
        formula->m_fixed.maximum[2] = 9;
        formula->ResetPeriodParams();
        // The store owns the formula from here on, so the tests reach it by name and keep no
        // pointer of their own.
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    }

    // Looks the formula up on each call instead of caching it, because a test may replace the
    // stored definition. A reference taken earlier must not be used after such a replacement. MACD
    // has to be in the store when this is called.
    static CFormularContent& Macd() { return *CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MACD"); }

    using Step = std::function<void(CKlineDlgChangeIndexParam&)>;

    // Runs the dialog for the formula on a chart; each step acts on it in a turn of its own loop
    // (what a step posts is handled before the next step). Answers the dialog's result.
    static INT_PTR Run(const CString& name, int chartMode, int klineType, const std::vector<Step>& steps)
    {
        CKlineDlgChangeIndexParam dialog;
        // The name and the chart are set before the dialog opens, since the title and the rows are
        // already filled when the first step runs.
        dialog.m_strFormulaName = name;
        dialog.SetChart(chartMode, klineType);
        return RunModal(dialog, steps);
    }

    // What a click on one of the dialog's skinned buttons posts.
    static void Press(CKlineDlgChangeIndexParam& dialog, UINT message, UINT id) { dialog.PostMessage(message, id, 0); }
    // The message is posted, so the dialog handles it after the current step has returned. A check
    // of what the press did therefore belongs in the next step or after Run, not on the following
    // line.
    static void PressOk(CKlineDlgChangeIndexParam& dialog) { Press(dialog, WM_FORMULA_OK, IDOK); }
    static void PressCancel(CKlineDlgChangeIndexParam& dialog) { Press(dialog, WM_FORMULA_CANCEL, IDCANCEL); }
    static void PressRestore(CKlineDlgChangeIndexParam& dialog)
    {
        Press(dialog, CKlineDlgChangeIndexParam::WM_PARAM_RESTORE, CKlineDlgChangeIndexParam::kRestoreId);
    }

    static CString Shown(CWnd& window)
    {
        CString text;
        window.GetWindowText(text);
        return text;
    }
};

TEST_F(IndicatorParamDialogTest, ShowsARowPerParameterWithTheChartPeriodsValues)
{
    // Differs from the default 12, so the first box shows whether the dialog read the day slot or
    // the default.
    Macd().m_periodParams[0].values[formula::PeriodSlotOf(kDay)] = 10.5f;
    // The expectations sit inside a step, and a dialog that ended before running it would pass
    // them all unseen. The flag rules that out.
    bool seen = false;
    const INT_PTR result = Run(L"MACD", 0, kDay, {[&](CKlineDlgChangeIndexParam& dialog) {
                                   seen = true;
                                   const CString names[] = {L"n", L"m", L"p"};
                                   const CString values[] = {L"10.5", L"26", L"9"};
                                   for (int row = 0; row < 3; ++row) {
                                       EXPECT_TRUE(dialog.Label(row).IsWindowVisible()) << row;
                                       EXPECT_EQ(Shown(dialog.Label(row)), names[row]);
                                       EXPECT_EQ(Shown(dialog.ValueEdit(row)), values[row]);
                                       EXPECT_TRUE(dialog.Spin(row).IsWindowVisible()) << row;
                                   }
                                   // MACD has three parameters, so the fourth row, index 3, stays
                                   // hidden.
                                   EXPECT_FALSE(dialog.ValueEdit(3).IsWindowVisible());
                                   EXPECT_TRUE(dialog.AllPeriodsBox().IsWindowVisible());
                                   EXPECT_EQ(Shown(dialog.AllPeriodsBox()), Text(26340));
                                   // The title is the formula's name, a fixed text and the
                                   // period's title in brackets. Text 15636 is the one
                                   // PeriodTitleText gives for the day.
                                   EXPECT_EQ(Shown(dialog), CString(L"MACD") + Text(18792) + L"(" + Text(15636) + L")");
                                   // The first box has the focus; entering a box selects its whole text.
                                   EXPECT_EQ(CWnd::GetFocus(), &dialog.ValueEdit(0));
                                   dialog.ValueEdit(1).SetFocus();
                                   int start = -1;
                                   int end = -1;
                                   dialog.ValueEdit(1).GetSel(start, end);
                                   EXPECT_EQ(start, 0);
                                   // The second box holds \"26\", so a selection of the whole text
                                   // runs from 0 to 2.
                                   EXPECT_EQ(end, 2);
                                   PressCancel(dialog);
                               }});
    EXPECT_TRUE(seen);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(IndicatorParamDialogTest, OkStoresTheValuesOfTheChartsPeriodAndTellsTheCharts)
{
    const INT_PTR result = Run(L"MACD", 0, kDay, {[](CKlineDlgChangeIndexParam& dialog) {
                                   // Only the first two boxes are edited. The third is left alone
                                   // and must come through OK with its value 9 unchanged.
                                   dialog.ValueEdit(0).SetWindowText(L"20");
                                   dialog.ValueEdit(1).SetWindowText(L"30.5");
                                   PressOk(dialog);
                               }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Macd().GetParamValue(0, kDay), 20.0f);
    EXPECT_EQ(Macd().GetParamValue(1, kDay), 30.5f);
    EXPECT_EQ(Macd().GetParamValue(2, kDay), 9.0f);
    EXPECT_EQ(Macd().GetParamValue(0, kWeek), 12.0f) << "another period keeps its value";
    EXPECT_EQ(Macd().m_fixed.defaults[0], 12.0f);
    // Two values were changed, yet the charts are told once per OK, not once per parameter.
    EXPECT_EQ(IndicatorNotices(), 1);

    // The values round trip: the dialog opened again for the day shows them, for the week not.
    Run(L"MACD", 0, kDay, {[](CKlineDlgChangeIndexParam& dialog) {
            EXPECT_EQ(Shown(dialog.ValueEdit(0)), CString(L"20"));
            EXPECT_EQ(Shown(dialog.ValueEdit(1)), CString(L"30.5"));
            PressCancel(dialog);
        }});
    Run(L"MACD", 0, kWeek, {[](CKlineDlgChangeIndexParam& dialog) {
            EXPECT_EQ(Shown(dialog.ValueEdit(0)), CString(L"12"));
            PressCancel(dialog);
        }});
}

TEST_F(IndicatorParamDialogTest, TheCheckBoxStoresTheValueForEveryPeriod)
{
    // The click gets a step of its own so that the box's new state has reached the dialog before
    // the second step asks IsAllPeriods and presses OK.
    Run(L"MACD", 0, kDay,
        {[](CKlineDlgChangeIndexParam& dialog) { ui::testing::Click(dialog.AllPeriodsBox(), 4, 4); },
         [](CKlineDlgChangeIndexParam& dialog) {
             EXPECT_TRUE(dialog.IsAllPeriods());
             EXPECT_TRUE(dialog.AllPeriodsBox().m_bChecked);
             dialog.ValueEdit(0).SetWindowText(L"44");
             PressOk(dialog);
         }});
    // These types stand for slots 0, 2, 5, 8, 9, 10 and 13, so the sample spans the table and not
    // just the neighbours of the day slot.
    for (const int type : {35, 1, 4, kDay, kWeek, 7, 15}) {
        EXPECT_EQ(Macd().GetParamValue(0, type), 44.0f) << type;
    }
}

TEST_F(IndicatorParamDialogTest, AnotherChartEditsTheDefaultsWithoutTheCheckBox)
{
    // In the intraday mode the period type no longer matters: the day is passed, but the title
    // shows text 26344 in place of the day's title, and OK writes the default.
    Run(L"MACD", kIntradayMode, kDay, {[this](CKlineDlgChangeIndexParam& dialog) {
            EXPECT_FALSE(dialog.AllPeriodsBox().IsWindowVisible());
            EXPECT_EQ(Shown(dialog), CString(L"MACD") + Text(18792) + L"(" + Text(26344) + L")");
            dialog.ValueEdit(0).SetWindowText(L"15");
            PressOk(dialog);
        }});
    EXPECT_EQ(Macd().m_fixed.defaults[0], 15.0f);
    EXPECT_EQ(Macd().GetParamValue(0, kDay), 12.0f) << "the K-line chart's rows are untouched";
}

TEST_F(IndicatorParamDialogTest, APeriodWithoutASlotStoresNothingYetReportsSuccess)
{
    const INT_PTR result = Run(L"MACD", 0, kNoSlotType, {[this](CKlineDlgChangeIndexParam& dialog) {
                                   // A period without a slot gets the same bracketed text as a
                                   // chart that isn't a K-line chart, although the chart mode here
                                   // is 0.
                                   EXPECT_EQ(Shown(dialog), CString(L"MACD") + Text(18792) + L"(" + Text(26344) + L")");
                                   dialog.ValueEdit(0).SetWindowText(L"77");
                                   PressOk(dialog);
                               }});
    EXPECT_EQ(result, IDOK);
    // Scans whole rows instead of reading one period, since a value without a slot of its own
    // could have landed in any of them.
    for (const FLOAT11& row : Macd().m_periodParams) {
        EXPECT_EQ(std::count(std::begin(row.values), std::end(row.values), 77.0f), 0);
    }
    // The charts are told even though nothing was stored, because the dialog still ended with OK.
    EXPECT_EQ(IndicatorNotices(), 1);
}

TEST_F(IndicatorParamDialogTest, AValueOutsideTheBoundsIsQuestionedBeforeAnythingIsStored)
{
    struct Case
    {
        const char* what;
        const wchar_t* first;  // parameter 1's box ([1, 100])
        const wchar_t* second; // parameter 2's box ([2, 50])
        int answer;
        int questionedParam; // 0: none
        INT_PTR result;      // what the dialog ends with (the test cancels a dialog left open)
        float storedFirst;
        float storedSecond;
    };
    // No, and closing the question, both move the value to the nearer bound and go on: 60 against
    // a maximum of 50 is stored as 50. Yes gives up the OK, so even the valid 20 in the first box
    // isn't stored and N stays 12.
    const Case cases[] = {
        {"above the maximum, no: the maximum", L"100.5", L"26", IDNO, 1, IDOK, 100, 26},
        {"below the minimum, no: the minimum", L"20", L"1", IDNO, 2, IDOK, 20, 2},
        {"the close box counts as no", L"20", L"60", IDCANCEL, 2, IDOK, 20, 50},
        {"yes: back to the box, nothing stored", L"20", L"60", IDYES, 2, IDCANCEL, 12, 26},
        {"the bounds themselves pass", L"100", L"2", IDNO, 0, IDOK, 100, 2},
    };
    for (const Case& c : cases) {
        // The cases share one stored formula, so the rows are put back to 12 and 26 before each;
        // otherwise the 100 stored by the first case would still be there in the next.
        Macd().ResetPeriodParams();
        std::vector<CString> asked;
        ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
            asked.push_back(request.text);
            // The flag is tested for a yes/no question, since the answers used here have no
            // meaning for a box with a single OK button.
            EXPECT_EQ(request.type & MB_YESNO, static_cast<UINT>(MB_YESNO)) << c.what;
            return c.answer;
        });
        bool focusedTheBox = false;
        // The second step runs only when the OK of the first left the dialog open. That makes
        // focusedTheBox true just for the case answered with yes, and the cancel there gives the
        // expected IDCANCEL.
        const INT_PTR result = Run(L"MACD", 0, kDay,
                                   {[&](CKlineDlgChangeIndexParam& dialog) {
                                        dialog.ValueEdit(0).SetWindowText(c.first);
                                        dialog.ValueEdit(1).SetWindowText(c.second);
                                        PressOk(dialog);
                                    },
                                    [&](CKlineDlgChangeIndexParam& dialog) {
                                        // Still open: the user went back to the questioned box.
                                        focusedTheBox = CWnd::GetFocus() == &dialog.ValueEdit(c.questionedParam - 1);
                                        PressCancel(dialog);
                                    }});
        EXPECT_EQ(result, c.result) << c.what;
        if (c.questionedParam == 0) {
            EXPECT_TRUE(asked.empty()) << c.what;
        } else {
            ASSERT_EQ(asked.size(), 1u) << c.what;
            CString expected;
            // The number in the question counts parameters from 1, while the boxes are indexed
            // from 0: parameter 2 is ValueEdit(1).
            expected.Format(L"%s%d%s", static_cast<LPCTSTR>(Text(18856)), c.questionedParam,
                            static_cast<LPCTSTR>(Text(18864)));
            EXPECT_EQ(asked.front(), expected) << c.what;
            // Both sides of the comparison above load the same text, so a missing one would go
            // unnoticed without this check.
            EXPECT_FALSE(Text(18864).IsEmpty());
        }
        EXPECT_EQ(focusedTheBox, c.answer == IDYES) << c.what;
        EXPECT_EQ(Macd().GetParamValue(0, kDay), c.storedFirst) << c.what;
        EXPECT_EQ(Macd().GetParamValue(1, kDay), c.storedSecond) << c.what;
    }
}

// The K-line store may replace its definitions while the dialog is open (the session's end saves
// and drops them; the next login reads them again): the dialog holds no definition, so OK stores
// into the one the store holds then, even when the replacement came while it asked a question.
TEST_F(IndicatorParamDialogTest, OkStoresIntoTheFormulaTheStoreHoldsThen)
{
    // Copies the present definition and adds the copy under the same name, which makes it take the
    // old one's place in the store. Its values are those stored so far, so anything typed but not
    // yet accepted isn't in it.
    const auto replaceMacd = [] {
        auto again = std::make_unique<CFormularContent>();
        again->Copy(&Macd());
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(again));
    };
    struct Case
    {
        const char* what;
        const wchar_t* second; // parameter 2's box ([2, 50]); out of bounds asks a question
        bool replaceWhileOpen;
        float storedSecond;
    };
    // The first value, 30, is inside [2, 50] and asks nothing, so the replacement has to come from
    // the step. The second, 60, asks a question, and the replacement happens inside the answer,
    // between the range check and the store; the answer no then brings it down to 50.
    const Case cases[] = {
        {"replaced while the dialog was open", L"30", true, 30},
        {"replaced while the question was open", L"60", false, 50},
    };
    for (const Case& c : cases) {
        Macd().ResetPeriodParams();
        // Stands in for the message box and runs while the dialog waits for its answer, which is
        // the moment the second case needs for the replacement.
        gui::ScopedMessageBoxPresenter boxes([&](const gui::MessageBoxRequest&) {
            replaceMacd();
            return IDNO;
        });
        const INT_PTR result = Run(L"MACD", 0, kDay,
                                   {[&](CKlineDlgChangeIndexParam& dialog) {
                                        dialog.ValueEdit(0).SetWindowText(L"20");
                                        dialog.ValueEdit(1).SetWindowText(c.second);
                                        if (c.replaceWhileOpen)
                                            replaceMacd();
                                    },
                                    [](CKlineDlgChangeIndexParam& dialog) { PressOk(dialog); }});
        EXPECT_EQ(result, IDOK) << c.what;
        // The value of the first parameter was in order before the question about the second came
        // up, and it too must reach the new definition instead of the dropped one.
        EXPECT_EQ(Macd().GetParamValue(0, kDay), 20.0f) << c.what;
        EXPECT_EQ(Macd().GetParamValue(1, kDay), c.storedSecond) << c.what;
    }
}

TEST_F(IndicatorParamDialogTest, TextThatIsNoNumberIsRefusedWithAMessage)
{
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    // Comparisons with NaN are false, so \"nan\" would slip past a plain test against the bounds.
    // \"inf\" and \"1e9\" are forms a general number parser accepts, yet here they are refused as
    // text and not questioned as values out of range.
    for (const wchar_t* pasted : {L"", L"-", L"abc", L"nan", L"inf", L"1e9"}) {
        // The recorder lives across all the texts, so it's emptied to let the count of one below
        // hold for each of them.
        told.clear();
        bool stayedOpen = false;
        const INT_PTR result = Run(L"MACD", 0, kDay,
                                   {[&](CKlineDlgChangeIndexParam& dialog) {
                                        dialog.ValueEdit(0).SetWindowText(L"20");
                                        dialog.ValueEdit(1).SetWindowText(pasted);
                                        PressOk(dialog);
                                    },
                                    [&](CKlineDlgChangeIndexParam& dialog) {
                                        stayedOpen = true;
                                        // The focus goes to the box that was refused, not to the
                                        // first one, whose 20 is a good value.
                                        EXPECT_EQ(CWnd::GetFocus(), &dialog.ValueEdit(1));
                                        PressCancel(dialog);
                                    }});
        const std::string what = CString(pasted).ToUtf8();
        EXPECT_TRUE(stayedOpen) << what;
        EXPECT_EQ(result, IDCANCEL) << what;
        ASSERT_EQ(told.size(), 1u) << what;
        CString expected;
        // The message names the parameter counting from 1, so the second box is number 2.
        expected.Format(Text(31500), 2);
        EXPECT_EQ(told.front(), expected);
        EXPECT_EQ(Macd().GetParamValue(0, kDay), 12.0f) << "nothing is stored, not even the good first value";
    }
}

TEST_F(IndicatorParamDialogTest, CancelChangesNothing)
{
    // A copy of the rows, not a reference: a reference would follow any change and the comparison
    // below could not fail.
    const std::vector<FLOAT11> before = Macd().m_periodParams;
    const INT_PTR result =
        Run(L"MACD", 0, kDay,
            {[](CKlineDlgChangeIndexParam& dialog) { ui::testing::Click(dialog.AllPeriodsBox(), 4, 4); },
             [](CKlineDlgChangeIndexParam& dialog) {
                 dialog.ValueEdit(0).SetWindowText(L"50");
                 // Edits a value with the box for all periods ticked as well, the case in which a
                 // store made too early would spoil the most slots.
                 dialog.ValueEdit(2).SetWindowText(L"3");
                 PressCancel(dialog);
             }});
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(Macd().m_periodParams.size(), before.size());
    for (std::size_t row = 0; row < before.size(); ++row) {
        EXPECT_TRUE(std::equal(std::begin(before[row].values), std::end(before[row].values),
                               std::begin(Macd().m_periodParams[row].values)))
            << row;
    }
    EXPECT_EQ(Macd().m_fixed.defaults[0], 12.0f);
    EXPECT_EQ(IndicatorNotices(), 0);
}

TEST_F(IndicatorParamDialogTest, RestoreShowsTheDefaultsAndWithTheCheckBoxResetsEveryPeriodAtOnce)
{
    for (FLOAT11& row : Macd().m_periodParams) {
        // 5 lies within the bounds of all three parameters and equals none of the defaults 12, 26
        // and 9, so a slot that was reset can be told from one that wasn't.
        std::fill(std::begin(row.values), std::end(row.values), 5.0f);
    }
    Run(L"MACD", 0, kDay,
        {[](CKlineDlgChangeIndexParam& dialog) {
             EXPECT_EQ(Shown(dialog.ValueEdit(0)), CString(L"5"));
             PressRestore(dialog);
         },
         [](CKlineDlgChangeIndexParam& dialog) {
             // Restore has filled the boxes with the defaults, but the store still holds 5.
             // Accepting them would take an OK as long as the box for all periods isn't ticked.
             EXPECT_EQ(Shown(dialog.ValueEdit(0)), CString(L"12"));
             EXPECT_EQ(Shown(dialog.ValueEdit(1)), CString(L"26"));
             EXPECT_EQ(Macd().GetParamValue(0, kDay), 5.0f) << "without the check box only OK stores";
             ui::testing::Click(dialog.AllPeriodsBox(), 4, 4);
         },
         [](CKlineDlgChangeIndexParam& dialog) { PressRestore(dialog); },
         [](CKlineDlgChangeIndexParam& dialog) {
             // Neither period is the chart's own and no OK was pressed, so the reset reached the
             // other slots directly. The cancel that follows doesn't bring the old values back.
             EXPECT_EQ(Macd().GetParamValue(0, kWeek), 12.0f);
             EXPECT_EQ(Macd().GetParamValue(2, 35), 9.0f);
             PressCancel(dialog);
         }});
    // Cancelling and ticking the box send no notice, as CancelChangesNothing shows, so both
    // notices come from the two Restore presses.
    EXPECT_EQ(IndicatorNotices(), 2);
}

TEST_F(IndicatorParamDialogTest, AFormulaWithoutParametersIsToldAndTheDialogEnds)
{
    marketdata::testing::AddFormula(L"PLAIN", L"C1:CLOSE;");
    std::vector<CString> told;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&](const gui::MessageBoxRequest& request) {
        told.push_back(request.text);
        return IDOK;
    });
    // No step is passed, since the dialog ends by itself while opening. Its result 0 is neither
    // IDOK nor IDCANCEL, which lets a caller tell this case from a user's choice.
    EXPECT_EQ(Run(L"PLAIN", 0, kDay, {}), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), CString(L"PLAIN") + Text(18636));
}

TEST_F(IndicatorParamDialogTest, AnUnknownFormulaLeavesTheFormEmptyAndOkDoesNothing)
{
    bool stayedOpen = false;
    // With no formula behind it the form has no rows, and OK doesn't close it. The second step can
    // run only because the dialog is still there, and it has to cancel to let Run return.
    const INT_PTR result = Run(L"NOSUCH", 0, kDay,
                               {[](CKlineDlgChangeIndexParam& dialog) {
                                    EXPECT_FALSE(dialog.ValueEdit(0).IsWindowVisible());
                                    PressOk(dialog);
                                },
                                [&](CKlineDlgChangeIndexParam& dialog) {
                                    stayedOpen = true;
                                    PressCancel(dialog);
                                }});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(IndicatorNotices(), 0);
}

TEST_F(IndicatorParamDialogTest, FewParametersSizeTheDialogFromTheRestoreButton)
{
    marketdata::testing::AddFormula(L"ONE", L"A:MA(CLOSE,N);", {{L"n", 5}});
    marketdata::testing::AddFormula(L"TWO", L"A:MA(CLOSE,N)+M;", {{L"n", 5}, {L"m", 6}});
    marketdata::testing::AddFormula(
        L"EIGHT", L"A:CLOSE;",
        {{L"a", 1}, {L"b", 2}, {L"c", 3}, {L"d", 4}, {L"e", 5}, {L"f", 6}, {L"g", 7}, {L"h", 8}});
    struct Measure
    {
        int height = 0;
        int restoreBottom = 0;
        int lastLabelBottom = 0;
    };
    const auto measure = [](const CString& name) {
        Measure m;
        Run(name, 0, kDay, {[&m](CKlineDlgChangeIndexParam& dialog) {
                // Window rectangles are in screen coordinates. They are turned into the dialog's
                // client coordinates so that a bottom edge can be compared with the client height.
                const auto inDialog = [&dialog](CWnd& child) {
                    CRect rect;
                    child.GetWindowRect(&rect);
                    dialog.ScreenToClient(&rect);
                    return rect;
                };
                CRect client;
                dialog.GetClientRect(&client);
                m.height = client.Height();
                m.restoreBottom = inDialog(*dialog.GetDlgItem(CKlineDlgChangeIndexParam::kRestoreId)).bottom;
                EXPECT_LE(inDialog(dialog.AllPeriodsBox()).bottom, client.bottom) << "the check box lies inside";
                int last = 0;
                for (int row = 0; row < CFormularContent::kMaxParams; ++row) {
                    // Keeps the index of the last visible label: with two parameters it ends at 1,
                    // because the hidden rows after it leave the value alone.
                    last = dialog.Label(row).IsWindowVisible() ? row : last;
                }
                m.lastLabelBottom = inDialog(dialog.Label(last)).bottom;
                PressCancel(dialog);
            }});
        return m;
    };
    const Measure one = measure(L"ONE");
    const Measure two = measure(L"TWO");
    const Measure eight = measure(L"EIGHT");
    // The height is the lower of two edges plus 26 and 25. With one or two parameters the restore
    // button reaches further down than the labels and decides; with eight the last label does.
    EXPECT_EQ(one.height, one.restoreBottom + 26 + 25);
    EXPECT_EQ(two.height, two.restoreBottom + 26 + 25);
    EXPECT_EQ(eight.height, eight.lastLabelBottom + 26 + 25);
    EXPECT_GT(eight.height, one.height);
    // Confirms that the short formula really is the case in which the button lies below the
    // labels, without which the first sum would prove little.
    EXPECT_LT(one.lastLabelBottom, one.restoreBottom);
}

TEST_F(IndicatorParamDialogTest, TheSpinStepsWholeNumbersWithinTheBounds)
{
    Run(L"MACD", 0, kDay, {[](CKlineDlgChangeIndexParam& dialog) {
            int lower = 0;
            int upper = 0;
            dialog.Spin(2).GetRange32(lower, upper);
            EXPECT_EQ(lower, 1);
            EXPECT_EQ(upper, 9);
            EXPECT_EQ(dialog.Spin(2).GetBuddy(), &dialog.ValueEdit(2));
            // 12 is above the maximum of P, so the control stops at 9 and writes that into its
            // buddy, the value box.
            dialog.Spin(2).SetPos32(12);
            EXPECT_EQ(Shown(dialog.ValueEdit(2)), CString(L"9"));
            dialog.Spin(2).SetPos32(1234);
            // 30 lies inside [2, 50] and reaches the second box as it is, without a fraction.
            dialog.Spin(1).SetPos32(30);
            EXPECT_EQ(Shown(dialog.ValueEdit(1)), CString(L"30"));
            PressCancel(dialog);
        }});
}

} // namespace
} // namespace pxr9::formulaui::testing
