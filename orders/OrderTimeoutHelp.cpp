#include "orders/OrderTimeoutHelp.h"

namespace pxr9::orders {

namespace {

constexpr unsigned kHeadingText = 12934;
constexpr int kHeadingWidth = 290;
constexpr int kColumnWidth = 300;
constexpr int kWideColumnWidth = 370;    // Vietnamese
constexpr int kContactColumnWidth = 400; // the stop dialog's last group in Chinese
constexpr int kLineGap = 5;
constexpr int kGroupGap = 10;        // before the last group
constexpr int kHeadingLineGap = 3;   // the order dialog's heading and the rest of its line
constexpr int kStepsStartLength = 5; // the characters of the second text that finish the heading's line
constexpr int kStepsEndLength = 9;   // the rest of the second text

bool WholeTexts(int languageType)
{
    return languageType == 2 || languageType == 3;
}

int ColumnWidth(int languageType)
{
    return languageType == 3 ? kWideColumnWidth : kColumnWidth;
}

// The paragraphs both dialogs' blocks hold in their middle: the steps, then texts 12946 and 12950.
void AppendSteps(std::vector<TimeoutHelpPiece>& pieces, const CString& steps, int width,
                 const std::function<CString(unsigned)>& text)
{
    using Place = TimeoutHelpPiece::Place;
    pieces.push_back({steps, Place::kBelow, width, kLineGap});
    pieces.push_back({text(12946), Place::kBelow, width, kLineGap});
    pieces.push_back({text(12950), Place::kBelow, width, kLineGap});
}

} // namespace

std::vector<TimeoutHelpPiece> OrderTimeoutHelp(int languageType, const std::function<CString(unsigned)>& text)
{
    using Place = TimeoutHelpPiece::Place;
    std::vector<TimeoutHelpPiece> pieces{{text(kHeadingText), Place::kHeading, kHeadingWidth, 0}};
    if (WholeTexts(languageType)) {
        const int width = ColumnWidth(languageType);
        // Each joined pair reads the later text first, a word space between them.
        AppendSteps(pieces, text(12942) + L" " + text(12938), width, text);
        pieces.push_back({text(12966) + L" " + text(12962), Place::kBelow, width, kGroupGap});
        return pieces;
    }
    const CString steps = text(12938);
    const CString contact = text(12962);
    pieces.push_back({steps.Left(kStepsStartLength), Place::kHeadingLine, kColumnWidth, kHeadingLineGap});
    AppendSteps(pieces, steps.Right(kStepsEndLength) + text(12942), kColumnWidth, text);
    pieces.push_back({contact.Left(20), Place::kBelow, kColumnWidth, kGroupGap});
    pieces.push_back({text(12966).Left(15) + contact.Right(5), Place::kBelow, kColumnWidth, kLineGap});
    pieces.push_back({CString(), Place::kBelow, kColumnWidth, kLineGap}); // an empty line closes the block
    return pieces;
}

std::vector<TimeoutHelpPiece> StopTimeoutHelp(int languageType, const std::function<CString(unsigned)>& text)
{
    using Place = TimeoutHelpPiece::Place;
    std::vector<TimeoutHelpPiece> pieces{{text(kHeadingText), Place::kHeading, kHeadingWidth, 0}};
    if (WholeTexts(languageType)) {
        const int width = ColumnWidth(languageType);
        // Joined texts read in their order, a word space between them.
        AppendSteps(pieces, text(12938) + L" " + text(12942), width, text);
        pieces.push_back({text(12962) + L" " + text(12966), Place::kBelow, width, kGroupGap});
        return pieces;
    }
    const CString steps = text(12938);
    pieces.push_back({steps.Left(kStepsStartLength), Place::kHeadingLine, kColumnWidth, 0});
    AppendSteps(pieces, steps.Right(kStepsEndLength) + text(12942), kColumnWidth, text);
    pieces.push_back({text(12962), Place::kBelow, kContactColumnWidth, kGroupGap});
    pieces.push_back({text(12966), Place::kBelow, kContactColumnWidth, kLineGap});
    return pieces;
}

} // namespace pxr9::orders
