// Parsing a 1 MB drawing-line file with CXmlDoc, against a hand-written baseline: one memchr pass over
// the same bytes.

#include "foundation/XmlDoc.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// A drawing-line file as the chart tools write it: a declaration, then one DrawLine element per
// line with its attributes, about 1 MB in UTF-8.
const std::string& DrawingFile()
{
    static const std::string text = [] {
        std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DrawLines>\r\n";
        for (int line = 0; file.size() < 1'000'000; ++line) {
            file += "<DrawLine type=\"" + std::to_string(line % 23) + "\" text=\"趋势线 " + std::to_string(line) +
                    "\" font=\"-12,0,0,0,400,0,0,0,134,0,0,0,0,宋体\" color=\"FF00FF\" begin_time=\"" +
                    std::to_string(1704164645 + line * 60) +
                    "\" begin_offset=\"0\" begin_price=\"2034.56\" "
                    "end_time=\"" +
                    std::to_string(1704168245 + line * 60) +
                    "\" end_offset=\"0\" "
                    "end_price=\"2041.12\" pointX_offset=\"3\"/>\r\n";
        }
        return file + "</DrawLines>\r\n";
    }();
    return text;
}

void BM_XmlDoc_Parse(benchmark::State& state)
{
    CXmlDoc doc;
    doc.SetDoc(CString(DrawingFile()));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.ParseDoc());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(DrawingFile().size()));
}
BENCHMARK(BM_XmlDoc_Parse)->Unit(benchmark::kMicrosecond);

void BM_XmlDoc_BaselineMemchr(benchmark::State& state)
{
    const std::string& bytes = DrawingFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(std::memchr(bytes.data(), '\x01', bytes.size())); // never found: one whole pass
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_XmlDoc_BaselineMemchr)->Unit(benchmark::kMicrosecond);

} // namespace
