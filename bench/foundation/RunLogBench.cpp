// The run log written from four threads at a level that writes every line, against a hand-written
// baseline that appends the same lines to one open stream with one fwrite each.

#include "foundation/RunLog.h"
#include "platform/core/Paths.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const wchar_t* kFormat = L"CTradeData::PushCommand cmd=%d seq=%d symbol=%s price=%.5f";
constexpr const char* kBaselineLine = "[3] [2024-03-07 09:05:02] CTradeData::PushCommand cmd=4101 seq=123456 "
                                      "symbol=XAUUSD price=2034.56000\n";

// A temporary program folder with a log/ folder; removed when the last thread is done.
struct LogFolder
{
    LogFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pxr9-bench-XXXXXX").string();
        root = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(root / "log");
        appDir = std::make_unique<pxr9::core::ScopedAppDir>(CString(root.string()));
    }
    ~LogFolder()
    {
        appDir.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::unique_ptr<pxr9::core::ScopedAppDir> appDir;
};

std::unique_ptr<LogFolder> g_folder;
std::FILE* g_baselineFile = nullptr;

void BM_RunLog_WriteLine(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        g_folder = std::make_unique<LogFolder>();
        OpenRunLog(L"bench.txt");
        SetRunLogLevel(5);
    }
    for (auto _ : state)
        WriteRunLog(3, kFormat, 4101, 123456, L"XAUUSD", 2034.56);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        SetRunLogLevel(0);
        g_folder.reset();
    }
}
BENCHMARK(BM_RunLog_WriteLine)->Threads(4)->UseRealTime();

void BM_RunLog_BaselineFwrite(benchmark::State& state)
{
    if (state.thread_index() == 0) {
        g_folder = std::make_unique<LogFolder>();
        g_baselineFile = std::fopen((g_folder->root / "log" / "baseline.txt").c_str(), "a");
    }
    const std::size_t length = std::char_traits<char>::length(kBaselineLine);
    for (auto _ : state)
        std::fwrite(kBaselineLine, 1, length, g_baselineFile);
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        std::fclose(g_baselineFile);
        g_folder.reset();
    }
}
BENCHMARK(BM_RunLog_BaselineFwrite)->Threads(4)->UseRealTime();

} // namespace
