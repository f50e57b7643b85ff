/*
 * Turns a few numbers into bars and a formula text into a finished run, so that a test can state
 * its input and expected output in a few lines. The bar makers feed Evaluate, which fills a
 * definition and a request and returns them with the evaluator as one Evaluation. The definition
 * travels along because the request refers to it by pointer.
 */
#pragma once
// Small bar fixtures and a one-call evaluation of a formula text for the formula tests.

#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"
#include "formula/KLineBar.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace pxr9::formula::test {

struct BarValues
{
    float open;
    float high;
    float low;
    float close;
    float volume = 0.0F;
};

// The amount is set to ten times the volume, and the last two fields, the tag and the live mark,
// are 0. Times are in seconds, one day apart by default.
inline std::vector<KLineBar> MakeBars(std::initializer_list<BarValues> values, std::int32_t firstTime = 1700000000,
                                      std::int32_t step = 86400)
{
    std::vector<KLineBar> bars;
    std::int32_t time = firstTime;
    for (const BarValues& value : values) {
        bars.push_back({time, value.open, value.high, value.low, value.close, value.volume, value.volume * 10, 0, 0});
        time += step;
    }
    return bars;
}

// Bars whose open, high, low and close all equal the given closes.
inline std::vector<KLineBar> MakeCloses(std::initializer_list<float> closes)
{
    std::vector<KLineBar> bars;
    std::int32_t time = 1700000000;
    for (const float close : closes) {
        bars.push_back({time, close, close, close, close, 100.0F, 1000.0F, 0, 0});
        time += 86400;
    }
    return bars;
}

// The formula is declared before the evaluator, so it is destroyed after it; the evaluator was
// created from a raw pointer to it.
struct Evaluation
{
    int code = 0;
    std::unique_ptr<CFormularContent> formula;
    std::unique_ptr<CFormularCompute> evaluator;

    [[nodiscard]] const ARRAY_BE& Line(int index) const { return evaluator->GetOutputLine(index); }
    // The values of a line over its range.
    [[nodiscard]] std::vector<double> Values(int index) const
    {
        const ARRAY_BE& line = Line(index);
        // A line without values gives an empty vector instead of a read outside its buffer. The
        // end is inclusive: begin 3 and end 9 give seven values.
        if (line.begin < 0 || line.begin > line.end || !line.values) {
            return {};
        }
        return std::vector<double>(line.values + line.begin, line.values + line.end + 1);
    }
};

struct Parameter
{
    const wchar_t* name;
    float value;
};

inline Evaluation Evaluate(const CString& text, const std::vector<KLineBar>& bars, int startIndex = 0,
                           std::initializer_list<Parameter> parameters = {}, int periodKey = 5)
{
    Evaluation evaluation;
    evaluation.formula = CFormularContent::CreateObject();
    evaluation.formula->m_name = L"TEST";
    evaluation.formula->m_text = text;
    int index = 0;
    for (const Parameter& parameter : parameters) {
        evaluation.formula->m_paramNames[static_cast<std::size_t>(index)] = parameter.name;
        evaluation.formula->m_fixed.defaults[index] = parameter.value;
        // The maximum leaves room for the values the tests pass.
        evaluation.formula->m_fixed.maximum[index] = 1000.0F;
        ++index;
    }
    evaluation.formula->m_fixed.paramCount = static_cast<std::uint8_t>(index);
    FormularComputeRequest request;
    // The end index is that of the last bar, so an empty list gives -1 together with a null
    // pointer.
    request.endIndex = static_cast<int>(bars.size()) - 1;
    request.startIndex = startIndex;
    request.bars = bars.empty() ? nullptr : bars.data();
    request.formula = evaluation.formula.get();
    request.name = evaluation.formula->m_name;
    request.periodKey = periodKey;
    evaluation.code = CreateFormularCompute(evaluation.evaluator, request);
    return evaluation;
}

} // namespace pxr9::formula::test
