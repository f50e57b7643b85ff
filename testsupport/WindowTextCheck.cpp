/*
 * Turns the text audit's report into a gtest result.
 */
#include "testsupport/WindowTextCheck.h"

namespace pxr9::ui::testing {

::testing::AssertionResult TextsReadWell(CWnd& root, TextScript script)
{
    const TextReport report = CheckTexts(root, script);
    // Checked first, so that an audit that found nothing to look at cannot pass as faultless.
    if (report.texts.empty())
        return ::testing::AssertionFailure() << "no text found";
    if (!report.faults.empty())
        return ::testing::AssertionFailure() << Describe(report.faults);
    return ::testing::AssertionSuccess();
}

} // namespace pxr9::ui::testing
