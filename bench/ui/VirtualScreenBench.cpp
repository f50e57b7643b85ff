// Painting of a windowless host: 200 controls on a 1000 x 800 host, a tenth of them invalidated
// before each frame, against the hand-written baseline of filling the whole surface once.

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "platform/gui/Wnd.h"
#include "ui/VirtualScreen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A cell is 1000 / 20 = 50 wide and 800 / 10 = 80 high. Both divide without remainder, so the 200
// cells cover the host with no gap.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kColumns = 20;
constexpr int kRows = 10;

// A control that paints what a quote cell paints: a fill, a frame line and a short text.
class CellControl : public CVirtualWnd
{
public:
    // Keeps the size because OnPaint receives only a layer and a DC. Painting then works in the
    // cell's own coordinates, from 0, 0.
    void OnCreate(CVirtualScreen*, int width, int height) override { m_size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        // The scene has three layers, and the cell has content on the first alone.
        if (layerId != 0) {
            return;
        }
        pDC->FillSolidRect(0, 0, m_size.cx, m_size.cy, RGB(30, 30, 30));
        // The frame line takes the last pixel row, y = 79 in a cell 80 high.
        pDC->FillSolidRect(0, m_size.cy - 1, m_size.cx, 1, RGB(52, 52, 52));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(214, 214, 214));
        pDC->TextOut(4, 4, CString(L"1234.56"));
    }

private:
    CSize m_size;
};

class Frame : public CWnd
{};

// The vector owns the controls and the host gets bare pointers, so a cell must stay alive for as
// long as the host may paint it.
struct Scene
{
    Frame frame;
    CVirtualScreen host;
    std::vector<std::unique_ptr<CellControl>> cells;

    Scene()
    {
        // Parent window, host, layers and children are created in this order, as each step builds
        // on the one before.
        frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
        host.CreateHost(CRect(0, 0, kWidth, kHeight), &frame, 1);
        for (int layer = 0; layer < 3; ++layer) {
            host.CreateLayer(layer);
        }
        const int cellWidth = kWidth / kColumns;
        const int cellHeight = kHeight / kRows;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                auto cell = std::make_unique<CellControl>();
                host.AddChild(
                    cell.get(), nullptr, TRUE,
                    CRect(column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight));
                cells.push_back(std::move(cell));
            }
        }
        // Does the first full paint here, so the timed loop starts with nothing left to paint but
        // its own invalidated cells.
        host.UpdateWindow();
    }
};

void BM_VirtualScreen_PaintTenthDirty(benchmark::State& state)
{
    Scene scene;
    std::size_t next = 0;
    // 200 / 10 = 20 cells.
    const std::size_t dirtyPerFrame = scene.cells.size() / 10;
    for (auto _ : state) {
        for (std::size_t i = 0; i < dirtyPerFrame; ++i) {
            // Steps of 7 spread the dirty cells over the host: from 0 they are 0, 7, 14 up to 133.
            // The span of 133 is below 200, so no cell is picked twice in a frame, even when the
            // index wraps.
            scene.host.InvalidateChild(0, scene.cells[(next + i * 7) % scene.cells.size()].get());
        }
        // Moves the pattern on by one cell per frame, so it returns to its start after 200 frames.
        next = (next + 1) % scene.cells.size();
        scene.host.UpdateWindow();
    }
    state.SetLabel("200 controls, 10% dirty per frame");
}
BENCHMARK(BM_VirtualScreen_PaintTenthDirty)->Unit(benchmark::kMicrosecond);

// Baseline: one fill of a surface of the host's size.
void BM_VirtualScreen_FullSurfaceFill(benchmark::State& state)
{
    Frame frame;
    frame.CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 0);
    CDC* windowDC = frame.GetDC();
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(windowDC, kWidth, kHeight);
    CBitmap* previous = memory.SelectObject(&bitmap);
    COLORREF colour = RGB(30, 30, 30);
    for (auto _ : state) {
        memory.FillSolidRect(0, 0, kWidth, kHeight, colour);
        // Flips the lowest bit of each channel, so the fill alternates between 30 and 31 and no
        // two fills in a row have the same colour.
        colour ^= 0x010101;
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    memory.SelectObject(previous);
    frame.ReleaseDC(windowDC);
}
BENCHMARK(BM_VirtualScreen_FullSurfaceFill)->Unit(benchmark::kMicrosecond);

} // namespace
