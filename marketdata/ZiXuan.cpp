/*
 * Keeps a short ordered list of named code lists, edits and reads it under one lock, and saves it
 * as a binary blob in the user's store. Lookups go through Find, which first maps a caption of the
 * default block in any supported language to its stored name. Edits such as AddBlock return kDone
 * or a negative reason and send a notice of what changed. Nested calls take the lock again, as
 * Clear does through SaveToStore and BuildSavedBlob, so it must be re-entrant. BeginRestore has to
 * run before a save can write, because it records which store the blocks belong to.
 */
#include "marketdata/ZiXuan.h"

#include "foundation/SyncObjectGuard.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/Dict.h"
#include "marketdata/TradeSide.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"

#include <algorithm>
#include <cstring>

namespace {

// Either text is accepted as a name of the default block, but only this one, in the base language,
// is stored.
constexpr UINT kDefaultBlockTextId = 13764;
constexpr UINT kWatchListAliasTextId = 11985;
// The names the default and the held-symbols blocks are shown under.
constexpr UINT kDefaultBlockShownTextId = 25788;
constexpr UINT kHeldBlockShownTextId = 25784;
constexpr UINT kWatchListFullTextId = 96330; // the watch list holds at most 20 products

// The default block's name, in its stored (simplified Chinese) form.
CString DefaultBlockName()
{
    return CTextRes::GetInstance()->LoadStringW(kDefaultBlockTextId, CTextRes::kBaseLanguage);
}

// Appends the value in the machine's own byte order; SaveToStore reads the leading count back the
// same way.
void AppendInt32(std::vector<unsigned char>& blob, std::int32_t value)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &value, sizeof(bytes));
    blob.insert(blob.end(), bytes, bytes + 4);
}

enum class Direction
{
    Next,
    Previous,
};

// The code after or before codeId in display order, wrapping round at the ends; the first code
// when codeId is not among them, and codeId itself when there are none.
int NeighbourCode(const std::vector<int>& codes, int codeId, Direction direction)
{
    if (codes.empty())
        return codeId;
    // With codes {5, 8, 9}, the next after 9 is 5 and the previous before 5 is 9; for 7 both
    // directions give 5.
    const auto found = std::find(codes.begin(), codes.end(), codeId);
    if (found == codes.end())
        return codes.front();
    if (direction == Direction::Previous)
        return found == codes.begin() ? codes.back() : *std::prev(found);
    const auto next = std::next(found);
    return next == codes.end() ? codes.front() : *next;
}

// The default block answers to its texts in every language, not only in the current one: the quote
// board's watch-list page carries the caption of the client settings in the interface language,
// and a chart page keeps the list name of the language it was opened in.
bool NamesDefaultBlock(const CString& name)
{
    using pxr9::glossa::LanguageLibrary;
    // Without this test an empty name would match any text that loads as empty.
    if (name.IsEmpty())
        return false;
    CTextRes& texts = *CTextRes::GetInstance();
    for (const LanguageLibrary library :
         {LanguageLibrary::SimplifiedChinese, LanguageLibrary::TraditionalChinese, LanguageLibrary::English}) {
        for (const UINT id : {kDefaultBlockTextId, kWatchListAliasTextId}) {
            if (name == texts.LoadStringIn(id, library))
                return true;
        }
    }
    return false;
}

} // namespace

// The held-symbols block is not covered here, so RemoveBlock and RenameBlock test IsHeld as well.
bool CZiXuan::IsProtected(const CString& name)
{
    return name == kWatchBlockName || NamesDefaultBlock(name);
}

CString CZiXuan::ShownName(const CString& name)
{
    CTextRes& texts = *CTextRes::GetInstance();
    if (name == kHeldBlockName)
        return texts.LoadStringW(kHeldBlockShownTextId, CTextRes::kCurrentLanguage);
    // Only the stored base-language name is translated. The other captions NamesDefaultBlock
    // accepts come back unchanged, so pass the name as the block holds it.
    if (name == texts.LoadStringW(kDefaultBlockTextId, CTextRes::kBaseLanguage))
        return texts.LoadStringW(kDefaultBlockShownTextId, CTextRes::kCurrentLanguage);
    return name;
}

