#pragma once
// ARRAY_BE: the one value type of the indicator formula language. A line of doubles indexed by bar
// number (the value line, which the series does not own), the first and last index holding valid
// values, a kind telling plain numbers from drawing results, a label, and the extra data the
// drawing functions attach. Every operand and result of the evaluator is one, and a chart's
// IndicatorLine begins with one, so a computed line reaches the chart by plain assignment.
//
// Outside [begin, end] the value line holds nothing meaningful; a range with begin > end is empty.

#include "formula/ArrayRightBox.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

// A marked point of a drawing result: bar index and value.
struct LooseValue
{
    std::int32_t nIndex;
    double value;
};

// What a series holds.
enum SeriesKind : int
{
    kSeriesPlain = 0,        // plain numeric series
    kSeriesSegments = 1,     // line segments: points hold start and end points in turn
    kSeriesPolyline = 2,     // polyline through the points
    kSeriesSticks = 3,       // sticks between two prices, with per-bar widths and the hollow flag
    kSeriesIcons = 4,        // icons at the points; the name holds the icon number
    kSeriesText = 5,         // a text constant, or texts at the points; the name holds the text
    kSeriesDistribution = 6, // distribution over price levels in the box
    kSeriesPartLine = 7,     // line drawn in parts, one colour per bar
};

// A line's style word: the width 1 to 7, plus this mark when the formula asks for a dotted line.
inline constexpr int kDottedLineMark = 100;

class ARRAY_BE
{
public:
    ARRAY_BE() = default;
    virtual ~ARRAY_BE();
    ARRAY_BE(const ARRAY_BE&) = delete;

    // Copies range, kind, drawing words, name, the values begin..end (into this series' existing
    // value line, which must hold at least end + 1 entries), and the extras of the source's kind.
    ARRAY_BE& operator=(const ARRAY_BE& source);

    // Element-wise operations on the intersection of the operands' ranges, written into this
    // series' value line (one entry per bar, allocated by the caller). Each returns true.
    bool Add(const ARRAY_BE& a, const ARRAY_BE& b);
    bool Subtract(const ARRAY_BE& a, const ARRAY_BE& b);
    bool Multiply(const ARRAY_BE& a, const ARRAY_BE& b);
    // a / b; a near zero gives 0, b near zero repeats the previous result.
    bool Divide(const ARRAY_BE& a, const ARRAY_BE& b);
    // scalar - x, scalar * x, x / scalar.
    bool SubtractFrom(float scalar, const ARRAY_BE& x);
    bool MultiplyBy(float scalar, const ARRAY_BE& x);
    bool DivideBy(const ARRAY_BE& x, float scalar);

    // Sets range, name and kind of the result of a two-operand operation: the intersection of the
    // ranges, the second operand's name when it has one (else the first's), the larger kind, and
    // for a distribution operand the distribution kind with a fresh box. Returns true when values
    // are to be computed: no distribution operand and a range within the value line.
    bool SetBinaryHeader(int aBegin, int aEnd, int aKind, const CString& aName, int bBegin, int bEnd, int bKind,
                         const CString& bName);
    // The same for a series-and-scalar operation: the series' range, kind and name.
    bool SetUnaryHeader(int xBegin, int xEnd, int xKind, const CString& xName);

    [[nodiscard]] bool HasValidRange(int barCount) const { return begin >= 0 && begin <= end && end <= barCount - 1; }

    double* values = nullptr; // not owned
    std::int32_t begin = 0;
    std::int32_t end = 0;
    std::vector<float> stickWidths;        // kind 3: stick width per bar; empty when none
    std::vector<std::int32_t> partColours; // kind 7: colour per bar; empty when none
    std::int32_t kind = kSeriesPlain;
    std::int16_t drawWord1 = 1;
    std::int16_t drawWord2 = 0;
    CString name;
    ARRAY_Right_Box box;            // kind 6
    std::vector<LooseValue> points; // drawing kinds: marked points in the order found
    std::int32_t hollow = 0;        // kind 3: sticks drawn hollow
    std::int32_t rewritten = 0;     // values before the current bar were rewritten ("backset")
};
