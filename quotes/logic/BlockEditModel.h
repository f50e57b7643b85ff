#pragma once
// BlockEditModel: what the block editor edits, without the dialog. It keeps a working copy of
// every watch-list block (its known codes in block order, with their code texts and names) and
// changes only the copies until WriteBack writes them all into the watch list and saves it once.
// Creating, deleting and renaming a block act on the watch list at once (as the editor's buttons
// do); a renamed block keeps its working copy.
//
// Writing back removes only the codes the user removed: a code the block held that the editor
// never listed (unknown to the dictionary, or added to the block while the editor was open)
// stays in the block, after the user's codes.
//
// UI thread only; the watch list locks itself.

#include "platform/core/CString.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

class CZiXuan;

namespace pxr9::quotes {

struct BlockCode
{
    int codeId = 0;
    CString code; // the code text
    CString name; // the display name

    friend bool operator==(const BlockCode&, const BlockCode&) = default;
};

// A code's record for the lists; none for a code the dictionary does not know.
using BlockCodeLookup = std::function<std::optional<BlockCode>(int codeId)>;

enum class BlockAddStop
{
    None,
    // The block held the most codes already: nothing was added.
    FullBeforeAdding,
    // The block filled up while adding: the codes after that one were not added.
    FullWhileAdding,
};

struct BlockAddResult
{
    int added = 0;
    BlockAddStop stop = BlockAddStop::None;
};

class BlockEditModel final
{
public:
    static constexpr int kMaxCodes = 50;

    BlockEditModel(CZiXuan& watchList, BlockCodeLookup lookup);

    // Gives every block of the watch list that has no working copy one (its known codes).
    void CopyNewBlocks();
    // The working copy of a block; null for a block without one.
    [[nodiscard]] const std::vector<BlockCode>* Copy(const CString& block) const;

    // Appends the codes in order; codes unknown or in the copy already are skipped.
    BlockAddResult Add(const CString& block, const std::vector<int>& codes);
    // Removes the entries at the rows (of the copy); answers how many went.
    int Remove(const CString& block, const std::vector<int>& rows);
    void RemoveAll(const CString& block);
    // Each moves the entry at the row and answers its new row, or -1 when nothing moved.
    int MoveUp(const CString& block, int row);
    int MoveDown(const CString& block, int row);
    int MoveToTop(const CString& block, int row);
    int MoveToBottom(const CString& block, int row);

    // Renames the block in the watch list (its result code) and moves the working copy along.
    int RenameBlock(const CString& block, const CString& newName);

    // Writes every working copy that differs from its block into the watch list, then saves the
    // watch list; answers whether the save succeeded.
    bool WriteBack();

private:
    struct WorkingCopy
    {
        std::vector<BlockCode> codes;
        std::vector<int> listed; // the codes the editor listed when it made the copy
    };

    [[nodiscard]] WorkingCopy* Find(const CString& block);
    [[nodiscard]] static bool Holds(const std::vector<BlockCode>& codes, int codeId);
    [[nodiscard]] static bool ValidRow(const WorkingCopy* copy, int row);
    int MoveTo(const CString& block, int row, int target);

    CZiXuan& m_watchList;
    BlockCodeLookup m_lookup;
    std::map<CString, WorkingCopy> m_copies; // by block name; copies of deleted blocks stay
};

// The longest block name in bytes of the system code page.
inline constexpr int kMaxBlockNameBytes = 12;
// The name cut to whole characters that fit kMaxBlockNameBytes in the system code page.
[[nodiscard]] CString CutBlockName(const CString& name);
// True when every character is a digit, an ASCII letter or a character above code 128.
[[nodiscard]] bool IsValidBlockName(const CString& name);

} // namespace pxr9::quotes