CString CZiXuan::ResolveName(const CString& name)
{
    CTextRes& texts = *CTextRes::GetInstance();
    return NamesDefaultBlock(name) ? texts.LoadStringW(kDefaultBlockTextId, CTextRes::kBaseLanguage) : name;
}

CString CZiXuan::WatchListFullText()
{
    return CTextRes::GetInstance()->LoadStringW(kWatchListFullTextId, CTextRes::kCurrentLanguage);
}

// The caller must hold m_lock and drop the pointer before releasing it, since another thread could
// then remove the block. The result is null when no block has the resolved name.
ZiXuanBlock* CZiXuan::Find(const CString& name)
{
    const CString resolved = ResolveName(name);
    const auto found = std::find_if(m_blocks.begin(), m_blocks.end(),
                                    [&resolved](const ZiXuanBlock& block) { return block.name == resolved; });
    return found == m_blocks.end() ? nullptr : &*found;
}

const ZiXuanBlock* CZiXuan::Find(const CString& name) const
{
    // The other overload only searches, so both can share it; the result is const again here.
    return const_cast<CZiXuan*>(this)->Find(name);
}

bool CZiXuan::IsFull(const ZiXuanBlock& block)
{
    // A block with 49 codes takes one more, a block with 50 takes none. The held-symbols block may
    // grow past the limit.
    return !IsHeld(block.name) && static_cast<int>(block.codes.size()) >= kMaxCodesPerBlock;
}

bool CZiXuan::Init()
{
    SyncObjectGuard guard(m_lock);
    AddBlock(DefaultBlockName());
    AddBlock(kHeldBlockName);
    // Lets the next Clear save once more, as Clear does nothing while the flag is set.
    m_saved = false;
    return true;
}

void CZiXuan::Clear()
{
    SyncObjectGuard guard(m_lock);
    if (m_saved)
        return;
    m_saved = true;
    // The save must come before the removal, which empties both the list and m_storeFile; after it
    // SaveToStore would refuse to write.
    SaveToStore();
    RemoveAllBlocks();
}

// The layout is a 4-byte block count, then for each block a 50-byte name, a 4-byte code count and
// 4 bytes per code. One block with two codes takes 4 + 50 + 4 + 8 = 66 bytes.
std::vector<unsigned char> CZiXuan::BuildSavedBlob() const
{
    SyncObjectGuard guard(m_lock);
    std::vector<unsigned char> blob;
    // The count must leave out the same blocks as the loop below, or it would not match the blocks
    // that follow it.
    const auto saved =
        std::count_if(m_blocks.begin(), m_blocks.end(), [](const ZiXuanBlock& block) { return !IsHeld(block.name); });
    AppendInt32(blob, static_cast<std::int32_t>(saved));
    for (const ZiXuanBlock& block : m_blocks) {
        if (IsHeld(block.name))
            continue;
        // Names longer than the field's 25 units are cut to it.
        std::u16string name;
        for (wchar_t ch : block.name.Str()) {
            // A character above 0xFFFF needs a surrogate pair: for 0x1F600, v is 0xF600, which
            // gives 0xD83D and 0xDE00.
            if (ch > 0xFFFF) {
                const auto v = static_cast<std::uint32_t>(ch) - 0x10000;
                name.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
                name.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
            } else
                name.push_back(static_cast<char16_t>(ch));
        }
        // Shorter names are filled up with zeros, so the code count always follows 50 bytes after
        // the start of the name. A name of 25 units or more leaves no terminator.
        name.resize(kSavedNameUnits, u'\0');
        const auto* nameBytes = reinterpret_cast<const unsigned char*>(name.data());
        blob.insert(blob.end(), nameBytes, nameBytes + kSavedNameUnits * 2);
        AppendInt32(blob, static_cast<std::int32_t>(block.codes.size()));
        for (int code : block.codes)
            AppendInt32(blob, code);
    }
    return blob;
}

bool CZiXuan::IsRestoredFromOpenStore() const
{
    const CString open = CStashbook::GetInstance()->GetUserDbPath();
    SyncObjectGuard guard(m_lock);
    // The empty path is tested by itself, so blocks that were never restored do not pass as
    // belonging to a store whose path is empty too.
    return !m_storeFile.IsEmpty() && m_storeFile == open;
}

