#pragma once
// PaneTreeBlob: one page of the main view as stored bytes. The split tree in pre-order, one entry
// per node, without a header or a length field (the store keeps the length beside the blob):
//
//   separator  byte 0 (any tag but 1 reads as a separator), a 40-byte PaneSplitRecord, then the
//              first subtree, then the second subtree
//   pane       byte 1, then the pane's saved state; its header's total size is the state's length
//
// Sequence numbers count the entries in pre-order from the caller's start; the reader ignores them.
//
// The reader trusts nothing in the bytes: every size is checked against the blob's length. A pane
// whose size does not fit drops that pane; a separator that loses one child becomes its other
// child; a subtree whose end cannot be found takes the rest of its parent with it. Nesting deeper
// than kMaxPaneTreeDepth and panes past kMaxPaneTreePanes are dropped. Every dropped part is named
// in the result's problems, for the run log. Plain C++, no windows: the pages and the fuzz target
// share it.

#include "workspace/PageRecords.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace pxr9::workspace {

inline constexpr int kMaxPaneTreeDepth = 32;
inline constexpr int kMaxPaneTreePanes = 64;
inline constexpr std::uint8_t kSeparatorTag = 0;
inline constexpr std::uint8_t kPaneTag = 1;

// One node of a page read from a blob, or to be written: a separator when `split` holds a record
// (then both children exist), else a pane with its saved state (header first).
struct PaneTreeEntry
{
    std::optional<PaneSplitRecord> split;
    std::vector<std::uint8_t> state;
    std::unique_ptr<PaneTreeEntry> first;
    std::unique_ptr<PaneTreeEntry> second;

    [[nodiscard]] bool IsPane() const { return !split.has_value(); }
    // The pane's header (zero-filled behind a shorter state); panes only.
    [[nodiscard]] PaneStateHeader Header() const;
};

struct PaneTreeReadResult
{
    std::unique_ptr<PaneTreeEntry> root; // null when nothing could be read
    std::vector<CString> problems;       // what was dropped or mended, and where
};

[[nodiscard]] PaneTreeReadResult ReadPaneTreeBlob(std::span<const std::uint8_t> blob);

// Writing, into a buffer that grows as entries are added.
// A separator entry with room for its record; the answer is where the record goes, so that the
// caller can fill it in once the first subtree has given the second child's number.
[[nodiscard]] std::size_t BeginSeparatorEntry(std::vector<std::uint8_t>& out);
void FillSeparatorEntry(std::vector<std::uint8_t>& out, std::size_t at, const PaneSplitRecord& record);
// A pane entry: the state with its header's sequence field set to `sequence`. A state shorter than
// its header is written as a zero-filled header.
void AppendPaneEntry(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> state, int sequence);
// Writes a whole tree, numbering its nodes from `sequence` upward.
void WritePaneTree(const PaneTreeEntry& root, std::vector<std::uint8_t>& out, int& sequence);

} // namespace pxr9::workspace
