/*
 * Turns stored bytes into a tree of panes and separators, and writes such a tree back. Reading is
 * one recursive descent in which each Subtree carries a node and the byte where it ended; that end
 * is the only way to find a second child. A lost node with a known end lets reading go on, while a
 * lost end stops it for whatever follows. Writing reserves a separator's record, writes both
 * subtrees and then fills the record, with one sequence counter running through the recursion.
 */
#include "workspace/PaneTreeBlob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pxr9::workspace {
namespace {

constexpr std::size_t kSplitRecordSize = sizeof(PaneSplitRecord);
// One tag byte plus the 40-byte record makes 41, so the first child of a separator at byte 0
// starts at byte 41.
constexpr std::size_t kSeparatorEntrySize = 1 + kSplitRecordSize;
// Stored rectangles are only a first guess (the page is laid out again at once); coordinates
// beyond this are damage and read as 0, so that no width or height can overflow.
constexpr std::int32_t kMaxCoordinate = 100'000;
constexpr double kMinRatio = 0.01;

std::int32_t ReadInt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Copied rather than cast, because the tag bytes leave records at unaligned offsets. The
    // caller must have checked that four bytes are there.
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

std::int32_t SaneCoordinate(std::int32_t value)
{
    // Resets instead of clamping: 100000 is kept, 100001 becomes 0.
    return value < -kMaxCoordinate || value > kMaxCoordinate ? 0 : value;
}

class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> blob) : m_blob(blob) {}

    // The subtree whose entry starts at `at`, and where it ends; no end when its extent could not
    // be found (the caller then cannot reach what follows it).
    struct Subtree
    {
        std::unique_ptr<PaneTreeEntry> node;
        std::optional<std::size_t> end;
    };

    Subtree Read(std::size_t at, int depth)
    {
        if (at >= m_blob.size()) {
            Note(L"entry at byte %d lies past the blob's end (%d bytes)", at, m_blob.size());
            return {};
        }
        if (m_blob[at] == kPaneTag)
            return ReadPane(at);
        return ReadSeparator(at, depth);
    }

    std::vector<CString> TakeProblems() { return std::move(m_problems); }

private:
    Subtree ReadPane(std::size_t at)
    {
        // Read has checked that `at` lies inside the blob, so this is at most the blob's size and
        // the room cannot wrap below 0.
        const std::size_t start = at + 1;
        const std::size_t room = m_blob.size() - start;
        if (room < kPaneStateHeaderSize) {
            Note(L"pane at byte %d: %d bytes left, fewer than its header", at, room);
            return {};
        }
        const std::int32_t total = ReadInt(m_blob, start + offsetof(PaneStateHeader, totalSize));
        // Also turns down a negative total. Past this check `end` cannot exceed the blob's size.
        if (total < kPaneStateHeaderSize || static_cast<std::size_t>(total) > room) {
            Note(L"pane at byte %d: total size %d does not fit the %d bytes left", at, total, room);
            return {};
        }
        const std::size_t end = start + static_cast<std::size_t>(total);
        if (m_panes >= kMaxPaneTreePanes) {
            Note(L"pane at byte %d: more than %d panes, dropped", at, kMaxPaneTreePanes);
            // The size is known, so the end is still returned: the 65th pane is lost, but the
            // entries after it can be reached.
            return {nullptr, end};
        }
        ++m_panes;
        auto node = std::make_unique<PaneTreeEntry>();
        node->state.assign(m_blob.begin() + static_cast<std::ptrdiff_t>(start),
                           m_blob.begin() + static_cast<std::ptrdiff_t>(end));
        return {std::move(node), end};
    }

    Subtree ReadSeparator(std::size_t at, int depth)
    {
        if (m_blob.size() - at < kSeparatorEntrySize) {
            Note(L"separator at byte %d: %d bytes left, fewer than its record", at, m_blob.size() - at);
            return {};
        }
        // Bounds the recursion. The root has depth 0, so separators are read at depths 0 to 31; a
        // pane may still sit at depth 32.
        if (depth >= kMaxPaneTreeDepth) {
            Note(L"separator at byte %d: nested deeper than %d, the rest is dropped", at, kMaxPaneTreeDepth);
            return {};
        }
        PaneSplitRecord record;
        std::memcpy(&record, m_blob.data() + at + 1, kSplitRecordSize);
        Mend(record, at);

        Subtree first = Read(at + kSeparatorEntrySize, depth + 1);
        // Tests the end, not the node: a pane dropped for the limit has no node, yet the second
        // subtree can still be found.
        if (!first.end) {
            Note(L"separator at byte %d: its first subtree is broken, the second cannot be found", at);
            return {};
        }
        Subtree second = Read(*first.end, depth + 1);
        if (!first.node || !second.node) {
            // The split goes with the lost child: the other child takes its place.
            if (first.node || second.node)
                Note(L"separator at byte %d: one child dropped, the other takes its place", at);
            // If the second subtree has no end, the first child survives here but the missing end
            // is passed up; a parent that holds this as its first subtree then drops it. With both
            // children gone the node is null.
            return {first.node ? std::move(first.node) : std::move(second.node), second.end};
        }
        auto node = std::make_unique<PaneTreeEntry>();
        node->split = record;
        node->first = std::move(first.node);
        node->second = std::move(second.node);
        return {std::move(node), second.end};
    }

    void Mend(PaneSplitRecord& record, std::size_t at)
    {
        record.left = SaneCoordinate(record.left);
        record.top = SaneCoordinate(record.top);
        record.right = SaneCoordinate(record.right);
        record.bottom = SaneCoordinate(record.bottom);
        // The isfinite test is needed because NaN fails both comparisons. A ratio of 1.5 becomes
        // 1.0, 0 becomes 0.01, and NaN or infinity becomes 0.5.
        if (!std::isfinite(record.ratio) || record.ratio > 1.0 || record.ratio < kMinRatio) {
            const double mended = std::isfinite(record.ratio) ? std::clamp(record.ratio, kMinRatio, 1.0) : 0.5;
            Note(L"separator at byte %d: ratio out of range, read as %.2f", at, mended);
            record.ratio = mended;
        }
    }

    template <typename... Args>
    void Note(const wchar_t* format, Args... args)
    {
        CString text;
        text.Format(format, static_cast<int>(args)...);
        m_problems.push_back(text);
    }

    // Chosen over the template for a double, which the template would cast to int and so break the
    // %.2f format.
    void Note(const wchar_t* format, std::size_t at, double ratio)
    {
        CString text;
        text.Format(format, static_cast<int>(at), ratio);
        m_problems.push_back(text);
    }

    // Only a view, so the blob must outlive the reader; pane states are copied out of it.
    std::span<const std::uint8_t> m_blob;
    std::vector<CString> m_problems;
    int m_panes = 0;
};

} // namespace