bool CZiXuan::SaveToStore()
{
    if (!IsRestoredFromOpenStore())
        return false;
    CStashbook* store = CStashbook::GetInstance();
    const std::vector<unsigned char> blob = BuildSavedBlob();
    std::int32_t saved = 0;
    // The block count is the first four bytes of the blob. When it is 0 the store is not called,
    // so an empty list does not overwrite the saved one.
    std::memcpy(&saved, blob.data(), sizeof(saved));
    if (saved == 0)
        return false;
    return store->SavUserConfigParamBlobInfo(kSavedBlobType, blob.data(), static_cast<int>(blob.size())) != 0;
}

void CZiXuan::BeginRestore()
{
    SyncObjectGuard guard(m_lock);
    // The default block leads, before the held symbols, as in a list made afresh.
    m_blocks.remove_if([](const ZiXuanBlock& block) { return !IsHeld(block.name); });
    m_blocks.push_front(ZiXuanBlock{DefaultBlockName(), {}});
    // From here on SaveToStore accepts the list, but for this store only: once another one is open
    // the paths differ, and saves stop until the next restore.
    m_storeFile = CStashbook::GetInstance()->GetUserDbPath();
    NotifyWnds(DN_ZIXUAN_BLOCKS, 0);
}

int CZiXuan::AddBlock(const CString& name)
{
    SyncObjectGuard guard(m_lock);
    // The limit of 6 includes the default and the held-symbols block, which leaves room for four
    // more. It is tested before the name, so a full list answers kTooManyBlocks even for a name it
    // already has.
    if (static_cast<int>(m_blocks.size()) >= kMaxBlocks)
        return kTooManyBlocks;
    if (Find(name))
        return kNameExists;
    m_blocks.push_back(ZiXuanBlock{name, {}});
    NotifyWnds(DN_ZIXUAN_BLOCKS, 0);
    return kDone;
}

int CZiXuan::RemoveBlock(const CString& name)
{
    SyncObjectGuard guard(m_lock);
    if (IsProtected(name) || IsHeld(name))
        return kProtectedName;
    const ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    // Comparing addresses removes exactly the block found above; the pointer is dead afterwards.
    m_blocks.remove_if([block](const ZiXuanBlock& candidate) { return &candidate == block; });
    NotifyWnds(DN_ZIXUAN_BLOCKS, 0);
    return kDone;
}

int CZiXuan::RenameBlock(const CString& name, const CString& newName)
{
    SyncObjectGuard guard(m_lock);
    if (IsProtected(name) || IsHeld(name))
        return kProtectedName;
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    // This also finds the block itself, so renaming it to its present name returns kNameExists. A
    // caption of the default block is refused the same way while that block exists.
    if (Find(newName))
        return kNameExists;
    block->name = newName;
    NotifyWnds(DN_ZIXUAN_BLOCKS, 0);
    return kDone;
}

bool CZiXuan::HasBlock(const CString& name) const
{
    SyncObjectGuard guard(m_lock);
    return Find(name) != nullptr;
}

std::optional<ZiXuanBlock> CZiXuan::FindBlock(const CString& name) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    if (!block)
        return std::nullopt;
    // The caller gets a copy, which stays valid after the lock is released.
    return *block;
}

void CZiXuan::GetBlocks(std::vector<ZiXuanBlock>& blocks) const
{
    SyncObjectGuard guard(m_lock);
    // Appends to what the caller's vector already holds, as GetCodes does.
    blocks.insert(blocks.end(), m_blocks.begin(), m_blocks.end());
}

int CZiXuan::SetBlockCodes(const CString& name, const std::vector<UINT>& codes)
{
    SyncObjectGuard guard(m_lock);
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    block->codes.clear();
    int result = kDone;
    for (UINT code : codes) {
        // Given 60 codes, an ordinary block keeps the first 50. The notice still goes out, because
        // the old list has been replaced, and the result is kBlockFull.
        if (IsFull(*block)) {
            result = kBlockFull;
            break;
        }
        block->codes.push_back(static_cast<int>(code));
    }
    NotifyWnds(DN_ZIXUAN_CODES, 0);
    return result;
}

