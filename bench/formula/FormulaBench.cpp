// The formula engine against hand-written loops that compute the same numbers, over one million
// bars: each indicator is computed by CreateFormularCompute (compile, run, results, teardown) and
// by a plain C++ loop writing fresh result arrays, and both results are compared before timing.
// Also the compilation of a typical five-line formula.

#include "formula/FormularCompute.h"
#include "formula/FormularComputeParent.h"
#include "formula/FormularContent.h"
#include "formula/KLineBar.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes the generated series and the result lines; the hand-written loops read fixed bars such as
// 33 without a bounds check, so it has to stay well above the longest warm-up.
constexpr int kBarCount = 1'000'000;

// Both sides allocate fresh result lines on every call. The heap keeps the blocks it gets back, as
// the heap of a long-running terminal does, so each side pays for computing its numbers rather
// than for the kernel mapping fresh pages on every call.
const bool kHeapKeepsLargeBlocks = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    // The value itself carries nothing; initializing the constant is what runs the two calls,
    // during static initialization and so ahead of the benchmarks.
    return true;
}();

// One random walk, built on the first call and then shared by reference for the life of the
// process. The seed is fixed, so each run sees the same bars and the comparison is repeatable. The
// engine gets a raw pointer into this vector, which is why it must stay unchanged after it is
// built.
const std::vector<KLineBar>& Bars()
{
    static const std::vector<KLineBar> bars = [] {
        std::vector<KLineBar> generated;
        generated.reserve(kBarCount);
        double close = 1800.0;
        // Has to be nonzero: the shifts and xors below would turn a zero seed into zero again, and
        // the price would fall by 1.0 on each bar.
        std::uint64_t seed = 88172645463325252ULL;
        for (int i = 0; i < kBarCount; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            // The remainder 0 to 2000 maps to a step of -1.0 to +1.0; 1500, for example, gives
            // +0.5.
            const double step = static_cast<double>(seed % 2001) / 1000.0 - 1.0;
            const double open = close;
            // The floor of 1.0, with a spread of at most 0.96, keeps the lows above zero.
            close = std::max(1.0, close + step);
            const double spread = static_cast<double>(seed % 97) / 100.0;
            // The last time stamp is 1600000000 + 999,999 * 60 = 1,659,999,940, which still fits a
            // 32-bit integer. High and low are taken outside open and close, so each bar is
            // consistent.
            generated.push_back({1600000000 + i * 60, static_cast<float>(open),
                                 static_cast<float>(std::max(open, close) + spread),
                                 static_cast<float>(std::min(open, close) - spread), static_cast<float>(close),
                                 static_cast<float>(100 + seed % 900), 0.0F, 0, 0});
        }
        return generated;
    }();
    return bars;
}

// Widens the closes into one contiguous series, the form EmaInto reads. HandEma builds it anew on
// each call, so the copy counts towards its time.
std::vector<double> Closes()
{
    std::vector<double> closes(Bars().size());
    for (std::size_t i = 0; i < closes.size(); ++i) {
        closes[i] = Bars()[i].close;
    }
    return closes;
}

// A formula with its parameter defaults. The hand-written loops have the same periods built in as
// numbers, so a changed default needs the matching loop changed too, or Compare reports a
// mismatch.
struct FormulaSpec
{
    const wchar_t* text;
    std::vector<std::pair<const wchar_t*, float>> params;
};

const FormulaSpec kMa{L"MA20:MA(CLOSE,20);", {}};
const FormulaSpec kEma{L"EMA12:EMA(CLOSE,12);", {}};
const FormulaSpec kMacd{L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\nDEA:EMA(DIF,MID);\nMACD:(DIF-DEA)*2,COLORSTICK;",
                        {{L"short", 12}, {L"long", 26}, {L"mid", 9}}};
// RSV is an intermediate assigned with :=, and HandKdj returns only K, D and J, so the engine has
// to report three output lines.
const FormulaSpec kKdj{L"RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\nK:SMA(RSV,M1,1);\nD:SMA(K,M2,1);\n"
                       L"J:3*K-2*D;",
                       {{L"n", 9}, {L"m1", 3}, {L"m2", 3}}};
