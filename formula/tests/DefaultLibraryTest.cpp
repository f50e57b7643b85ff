/*
 * Runs the packed default formula library from the application directory through loading,
 * computing and saving. FormulaLibrary fills the fake store's working list, which both tests then
 * walk. One test evaluates the loaded definitions over a synthetic price series and looks at the
 * end of their output lines; the other serialises the list again and compares it with the packed
 * bytes. LoadFormulars must run before the store is read.
 */
#include "FormulaLibraryFakes.h"
#include "FormulaTestSupport.h"

#include "formula/FormulaLibraryFile.h"
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace pxr9::formula;
using namespace pxr9::formula::test;

// 400 daily bars of a deterministic walk with proper highs and lows.
std::vector<KLineBar> WalkBars()
{
    std::vector<KLineBar> bars;
    double close = 100;
    // A fixed seed and unsigned 32-bit wraparound make the series the same on each run and
    // platform.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245 + 12345;
        // The remainder is 0 .. 199, so a step lies between -0.98 and 1.01, a slight upward drift
        // on average.
        const double step = static_cast<double>((seed >> 16) % 200) / 100.0 - 0.98;
        const double open = close;
        // The floor of 1.0 keeps closes positive, and with the 0.5 margin below no low falls under
        // 0.5.
        close = std::max(1.0, close + step);
        const double high = std::max(open, close) + 0.5;
        const double low = std::min(open, close) - 0.5;
        bars.push_back({1700000000 + i * 86400, static_cast<float>(open), static_cast<float>(high),
                        static_cast<float>(low), static_cast<float>(close), static_cast<float>(1000 + i % 37 * 10),
                        static_cast<float>(100000 + i), 0, 0});
    }
    return bars;
}

class DefaultLibrary : public testing::Test
{
protected:
    DefaultLibrary() { m_host.user = L"no-such-user-in-the-build"; }

    FakeStore m_store;
    FakeHost m_host;
};

TEST_F(DefaultLibrary, LoadsAndEveryFormulaComputesOverBars)
{
    FormulaLibrary library(m_store, m_host);
    library.LoadFormulars(true);
    // Stops the test here, since with an empty store the loop over the definitions would pass
    // without checking anything.
    ASSERT_GE(m_store.working.size(), 40U) << "DATA/Formular beside the tests";
    for (const char* name : {"MA", "EMA", "MACD", "KDJ", "RSI", "BOLL", "VOL", "SAR"}) {
        EXPECT_NE(m_store.GetFormula(CString(name)), nullptr) << name;
    }
    const std::vector<KLineBar> bars = WalkBars();
    for (const auto& definition : m_store.working) {
        SCOPED_TRACE(definition->m_name.ToUtf8());
        FormularComputeRequest request;
        // endIndex is inclusive: 400 bars give 399.
        request.endIndex = static_cast<int>(bars.size()) - 1;
        request.bars = bars.data();
        request.formula = definition.get();
        request.name = definition->m_name;
        request.periodKey = 5;
        std::unique_ptr<CFormularCompute> evaluator;
        ASSERT_EQ(CreateFormularCompute(evaluator, request), 0) << evaluator->GetErrorText().ToUtf8();
        ASSERT_GT(evaluator->GetOutputCount(), 0);
        for (int line = 0; line < evaluator->GetOutputCount(); ++line) {
            const ARRAY_BE& output = evaluator->GetOutputLine(line);
            // Must hold before the next line indexes values with output.end.
            ASSERT_TRUE(output.HasValidRange(static_cast<int>(bars.size()))) << "line " << line;
            EXPECT_TRUE(std::isfinite(output.values[output.end])) << "line " << line;
        }
        EXPECT_FALSE(definition->m_categoryLang[2].IsEmpty());
        EXPECT_EQ(static_cast<int>(definition->m_periodParams.size()), definition->ParamCount());
    }
}

TEST_F(DefaultLibrary, WritesBackByteForByteAsPacked)
{
    FormulaLibrary library(m_store, m_host);
    library.LoadFormulars(true);
    const std::string packed = [] {
        std::string bytes;
        ReadFormulaFile(GetAppDir() + L"DATA/Formular", bytes);
        return bytes;
    }();
    const LibraryContents contents = FormulaLibraryFile::ParseLibrary(packed);
    ASSERT_TRUE(contents.complete);
    // Equal counts show that loading neither dropped nor added a definition compared with a direct
    // parse.
    ASSERT_EQ(contents.definitions.size(), m_store.working.size());

    // Borrowed pointers in store order; the store keeps ownership, and a changed order would break
    // the byte comparison.
    std::vector<const CFormularContent*> loaded;
    for (const auto& definition : m_store.working) {
        loaded.push_back(definition.get());
    }
    // The library as loaded writes back byte for byte as it was packed.
    EXPECT_EQ(FormulaLibraryFile::WriteLibrary(0, loaded), packed);
}

} // namespace