PaneStateHeader PaneTreeEntry::Header() const
{
    return ReadPaneStateHeader(state);
}

PaneTreeReadResult ReadPaneTreeBlob(std::span<const std::uint8_t> blob)
{
    PaneTreeReadResult result;
    if (blob.empty()) {
        result.problems.emplace_back(L"the blob is empty");
        return result;
    }
    Reader reader(blob);
    Reader::Subtree root = reader.Read(0, 0);
    result.root = std::move(root.node);
    result.problems = reader.TakeProblems();
    // Without a known end the number of leftover bytes cannot be told.
    if (root.end && *root.end < blob.size()) {
        CString text;
        text.Format(L"%d bytes after the page's last entry ignored", static_cast<int>(blob.size() - *root.end));
        result.problems.push_back(text);
    }
    return result;
}

std::size_t BeginSeparatorEntry(std::vector<std::uint8_t>& out)
{
    out.push_back(kSeparatorTag);
    // An offset, not a pointer, since adding the subtrees may move the buffer.
    const std::size_t at = out.size();
    out.resize(out.size() + kSplitRecordSize);
    return at;
}

void FillSeparatorEntry(std::vector<std::uint8_t>& out, std::size_t at, const PaneSplitRecord& record)
{
    std::memcpy(out.data() + at, &record, kSplitRecordSize);
}

// `state` must not point into `out`, whose storage may move at the first push_back.
void AppendPaneEntry(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> state, int sequence)
{
    out.push_back(kPaneTag);
    const std::size_t at = out.size();
    if (state.size() < kPaneStateHeaderSize) {
        PaneStateHeader header = ReadPaneStateHeader(state);
        header.headerSize = kPaneStateHeaderSize;
        // ReadPane refuses a total below the header size, so a zero left here would make the entry
        // unreadable.
        header.totalSize = kPaneStateHeaderSize;
        header.sequence = sequence;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
        out.insert(out.end(), bytes, bytes + sizeof(header));
        return;
    }
    out.insert(out.end(), state.begin(), state.end());
    std::memcpy(out.data() + at + offsetof(PaneStateHeader, sequence), &sequence, sizeof(sequence));
    // Taken from the real length, whatever the state's header says, because the reader finds the
    // next entry by it.
    const auto total = static_cast<std::int32_t>(state.size());
    std::memcpy(out.data() + at + offsetof(PaneStateHeader, totalSize), &total, sizeof(total));
}

// A separator must have both children. For a separator over two panes, counting from 0, the
// separator gets 0 and the panes 1 and 2, and `sequence` ends at 3. The record is a copy, so the
// tree keeps its old numbers.
void WritePaneTree(const PaneTreeEntry& root, std::vector<std::uint8_t>& out, int& sequence)
{
    if (root.IsPane()) {
        AppendPaneEntry(out, root.state, sequence++);
        return;
    }
    PaneSplitRecord record = *root.split;
    record.sequence = sequence++;
    const std::size_t at = BeginSeparatorEntry(out);
    record.firstSequence = sequence;
    WritePaneTree(*root.first, out, sequence);
    record.secondSequence = sequence;
    WritePaneTree(*root.second, out, sequence);
    FillSeparatorEntry(out, at, record);
}

} // namespace pxr9::workspace