const FormulaSpec kRsi{L"LC:=REF(CLOSE,1);\nRSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;\n"
                       L"RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;\n"
                       L"RSI3:SMA(MAX(CLOSE-LC,0),N3,1)/SMA(ABS(CLOSE-LC),N3,1)*100;",
                       {{L"n1", 6}, {L"n2", 12}, {L"n3", 24}}};
const FormulaSpec kBoll{L"BOLL:MA(CLOSE,M);\nUB:BOLL+2*STD(CLOSE,M);\nLB:BOLL-2*STD(CLOSE,M);", {{L"m", 20}}};

// Names and defaults are stored under the same index, so the two arrays stay paired; a
// specification without parameters leaves the count at 0.
std::unique_ptr<CFormularContent> Definition(const FormulaSpec& spec)
{
    auto definition = CFormularContent::CreateObject();
    definition->m_name = L"BENCH";
    definition->m_text = spec.text;
    definition->m_fixed.paramCount = static_cast<std::uint8_t>(spec.params.size());
    for (std::size_t index = 0; index < spec.params.size(); ++index) {
        definition->m_paramNames[index] = spec.params[index].first;
        definition->m_fixed.defaults[index] = spec.params[index].second;
    }
    return definition;
}

// The request only points at the shared bars and at the caller's definition, so the definition has
// to stay alive through the call. The finished evaluator comes back through the reference argument
// and passes to the caller, whose release of it is the teardown.
std::unique_ptr<CFormularCompute> RunEngine(CFormularContent& definition)
{
    FormularComputeRequest request;
    // The end index is inclusive: 999,999 for a million bars.
    request.endIndex = kBarCount - 1;
    request.bars = Bars().data();
    request.formula = &definition;
    request.name = definition.m_name;
    request.periodKey = 35;
    std::unique_ptr<CFormularCompute> evaluator;
    CreateFormularCompute(evaluator, request);
    return evaluator;
}

// One result line of a hand-written loop: its values and the first bar holding one.
struct HandLine
{
    // One entry per bar; those before begin keep their initial 0.0 and are not compared.
    std::vector<double> values;
    int begin;
};

// Moves the lines into a list (an initializer list would copy them).
template <class... Line>
std::vector<HandLine> Lines(Line&&... lines)
{
    // The fold appends from left to right, and this order is the line index by which Compare pairs
    // the lines with the engine's output.
    std::vector<HandLine> list;
    (list.push_back(std::forward<Line>(lines)), ...);
    return list;
}

// The dividend is tested first, so 0/0 gives 0 and not the previous value. With a previous value
// of 0.7, (3, 4) gives 0.75, (0, 0) gives 0 and (5, 0) gives 0.7.
double Quotient(double dividend, double divisor, double previous)
{
    if (std::fabs(dividend) < 1e-7) {
        return 0.0;
    }
    return std::fabs(divisor) < 1e-7 ? previous : dividend / divisor;
}

// Keeps a running sum instead of adding 20 closes per bar. At bar 19 it holds bars 0 to 19, the
// first full window; at bar 20 it gains bar 20 and loses bar 0.
std::vector<HandLine> HandMa()
{
    HandLine ma{std::vector<double>(kBarCount), 19};
    const std::vector<KLineBar>& bars = Bars();
    double sum = 0.0;
    for (int j = 0; j < kBarCount; ++j) {
        sum += bars[j].close;
        if (j >= 20) {
            sum -= bars[j - 20].close;
        }
        if (j >= 19) {
            ma.values[j] = sum / 20;
        }
    }
    return Lines(std::move(ma));
}

// EMA seeded with the value at its first bar, as the formula language defines it.
void EmaInto(const double* x, int first, int period, std::vector<double>& out)
{
    const double divisor = period + 1;
    double average = x[first];
    out[first] = average;
    for (int j = first + 1; j < kBarCount; ++j) {
        // With period 12 the divisor is 13, so an average of 10 and a new value of 23 give 10 + 2
        // * 13 / 13 = 12.
        average = average + 2.0 * (x[j] - average) / divisor;
        out[j] = average;
    }
}

// The first result is at bar 11, the twelfth bar, and equals its close; the eleven closes before
// it have no influence.
std::vector<HandLine> HandEma()
{
    const std::vector<double> closes = Closes();
    HandLine ema{std::vector<double>(kBarCount), 11};
    EmaInto(closes.data(), 11, 12, ema.values);
    return Lines(std::move(ema));
}

