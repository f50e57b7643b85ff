// The quote grid's hot paths on a virtual grid of 5,000 rows x 20 columns, each against a baseline
// measured in the same run:
// - repainting the visible area after a quote flush changed 500 of its cells (and, for scale, after
//   all visible cells changed), against one fill of a surface of the grid's size;
// - sorting all rows by a numeric column, against std::sort of the same keys (in virtual mode by the
//   owner's comparer, and on a grid that keeps its own cells);
// - scrolling by one page (to and fro, and down through the whole list), against the same surface fill.

#include "ui/GridCtrl.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Wnd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 20;
constexpr int kWidth = 1000;
constexpr int kHeight = 620;
constexpr int kChangedCells = 500;

// The owner's quote table: texts as the board formats them, and the numeric key of column 2.
struct QuoteTable
{
    std::vector<std::vector<CString>> texts;
    std::vector<double> keys;

    QuoteTable()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> price(1.0, 40000.0);
        texts.resize(kRows);
        keys.resize(kRows);
        for (int row = 0; row < kRows; ++row) {
            keys[static_cast<std::size_t>(row)] = price(random);
            for (int col = 0; col < kColumns; ++col) {
                CString text;
                text.Format(L"%.2f", keys[static_cast<std::size_t>(row)] + col);
                texts[static_cast<std::size_t>(row)].push_back(text);
            }
        }
    }
};

QuoteTable& Table()
{
    static QuoteTable table;
    return table;
}

BOOL FillCell(GV_DISPLAY* display, LPARAM)
{
    GV_ITEM& item = display->item;
    item.strText = Table().texts[static_cast<std::size_t>(item.row)][static_cast<std::size_t>(item.col)];
    return TRUE;
}

// The keys the owner's comparer reads (set before the grid sorts).
const double* g_keys = nullptr;

bool KeyLess(int rowA, int rowB)
{
    return g_keys[rowA] < g_keys[rowB];
}

class Frame : public CWnd
{};

struct QuoteGrid
{
    Frame frame;
    CGridCtrl grid;

    QuoteGrid()
    {
        frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
        grid.Create(CRect(0, 0, kWidth, kHeight), &frame, 100);
        grid.SetVirtualMode(TRUE);
        grid.SetCallbackFunc(FillCell, 0);
        grid.SetVirtualCompare(KeyLess);
        grid.SetGridLines(GVL_HORZ | GVL_VERT);
        grid.SetColumnCount(kColumns);
        grid.SetRowCount(kRows + 1);
        grid.SetFixedRowCount(1);
        for (int col = 0; col < kColumns; ++col) {
            grid.SetColumnWidth(col, kWidth / kColumns);
        }
        grid.UpdateWindow();
    }
};

// A window that only fills its client area when it paints: the cost of putting one surface of
// the grid's size on the screen.
class FillWnd : public CWnd
{
protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, m_colour);
        m_colour ^= 0x010101;
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    COLORREF m_colour = RGB(30, 30, 30);
};

void BM_GridCtrl_FlushRepaint(benchmark::State& state)
{
    QuoteGrid quotes;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> anyRow(1, kRows);
    std::uniform_int_distribution<int> anyColumn(0, kColumns - 1);
    std::vector<CCellID> changed(kChangedCells);
    int repainted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (CCellID& cell : changed) {
            cell = CCellID(anyRow(random), anyColumn(random));
        }
        state.ResumeTiming();
        // One flush: every changed cell is redrawn through one DC; cells out of view are passed over.
        CDC* pDC = quotes.grid.GetDC();
        for (const CCellID& cell : changed) {
            repainted += quotes.grid.RedrawCell(cell.row, cell.col, pDC) ? 1 : 0;
        }
        quotes.grid.ReleaseDC(pDC);
    }
    state.SetLabel(std::to_string(kChangedCells) + " changed cells, " +
                   std::to_string(repainted / std::max<int>(static_cast<int>(state.iterations()), 1)) +
                   " of them in view");
}
BENCHMARK(BM_GridCtrl_FlushRepaint)->Unit(benchmark::kMillisecond);

// Every visible cell repainted at once: the cost of a page of quotes that all changed.
void BM_GridCtrl_VisibleAreaRepaint(benchmark::State& state)
{
    QuoteGrid quotes;
    for (auto _ : state) {
        quotes.grid.Invalidate(FALSE);
        quotes.grid.UpdateWindow();
    }
    const CGridCellRange visible = quotes.grid.GetVisibleNonFixedCellRange();
    state.SetLabel(std::to_string((visible.GetMaxRow() - visible.GetMinRow() + 1) *
                                  (visible.GetMaxCol() - visible.GetMinCol() + 1)) +
                   " visible cells");
}
BENCHMARK(BM_GridCtrl_VisibleAreaRepaint)->Unit(benchmark::kMillisecond);

void BM_GridCtrl_SurfaceFillBaseline(benchmark::State& state)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    FillWnd fill;
    fill.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &frame, 1);
    for (auto _ : state) {
        fill.Invalidate(FALSE);
        fill.UpdateWindow();
    }
}
BENCHMARK(BM_GridCtrl_SurfaceFillBaseline)->Unit(benchmark::kMillisecond);

