// libFuzzer target: any text must compile to a result or an error with a position, and any
// compiled formula must evaluate without crashing over a small set of bars (including zero and
// negative prices). Inputs starting with a byte below 0x09 are read as formula library and export
// files instead.

#include "formula/FormulaLibraryFile.h"
#include "formula/FormularCompute.h"
#include "formula/FormularComputeParent.h"
#include "formula/FormularContent.h"
#include "formula/IndicatorObject.h"
#include "platform/core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// The prices depend on the index alone, so an input that fails can be replayed exactly. Closes run
// from -2 to 8 and opens from -1 to 5; the high is never below either and the low never above. Bar
// 1 has close 2, open 3, high 4 and low 1.
std::vector<KLineBar> FuzzBars(int count)
{
    std::vector<KLineBar> bars;
    for (int i = 0; i < count; ++i) {
        const float close = static_cast<float>((i * 37) % 11) - 2.0F;
        const float open = static_cast<float>((i * 53) % 7) - 1.0F;
        bars.push_back({1700000000 + i * 3600, open, std::max(open, close) + static_cast<float>(i % 3),
                        std::min(open, close) - static_cast<float>(i % 2), close, static_cast<float>(i % 5) * 100.0F,
                        static_cast<float>(i) * 10.0F, i, i % 2});
    }
    return bars;
}

void FuzzLibraryFiles(std::string_view bytes)
{
    (void)pxr9::formula::FormulaLibraryFile::ParseLibrary(bytes);
    (void)pxr9::formula::FormulaLibraryFile::ParseExport(bytes);
}

void FuzzFormula(std::string_view bytes)
{
    const CString text(pxr9::core::Utf8ToWide(bytes));
    const KLineBar compileBar{};
    CFormularComputeParent compiler(&compileBar, text);
    compiler.Compile();
    // -1 stands for no error and the text's length for its end. Any other value traps, which the
    // fuzzer records as a crash.
    if (compiler.GetErrorPosition() < -1 || compiler.GetErrorPosition() > text.GetLength()) {
        __builtin_trap();
    }

    // Between 1 and 61 bars, so the series is never empty: 130 bytes give 1 + 8 = 9.
    const int barCount = 1 + static_cast<int>(bytes.size() % 61);
    const std::vector<KLineBar> bars = FuzzBars(barCount);
    CFormularContent definition;
    definition.m_name = L"FUZZ";
    definition.m_text = text;
    definition.m_fixed.paramCount = 2;
    definition.m_paramNames = {L"n", L"m"};
    // Runs from 0 to 12, so a parameter used as a period can also be zero.
    definition.m_fixed.defaults[0] = static_cast<float>(bytes.size() % 13);
    definition.m_fixed.defaults[1] = 2.5F;

    FormularComputeRequest request;
    request.endIndex = barCount - 1;
    // The start can lie past the end: 61 bytes give one bar, end index 0 and start index 1.
    request.startIndex = static_cast<int>(bytes.size() % 3);
    // The request holds plain pointers; bars and definition are declared before the evaluator and
    // so outlive it.
    request.bars = bars.data();
    request.formula = &definition;
    request.name = definition.m_name;
    request.periodKey = 5;
    std::unique_ptr<CFormularCompute> evaluator;
    // Output is read only after a return of 0, the code for success.
    if (CreateFormularCompute(evaluator, request) == 0) {
        IndicatorOutput output;
        pxr9::formula::FillIndicatorOutput(*evaluator, 0, request.endIndex, output);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The deciding byte is not removed, so the file parsers see it as part of their input. Empty
    // input has no such byte and goes to the formula path.
    if (size > 0 && data[0] < 0x09) {
        FuzzLibraryFiles(bytes);
    } else {
        FuzzFormula(bytes);
    }
    return 0;
}
