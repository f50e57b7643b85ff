/*
 * Edits the blocks of a watch list on working copies, so added, removed and moved codes reach the
 * list only when WriteBack runs. CopyNewBlocks has to run first, since the edits find a block by
 * name and change nothing when it has no copy. A copy keeps the edited codes and, apart from them,
 * the ids it started with; WriteBack needs both to tell a removed code from one the copy never
 * showed. Renaming is the exception and goes to the watch list at once.
 */
#include "quotes/logic/BlockEditModel.h"

#include "foundation/TextConvert.h"
#include "marketdata/ZiXuan.h"

#include <algorithm>
#include <utility>

namespace pxr9::quotes {

// The watch list is held by reference and must outlive the model.
BlockEditModel::BlockEditModel(CZiXuan& watchList, BlockCodeLookup lookup)
    : m_watchList(watchList), m_lookup(std::move(lookup))
{
}

void BlockEditModel::CopyNewBlocks()
{
    std::vector<ZiXuanBlock> blocks;
    m_watchList.GetBlocks(blocks);
    for (const ZiXuanBlock& block : blocks) {
        // A block copied earlier keeps its unsaved edits, so this can run again after blocks are
        // added.
        if (m_copies.contains(block.name))
            continue;
        WorkingCopy copy;
        for (const int codeId : block.codes) {
            // An id the lookup does not know stays out of both lists, which is what lets WriteBack
            // keep it in the block.
            if (const auto known = m_lookup(codeId); known && !Holds(copy.codes, codeId)) {
                copy.codes.push_back(*known);
                copy.listed.push_back(codeId);
            }
        }
        m_copies.emplace(block.name, std::move(copy));
    }
}

// Points into the live copy, so later edits show through it; fetch it again after RenameBlock,
// which moves the copy to another entry.
const std::vector<BlockCode>* BlockEditModel::Copy(const CString& block) const
{
    const auto found = m_copies.find(block);
    return found == m_copies.end() ? nullptr : &found->second.codes;
}

BlockEditModel::WorkingCopy* BlockEditModel::Find(const CString& block)
{
    const auto found = m_copies.find(block);
    return found == m_copies.end() ? nullptr : &found->second;
}

bool BlockEditModel::Holds(const std::vector<BlockCode>& codes, int codeId)
{
    return std::any_of(codes.begin(), codes.end(), [codeId](const BlockCode& entry) { return entry.codeId == codeId; });
}

bool BlockEditModel::ValidRow(const WorkingCopy* copy, int row)
{
    return copy != nullptr && row >= 0 && row < static_cast<int>(copy->codes.size());
}

BlockAddResult BlockEditModel::Add(const CString& block, const std::vector<int>& codes)
{
    BlockAddResult result;
    WorkingCopy* copy = Find(block);
    if (copy == nullptr)
        return result;
    // A full block is reported even when the given codes are all duplicates or unknown.
    if (static_cast<int>(copy->codes.size()) >= kMaxCodes) {
        result.stop = BlockAddStop::FullBeforeAdding;
        return result;
    }
    for (const int codeId : codes) {
        if (Holds(copy->codes, codeId))
            continue;
        const auto known = m_lookup(codeId);
        if (!known)
            continue;
        // Tested after the skips, so only a code that would really be added stops the loop: with
        // one place left and two new codes, one is added and the result is FullWhileAdding.
        if (static_cast<int>(copy->codes.size()) >= kMaxCodes) {
            result.stop = BlockAddStop::FullWhileAdding;
            break;
        }
        copy->codes.push_back(*known);
        ++result.added;
    }
    return result;
}

int BlockEditModel::Remove(const CString& block, const std::vector<int>& rows)
{
    WorkingCopy* copy = Find(block);
    if (copy == nullptr)
        return 0;
    // Rows are turned into ids before anything is erased, because each erase would shift the rows
    // after it.
    std::vector<int> codes;
    for (const int row : rows) {
        if (ValidRow(copy, row))
            codes.push_back(copy->codes[static_cast<std::size_t>(row)].codeId);
    }
    const auto before = copy->codes.size();
    std::erase_if(copy->codes, [&codes](const BlockCode& entry) {
        return std::find(codes.begin(), codes.end(), entry.codeId) != codes.end();
    });
    return static_cast<int>(before - copy->codes.size());
}

void BlockEditModel::RemoveAll(const CString& block)
{
    // The starting ids stay, so WriteBack takes these codes out of the block as well.
    if (WorkingCopy* copy = Find(block))
        copy->codes.clear();
}

// Returns the row the code ends up in, or -1 when nothing moved; MoveUp on row 0 and MoveDown on
// the last row end here as invalid targets.
int BlockEditModel::MoveTo(const CString& block, int row, int target)
{
    WorkingCopy* copy = Find(block);
    if (!ValidRow(copy, row) || !ValidRow(copy, target) || row == target)
        return -1;
    auto& codes = copy->codes;
    BlockCode entry = std::move(codes[static_cast<std::size_t>(row)]);
    codes.erase(codes.begin() + row);
    // The target counts rows after the erase, so it fits both directions: in A B C D, moving row 1
    // to row 3 gives A C D B.
    codes.insert(codes.begin() + target, std::move(entry));
    return target;
}

int BlockEditModel::MoveUp(const CString& block, int row)
{
    return MoveTo(block, row, row - 1);
}

int BlockEditModel::MoveDown(const CString& block, int row)
{
    return MoveTo(block, row, row + 1);
}

int BlockEditModel::MoveToTop(const CString& block, int row)
{
    return MoveTo(block, row, 0);
}

int BlockEditModel::MoveToBottom(const CString& block, int row)
{
    const WorkingCopy* copy = Find(block);
    return copy == nullptr ? -1 : MoveTo(block, row, static_cast<int>(copy->codes.size()) - 1);
}

int BlockEditModel::RenameBlock(const CString& block, const CString& newName)
{
    const int result = m_watchList.RenameBlock(block, newName);
    if (result == CZiXuan::kDone) {
        // The copy must follow the new name, or WriteBack would not find it and its edits would be
        // lost.
        if (auto node = m_copies.extract(block); !node.empty())
            m_copies.insert_or_assign(newName, std::move(node.mapped()));
    }
    return result;
}

bool BlockEditModel::WriteBack()
{
    struct Planned
    {
        CString block;
        std::vector<UINT> codes;
    };
    // Every block's new codes are worked out before the first is written.
    std::vector<ZiXuanBlock> blocks;
    m_watchList.GetBlocks(blocks);
    std::vector<Planned> planned;
    for (const ZiXuanBlock& block : blocks) {
        const WorkingCopy* copy = Find(block.name);
        if (copy == nullptr)
            continue; // a block the editor never listed is left as it is
        std::vector<int> codes;
        for (const BlockCode& entry : copy->codes)
            codes.push_back(entry.codeId);
        for (const int codeId : block.codes) {
            // Not listed means unknown to the lookup or put in the block since the copy was made;
            // such codes go to the end. With 10, 20, 30 stored, 20 unknown and 30 removed here,
            // 10, 20 is written.
            const bool listed = std::find(copy->listed.begin(), copy->listed.end(), codeId) != copy->listed.end();
            if (!listed && std::find(codes.begin(), codes.end(), codeId) == codes.end())
                codes.push_back(codeId);
        }
        if (codes != block.codes)
            planned.push_back({block.name, std::vector<UINT>(codes.begin(), codes.end())});
    }
    for (const Planned& block : planned)
        m_watchList.SetBlockCodes(block.block, block.codes);
    return m_watchList.SaveToStore();
}

CString CutBlockName(const CString& name)
{
    CString cut;
    std::size_t bytes = 0;
    for (int index = 0; index < name.GetLength(); ++index) {
        const CString character(name.GetAt(index));
        // Characters are measured one at a time in ANSI bytes, so a two-byte character that would
        // pass the limit is dropped whole.
        bytes += CStringToAnsi(character).size();
        if (bytes > static_cast<std::size_t>(kMaxBlockNameBytes))
            break;
        cut += character;
    }
    return cut;
}

bool IsValidBlockName(const CString& name)
{
    for (int index = 0; index < name.GetLength(); ++index) {
        const wchar_t character = name.GetAt(index);
        const bool asciiLetterOrDigit = (character >= L'0' && character <= L'9') ||
                                        (character >= L'a' && character <= L'z') ||
                                        (character >= L'A' && character <= L'Z');
        // Up to 128 only ASCII letters and digits pass, so a space or underscore fails; higher
        // characters are accepted, and so is an empty name.
        if (!asciiLetterOrDigit && character <= 128)
            return false;
    }
    return true;
}

} // namespace pxr9::quotes