int CZiXuan::AddCode(const CString& name, int codeId)
{
    // Id 0 means no code, as in the result of GetCodeAt, and is passed over without an error.
    if (codeId == 0)
        return kDone;
    SyncObjectGuard guard(m_lock);
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    if (IsFull(*block))
        return kBlockFull;
    // A code already in the block keeps its place and causes no notice, yet the result is kDone.
    if (std::find(block->codes.begin(), block->codes.end(), codeId) == block->codes.end()) {
        block->codes.push_back(codeId);
        NotifyWnds(DN_ZIXUAN_CODES, 0);
    }
    return kDone;
}

int CZiXuan::RemoveCode(const CString& name, int codeId)
{
    SyncObjectGuard guard(m_lock);
    if (IsHeld(name))
        return kHeldBlock;
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    // Takes out every occurrence of the code and keeps the order of the rest.
    std::erase(block->codes, codeId);
    NotifyWnds(DN_ZIXUAN_CODES, 0);
    return kDone;
}

int CZiXuan::ClearBlock(const CString& name)
{
    SyncObjectGuard guard(m_lock);
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    block->codes.clear();
    NotifyWnds(DN_ZIXUAN_CODES, 0);
    return kDone;
}

int CZiXuan::MoveCode(const CString& name, int codeId, int position)
{
    SyncObjectGuard guard(m_lock);
    ZiXuanBlock* block = Find(name);
    if (!block)
        return kDone;
    auto& codes = block->codes;
    const auto found = std::find(codes.begin(), codes.end(), codeId);
    if (found == codes.end())
        return kDone;
    codes.erase(found);
    // The position counts in the list without the moved code: moving 1 to position 2 in {1, 2, 3,
    // 4} first leaves {2, 3, 4}, then gives {2, 3, 1, 4}. A negative position also means the end.
    const auto target =
        position >= 0 && position < static_cast<int>(codes.size()) ? codes.begin() + position : codes.end();
    codes.insert(target, codeId);
    NotifyWnds(DN_ZIXUAN_ORDER, 0);
    return kDone;
}

bool CZiXuan::HasCode(const CString& name, int codeId) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    return block && std::find(block->codes.begin(), block->codes.end(), codeId) != block->codes.end();
}

int CZiXuan::GetCodeAt(const CString& name, int index) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    if (!block || index < 0 || index >= static_cast<int>(block->codes.size()))
        return 0;
    return block->codes[index];
}

int CZiXuan::GetCodes(const CString& name, std::vector<int>& codes) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    if (!block)
        return kNoSuchBlock;
    codes.insert(codes.end(), block->codes.begin(), block->codes.end());
    return kDone;
}

int CZiXuan::GetCodeCount(const CString& name) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    return block ? static_cast<int>(block->codes.size()) : 0;
}

int CZiXuan::GetTradableCount(const CString& name) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    if (!block)
        return 0;
    return static_cast<int>(std::count_if(block->codes.begin(), block->codes.end(), [](int code) {
        // A code without symbol information does not count. The trade side is asked under the
        // watch-list lock, so it must not wait for a thread that needs this lock.
        const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(code);
        return info && info->enabled;
    }));
}

int CZiXuan::GetNextCode(const CString& name, int codeId) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    return block ? NeighbourCode(block->codes, codeId, Direction::Next) : codeId;
}

int CZiXuan::GetPrevCode(const CString& name, int codeId) const
{
    SyncObjectGuard guard(m_lock);
    const ZiXuanBlock* block = Find(name);
    return block ? NeighbourCode(block->codes, codeId, Direction::Previous) : codeId;
}

void CZiXuan::PurgeUnknownCodes()
{
    CDict& dict = CData::GetInstance()->GetDict();
    SyncObjectGuard guard(m_lock);
    // The held-symbols block is filtered like the others, and the remaining codes keep their
    // order.
    for (ZiXuanBlock& block : m_blocks)
        std::erase_if(block.codes, [&dict](int code) { return !dict.IsCodeExist(code); });
}

void CZiXuan::RemoveAllBlocks()
{
    SyncObjectGuard guard(m_lock);
    m_blocks.clear();
    m_storeFile.Empty();
}