std::vector<HandLine> HandMacd()
{
    const std::vector<KLineBar>& bars = Bars();
    HandLine dif{std::vector<double>(kBarCount), 25};
    HandLine dea{std::vector<double>(kBarCount), 33};
    HandLine macd{std::vector<double>(kBarCount), 33};
    // Each average starts from the close at its own first bar, 12 - 1 = 11 and 26 - 1 = 25, so
    // their difference exists from bar 25 on.
    double fast = bars[11].close;
    double slow = bars[25].close;
    for (int j = 12; j < kBarCount; ++j) {
        fast = fast + 2.0 * (bars[j].close - fast) / 13;
        // Bar 25 is the seed of the slow average, so its updates begin one bar later, while the
        // fast one has been running since bar 12.
        if (j > 25) {
            slow = slow + 2.0 * (bars[j].close - slow) / 27;
        }
        if (j >= 25) {
            dif.values[j] = fast - slow;
        }
    }
    // DIF starts at bar 25 and its nine-bar average needs eight more, hence 33. The seed is DIF at
    // that bar, so the loop above has to be finished first.
    double signal = dif.values[33];
    for (int j = 33; j < kBarCount; ++j) {
        if (j > 33) {
            signal = signal + 2.0 * (dif.values[j] - signal) / 10;
        }
        dea.values[j] = signal;
        macd.values[j] = (dif.values[j] - signal) * 2;
    }
    return Lines(std::move(dif), std::move(dea), std::move(macd));
}

std::vector<HandLine> HandKdj()
{
    const std::vector<KLineBar>& bars = Bars();
    std::vector<double> rsv(kBarCount);
    double previous = 0.0;
    for (int j = 0; j < kBarCount; ++j) {
        // The window is the nine bars j - 8 to j, cut short at the start of the series: at bar 3
        // it covers bars 0 to 3. The oldest bar seeds both extremes and the inner loop adds the
        // rest.
        double highest = bars[std::max(0, j - 8)].high;
        double lowest = bars[std::max(0, j - 8)].low;
        for (int k = std::max(0, j - 7); k <= j; ++k) {
            highest = std::max(highest, static_cast<double>(bars[k].high));
            lowest = std::min(lowest, static_cast<double>(bars[k].low));
        }
        // Holds the ratio before scaling, so that a window with no height can repeat the last one;
        // the factor 100 is applied only on storing.
        previous = Quotient(bars[j].close - lowest, highest - lowest, previous);
        rsv[j] = previous * 100;
    }
    HandLine k{std::vector<double>(kBarCount), 2};
    HandLine d{std::vector<double>(kBarCount), 4};
    HandLine jLine{std::vector<double>(kBarCount), 4};
    // The smoothing starts from the plain mean of the first three values, which puts the first K
    // at bar 2. After that K weighs 2 to 1 against the new value: K 50 and RSV 80 give (100 + 80)
    // / 3 = 60.
    double kValue = (rsv[0] + rsv[1] + rsv[2]) / 3;
    k.values[2] = kValue;
    for (int j = 3; j < kBarCount; ++j) {
        kValue = (kValue * 2 + rsv[j]) / 3;
        k.values[j] = kValue;
    }
    // D smooths K in the same way, and K begins at bar 2, so its seed takes bars 2 to 4 and D
    // begins at bar 4.
    double dValue = (k.values[2] + k.values[3] + k.values[4]) / 3;
    for (int j = 4; j < kBarCount; ++j) {
        // The seed already contains K of bar 4; updating there would count it twice.
        if (j > 4) {
            dValue = (dValue * 2 + k.values[j]) / 3;
        }
        d.values[j] = dValue;
        // Needs D, so it begins at bar 4 as well. K 60 and D 50 give 180 - 100 = 80, and J may
        // leave the range 0 to 100.
        jLine.values[j] = 3 * k.values[j] - 2 * dValue;
    }
    return Lines(std::move(k), std::move(d), std::move(jLine));
}

