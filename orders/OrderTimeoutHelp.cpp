#include "orders/OrderTimeoutHelp.h"

namespace pxr9::orders {

namespace {

constexpr unsigned kHeadingText = 12934;
constexpr int kHeadingWidth = 290;
constexpr int kColumnWidth = 300;
constexpr int kWideColumnWidth = 370; // Vietnamese
constexpr int kLineGap = 5;
constexpr int kGroupGap = 10; // before the last group

} // namespace

std::vector<TimeoutHelpPiece> OrderTimeoutHelp(int languageType, const std::function<CString(unsigned)>& text)
{
    using Place = TimeoutHelpPiece::Place;
    std::vector<TimeoutHelpPiece> pieces{{text(kHeadingText), Place::kHeading, kHeadingWidth, 0}};
    if (languageType == 2 || languageType == 3) {
        const int width = languageType == 3 ? kWideColumnWidth : kColumnWidth;
        // Each joined pair reads the later text first, a word space between them.
        pieces.push_back({text(12942) + L" " + text(12938), Place::kBelow, width, kLineGap});
        pieces.push_back({text(12946), Place::kBelow, width, kLineGap});
        pieces.push_back({text(12950), Place::kBelow, width, kLineGap});
        pieces.push_back({text(12966) + L" " + text(12962), Place::kBelow, width, kGroupGap});
        return pieces;
    }
    const CString steps = text(12938);
    const CString contact = text(12962);
    pieces.push_back({steps.Left(5), Place::kHeadingLine, kColumnWidth, 0});
    pieces.push_back({steps.Right(9) + text(12942), Place::kBelow, kColumnWidth, kLineGap});
    pieces.push_back({text(12946), Place::kBelow, kColumnWidth, kLineGap});
    pieces.push_back({text(12950), Place::kBelow, kColumnWidth, kLineGap});
    pieces.push_back({contact.Left(20), Place::kBelow, kColumnWidth, kGroupGap});
    pieces.push_back({text(12966).Left(15) + contact.Right(5), Place::kBelow, kColumnWidth, kLineGap});
    pieces.push_back({CString(), Place::kBelow, kColumnWidth, kLineGap}); // an empty line closes the block
    return pieces;
}

} // namespace pxr9::orders