// Times one std::sort of the keys, the baseline of the grid's sorts, and adds it to the total.
void TimeBaselineSort(std::vector<double>& keys, std::chrono::steady_clock::duration& total)
{
    keys = Table().keys;
    const auto start = std::chrono::steady_clock::now();
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
    total += std::chrono::steady_clock::now() - start;
}

// The baseline runs before the grid's sort in one iteration and after it in the next, so that
// neither finds the machine warmed by the other more often.
void TimeBaselineSortBefore(bool baselineFirst, std::vector<double>& keys, std::chrono::steady_clock::duration& total)
{
    if (baselineFirst) {
        TimeBaselineSort(keys, total);
    }
}

void TimeBaselineSortAfter(benchmark::State& state, bool& baselineFirst, std::vector<double>& keys,
                           std::chrono::steady_clock::duration& total)
{
    if (!baselineFirst) {
        state.PauseTiming();
        TimeBaselineSort(keys, total);
        state.ResumeTiming();
    }
    baselineFirst = !baselineFirst;
}

// The grid's sort time over the baseline's, both taken in the same iterations (so a change of the
// machine's load between two benchmarks does not move the ratio).
void ReportAgainstBaseline(benchmark::State& state, std::chrono::steady_clock::duration sorting,
                           std::chrono::steady_clock::duration baseline)
{
    state.counters["vs_std_sort"] =
        static_cast<double>(sorting.count()) / static_cast<double>(std::max<std::int64_t>(baseline.count(), 1));
}

void BM_GridCtrl_SortByNumericColumn(benchmark::State& state)
{
    QuoteGrid quotes;
    g_keys = Table().keys.data();
    std::vector<double> keys;
    std::chrono::steady_clock::duration sorting{};
    std::chrono::steady_clock::duration baseline{};
    bool baselineFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        quotes.grid.SetRowCount(1);
        quotes.grid.SetRowCount(kRows + 1);
        TimeBaselineSortBefore(baselineFirst, keys, baseline);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        quotes.grid.SortItems(2, TRUE);
        sorting += std::chrono::steady_clock::now() - start;
        TimeBaselineSortAfter(state, baselineFirst, keys, baseline);
    }
    ReportAgainstBaseline(state, sorting, baseline);
    state.SetLabel(std::to_string(kRows) + " rows");
}
BENCHMARK(BM_GridCtrl_SortByNumericColumn)->Unit(benchmark::kMillisecond);

// The same sort on a grid that keeps its own cells: the float comparer reads the texts as numbers.
void BM_GridCtrl_SortCellsByNumericColumn(benchmark::State& state)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    CGridCtrl grid;
    grid.Create(CRect(0, 0, kWidth, kHeight), &frame, 100);
    grid.SetColumnCount(kColumns);
    grid.SetRowCount(kRows + 1);
    grid.SetFixedRowCount(1);
    grid.SetColumnSortType(2, GVSORT_FLOAT);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            grid.SetItemText(row + 1, col, Table().texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
        }
    }
    std::vector<double> keys;
    std::chrono::steady_clock::duration sorting{};
    std::chrono::steady_clock::duration baseline{};
    bool baselineFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (int row = 0; row < kRows; ++row) {
            grid.SetItemText(row + 1, 2, Table().texts[static_cast<std::size_t>(row)][2]);
        }
        TimeBaselineSortBefore(baselineFirst, keys, baseline);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        grid.SortItems(2, TRUE);
        sorting += std::chrono::steady_clock::now() - start;
        TimeBaselineSortAfter(state, baselineFirst, keys, baseline);
    }
    ReportAgainstBaseline(state, sorting, baseline);
    state.SetLabel(std::to_string(kRows) + " rows of cells");
}
BENCHMARK(BM_GridCtrl_SortCellsByNumericColumn)->Unit(benchmark::kMillisecond);

void BM_GridCtrl_StdSortBaseline(benchmark::State& state)
{
    std::vector<double> keys;
    for (auto _ : state) {
        state.PauseTiming();
        keys = Table().keys;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetLabel(std::to_string(kRows) + " keys");
}
BENCHMARK(BM_GridCtrl_StdSortBaseline)->Unit(benchmark::kMillisecond);

void BM_GridCtrl_PageScroll(benchmark::State& state)
{
    QuoteGrid quotes;
    bool down = true;
    for (auto _ : state) {
        quotes.grid.SendMessage(WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
        quotes.grid.UpdateWindow();
        down = !down;
    }
}
BENCHMARK(BM_GridCtrl_PageScroll)->Unit(benchmark::kMillisecond);

// Paging down through the whole list, back to the top at its end: every page shows texts the grid
// has not drawn for a long time.
void BM_GridCtrl_PageScrollThroughList(benchmark::State& state)
{
    QuoteGrid quotes;
    for (auto _ : state) {
        const int before = quotes.grid.GetScrollPos32(SB_VERT);
        quotes.grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        if (quotes.grid.GetScrollPos32(SB_VERT) == before) {
            quotes.grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        }
        quotes.grid.UpdateWindow();
    }
}
BENCHMARK(BM_GridCtrl_PageScrollThroughList)->Unit(benchmark::kMillisecond);

} // namespace