std::vector<HandLine> HandRsi()
{
    const std::vector<KLineBar>& bars = Bars();
    std::vector<HandLine> lines;
    // The periods follow the order of RSI1, RSI2 and RSI3 in the formula, since lines are compared
    // by position.
    for (const int n : {6, 12, 24}) {
        HandLine rsi{std::vector<double>(kBarCount), n};
        const int seedEnd = n; // the first n changes are bars 1 .. n
        double up = 0.0;
        double all = 0.0;
        for (int j = 1; j <= seedEnd; ++j) {
            const double change = static_cast<double>(bars[j].close) - bars[j - 1].close;
            up += std::max(change, 0.0);
            all += std::fabs(change);
        }
        // The sums become means here, which seed the smoothing; the first result is therefore at
        // bar n.
        up /= n;
        all /= n;
        double previous = 0.0;
        for (int j = seedEnd; j < kBarCount; ++j) {
            if (j > seedEnd) {
                const double change = static_cast<double>(bars[j].close) - bars[j - 1].close;
                // The old mean weighs n - 1 and the new change 1: for n = 6, a mean of 2 and a
                // rise of 8 give (10 + 8) / 6 = 3.
                up = (up * (n - 1) + std::max(change, 0.0)) / n;
                all = (all * (n - 1) + std::fabs(change)) / n;
            }
            // The mean rise cannot exceed the mean change, so a flat stretch passes the dividend
            // test in Quotient and gives 0.
            previous = Quotient(up, all, previous);
            rsi.values[j] = previous * 100;
        }
        lines.push_back(std::move(rsi));
    }
    return lines;
}

// Running sums of the closes and of their squares give mean and deviation without a second pass
// over the window; both must drop the same old bar.
std::vector<HandLine> HandBoll()
{
    const std::vector<KLineBar>& bars = Bars();
    HandLine mid{std::vector<double>(kBarCount), 19};
    HandLine upper{std::vector<double>(kBarCount), 19};
    HandLine lower{std::vector<double>(kBarCount), 19};
    double s1 = 0.0;
    double s2 = 0.0;
    for (int j = 0; j < kBarCount; ++j) {
        const double x = bars[j].close;
        s1 += x;
        s2 += x * x;
        if (j >= 20) {
            const double old = bars[j - 20].close;
            s1 -= old;
            s2 -= old * old;
        }
        if (j >= 19) {
            const double mean = s1 / 20;
            // The sample deviation, divided by 19 and not 20. Ten closes of 1 and ten of 3 give s1
            // = 40 and s2 = 100, so 400 / 20 / 19 = 1.053, a deviation of 1.026 and an upper band
            // of 4.052. The absolute value keeps a tiny negative rounding result out of the square
            // root.
            const double deviation = std::sqrt(std::fabs(20 * s2 - s1 * s1) / 20 / 19);
            mid.values[j] = mean;
            upper.values[j] = mean + 2 * deviation;
            lower.values[j] = mean - 2 * deviation;
        }
    }
    return Lines(std::move(mid), std::move(upper), std::move(lower));
}

// The largest difference between engine and hand-written results, relative to the values; an
// error text when their lines or ranges differ.
std::string Compare(const CFormularCompute& engine, const std::vector<HandLine>& hand, double& largest)
{
    // Set before the early returns, so the caller has a defined value even when the lines cannot
    // be compared.
    largest = 0.0;
    if (engine.GetOutputCount() != static_cast<int>(hand.size())) {
        return "line counts differ";
    }
    for (std::size_t line = 0; line < hand.size(); ++line) {
        const ARRAY_BE& output = engine.GetOutputLine(static_cast<int>(line));
        if (output.begin != hand[line].begin || output.end != kBarCount - 1) {
            return "ranges differ on line " + std::to_string(line) + ": " + std::to_string(output.begin) + " vs " +
                   std::to_string(hand[line].begin);
        }
        for (int j = output.begin; j <= output.end; ++j) {
            const double expected = hand[line].values[j];
            // Relative above 1 and absolute below it, so expected values near zero do not inflate
            // the result: 0.0018 off at 1800 counts as 0.000001.
            const double difference = std::fabs(output.values[j] - expected) / std::max(1.0, std::fabs(expected));
            largest = std::max(largest, difference);
        }
    }
    // An empty text means the results agree.
    return largest < 1e-6 ? std::string() : "values differ by " + std::to_string(largest);
}

