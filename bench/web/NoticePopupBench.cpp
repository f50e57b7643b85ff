// The notice pop-up showing a pushed notice as large as one text of the gateway's frames carries
// (16,384 characters): shown and painted once, then painted again. The body is a run of zero-width
// spaces (all of it fits one line, the case that used to measure every start of the line) or a
// title of short words; the baseline is the same length of plain letters, which fill a line after
// a few dozen characters.

#include "bench/support/BenchmarkTeardown.h"
#include "platform/core/Paths.h"
#include "platform/gui/MessagePump.h"
#include "web/windows/NoticePopups.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// The most characters one text of a gateway frame holds.
constexpr int kLargestText = 16384;

// The language tables and images are copied beside the programs, not beside the benchmarks.
CString ResourceDir()
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return CString((exe.parent_path().parent_path() / "bin").c_str());
}

enum class Text
{
    ZeroWidthBody,
    PlainBody,
    WordTitle,
    PlainTitle,
};

PushNotice NoticeOf(Text kind)
{
    PushNotice notice;
    notice.detailId = 7;
    notice.popKind = kPushPopLower;
    notice.ctime = L"2026-12-16 09:30:00";
    notice.title = L"Notice";
    notice.content = L"Body";
    const auto length = static_cast<std::size_t>(kLargestText);
    switch (kind) {
    case Text::ZeroWidthBody:
        notice.content = CString(std::wstring(length, L'\u200B').c_str());
        break;
    case Text::PlainBody:
        notice.content = CString(std::wstring(length, L'x').c_str());
        break;
    case Text::WordTitle: {
        std::wstring words;
        while (words.size() + 3 <= length)
            words += L"ab ";
        notice.title = CString(words.c_str());
        break;
    }
    case Text::PlainTitle:
        notice.title = CString(std::wstring(length, L'x').c_str());
        break;
    }
    return notice;
}

struct PopupScene
{
    pxr9::core::ScopedAppDir appDir{ResourceDir()};
    pxr9::web::NoticePopups popups{[] { return false; }, [](int) {}};

    void Show(const PushNotice& notice)
    {
        popups.ShowNoticePopup(notice, L"notice");
        pxr9::gui::MessagePump::ProcessPending();
    }
};

PopupScene& Scene()
{
    static auto* scene = [] {
        auto* made = new PopupScene();
        pxr9::bench::RunAtBenchmarksEnd([made] {
            made->popups.CloseAllPopups();
            delete made;
        });
        return made;
    }();
    return *scene;
}

void BM_NoticePopup_Show(benchmark::State& state, Text kind)
{
    PopupScene& scene = Scene();
    const PushNotice notice = NoticeOf(kind);
    for (auto _ : state)
        scene.Show(notice);
}

void BM_NoticePopup_Repaint(benchmark::State& state, Text kind)
{
    PopupScene& scene = Scene();
    scene.Show(NoticeOf(kind));
    CNewPopDlg* popup = scene.popups.Popup();
    for (auto _ : state) {
        popup->Invalidate(FALSE);
        popup->UpdateWindow();
    }
}

} // namespace

// Each text beside its plain twin of the same length (the baseline measured in the same run).
BENCHMARK_CAPTURE(BM_NoticePopup_Show, ZeroWidthBody, Text::ZeroWidthBody)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticePopup_Show, PlainBody, Text::PlainBody)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticePopup_Show, WordTitle, Text::WordTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticePopup_Show, PlainTitle, Text::PlainTitle)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticePopup_Repaint, ZeroWidthBody, Text::ZeroWidthBody)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoticePopup_Repaint, PlainBody, Text::PlainBody)->Unit(benchmark::kMillisecond);
