// Feeds arbitrary bytes to the page layout reader (PaneTreeBlob with its PaneSplitRecord and
// PaneStateHeader/PageParam records), writes what it read and reads that again. Any out-of-bounds
// access, a second reading that reports damage or that differs in shape is a failure.

#include "workspace/PaneTreeBlob.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

int CountPanes(const pxr9::workspace::PaneTreeEntry* node)
{
    if (node == nullptr)
        return 0;
    if (node->IsPane())
        return 1;
    return CountPanes(node->first.get()) + CountPanes(node->second.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pxr9::workspace;
    const PaneTreeReadResult read = ReadPaneTreeBlob(std::span<const std::uint8_t>(data, size));
    if (read.root == nullptr)
        return 0;
    std::vector<std::uint8_t> blob;
    int sequence = 0;
    WritePaneTree(*read.root, blob, sequence);
    const PaneTreeReadResult again = ReadPaneTreeBlob(blob);
    if (!again.problems.empty() || CountPanes(again.root.get()) != CountPanes(read.root.get()))
        std::abort();
    return 0;
}