// Checks the engine against the hand-written loop before the timed loop and skips the benchmark
// with the error text on a mismatch, so no time is reported for differing results.
void BenchEngine(benchmark::State& state, const FormulaSpec& spec, std::vector<HandLine> (*hand)())
{
    auto definition = Definition(spec);
    double largest = 0.0;
    // The temporary evaluator lives until the end of this statement, long enough for Compare to
    // read its lines by reference.
    const std::string mismatch = Compare(*RunEngine(*definition), hand(), largest);
    if (!mismatch.empty()) {
        state.SkipWithError(mismatch.c_str());
        return;
    }
    for (auto _ : state) {
        // Created and destroyed inside the loop, so each iteration pays for the evaluator's
        // construction and teardown; only the definition is reused.
        std::unique_ptr<CFormularCompute> evaluator = RunEngine(*definition);
        benchmark::DoNotOptimize(evaluator->GetOutputLine(0).values);
    }
    state.counters["max_rel_diff"] = largest;
    state.SetItemsProcessed(state.iterations() * kBarCount);
}

// The result lines are freed within each iteration, as the evaluator is in BenchEngine, so both
// sides pay for allocation and release.
void BenchHand(benchmark::State& state, std::vector<HandLine> (*hand)())
{
    for (auto _ : state) {
        std::vector<HandLine> lines = hand();
        benchmark::DoNotOptimize(lines.front().values.data());
    }
    state.SetItemsProcessed(state.iterations() * kBarCount);
}

// Each engine benchmark below is paired with one that times the same hand-written function it was
// checked against.
void BM_FormulaEngine_Ma(benchmark::State& state)
{
    BenchEngine(state, kMa, HandMa);
}
void BM_HandWritten_Ma(benchmark::State& state)
{
    BenchHand(state, HandMa);
}
void BM_FormulaEngine_Ema(benchmark::State& state)
{
    BenchEngine(state, kEma, HandEma);
}
void BM_HandWritten_Ema(benchmark::State& state)
{
    BenchHand(state, HandEma);
}
void BM_FormulaEngine_Macd(benchmark::State& state)
{
    BenchEngine(state, kMacd, HandMacd);
}
void BM_HandWritten_Macd(benchmark::State& state)
{
    BenchHand(state, HandMacd);
}
void BM_FormulaEngine_Kdj(benchmark::State& state)
{
    BenchEngine(state, kKdj, HandKdj);
}
void BM_HandWritten_Kdj(benchmark::State& state)
{
    BenchHand(state, HandKdj);
}
void BM_FormulaEngine_Rsi(benchmark::State& state)
{
    BenchEngine(state, kRsi, HandRsi);
}
void BM_HandWritten_Rsi(benchmark::State& state)
{
    BenchHand(state, HandRsi);
}
void BM_FormulaEngine_Boll(benchmark::State& state)
{
    BenchEngine(state, kBoll, HandBoll);
}
void BM_HandWritten_Boll(benchmark::State& state)
{
    BenchHand(state, HandBoll);
}

BENCHMARK(BM_FormulaEngine_Ma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Ma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEngine_Ema)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Ema)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEngine_Macd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Macd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEngine_Kdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Kdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEngine_Rsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Rsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaEngine_Boll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten_Boll)->Unit(benchmark::kMillisecond);

// A typical five-line formula (the shipped DMI), compiled alone as the formula editor does.
void BM_FormulaCompiler_CompileFiveLines(benchmark::State& state)
{
    const CString text = L"MTR:=SUM(MAX(MAX(HIGH-LOW,ABS(HIGH-REF(CLOSE,1))),ABS(REF(CLOSE,1)-LOW)),N);\n"
                         L"HD:=HIGH-REF(HIGH,1);\nLD:=REF(LOW,1)-LOW;\nPDI:SUM(IF(HD>0 AND HD>LD,HD,0),N)*100/MTR;\n"
                         L"MDI:SUM(IF(LD>0 AND LD>HD,LD,0),N)*100/MTR;\n";
    // The constructor takes a pointer to bars; one value-initialized bar serves, as the loop only
    // compiles and asks for no results.
    const KLineBar bar{};
    for (auto _ : state) {
        CFormularComputeParent compiler(&bar, text);
        // The text refers to N, so the parameter is added before Compile.
        compiler.AddParam(L"n", 14);
        compiler.Compile();
        benchmark::DoNotOptimize(compiler.GetErrorPosition());
    }
}
BENCHMARK(BM_FormulaCompiler_CompileFiveLines)->Unit(benchmark::kMicrosecond);

} // namespace
