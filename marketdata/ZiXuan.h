#pragma once
// CZiXuan: the user's watch list, a few named blocks of code ids in display order. The held-symbols
// block ("持有品种") is always present and filled by the trading session; the default block carries
// language text 13764. The blocks are saved per user in the local store (configuration blob 100)
// when the market data are cleared, and restored by the configuration after the login (through
// the foundation's watch-list link, which this class implements). Only blocks restored from the
// store open now are ever saved into it: until the login restores them (a login that fails before,
// a store opened for another account since), a save writes nothing. Every operation takes the
// watch-list lock; callers are windows on the UI thread.

#include "foundation/DataBase.h"
#include "foundation/MyCriticalSection.h"
#include "foundation/WatchListLink.h"
#include "platform/core/CString.h"

#include <list>
#include <optional>
#include <vector>

struct ZiXuanBlock
{
    CString name;
    std::vector<int> codes; // display order
};

class CZiXuan : public CDataBase, public pxr9::foundation::IWatchListLink
{
public:
    // Results of the editing operations.
    static constexpr int kDone = 0;
    static constexpr int kBlockFull = -1;
    static constexpr int kNoSuchBlock = -2;
    static constexpr int kNameExists = -3;
    static constexpr int kTooManyBlocks = -4;
    static constexpr int kProtectedName = -5;
    static constexpr int kHeldBlock = -6;

    static constexpr int kMaxBlocks = 6;
    static constexpr int kMaxCodesPerBlock = 50;
    static constexpr int kSavedBlobType = 100;
    static constexpr int kSavedNameUnits = 25;
    static constexpr const wchar_t* kHeldBlockName = L"持有品种";
    static constexpr const wchar_t* kWatchBlockName = L"自选板块";

    CZiXuan() = default;
    virtual ~CZiXuan() = default;

    // Adds the default block and the held-symbols block (existing ones stay); clears the saved flag.
    bool Init() override;
    // Once per life of the store: saves the blocks to the local store and removes them.
    void Clear() override;
    // Writes the blocks (but the held-symbols block) as blob 100; false without such blocks, and
    // false without writing while the blocks are not those restored from the store open now.
    bool SaveToStore();
    // Whether the blocks are those restored from the store open now (a save would keep them).
    [[nodiscard]] bool IsRestoredFromOpenStore() const;
    // Drops every block but the held-symbols block (the trading session's), puts an empty default
    // block before it and takes the store open now as the one the blocks are restored from and
    // saved into.
    void BeginRestore() override;
    bool SaveBlocks() override { return SaveToStore(); }
    // The blob the blocks are saved as.
    [[nodiscard]] std::vector<unsigned char> BuildSavedBlob() const;

    int AddBlock(const CString& name) override;
    int RemoveBlock(const CString& name);
    int RenameBlock(const CString& name, const CString& newName);
    [[nodiscard]] bool HasBlock(const CString& name) const;
    [[nodiscard]] std::optional<ZiXuanBlock> FindBlock(const CString& name) const;
    void GetBlocks(std::vector<ZiXuanBlock>& blocks) const;
    // The name a list shows for a block: the default and the held-symbols blocks, stored under their
    // simplified-Chinese names, in the interface language; any other block as the trader named it.
    [[nodiscard]] static CString ShownName(const CString& name);

    int SetBlockCodes(const CString& name, const std::vector<UINT>& codes) override;
    int AddCode(const CString& name, int codeId);
    int RemoveCode(const CString& name, int codeId);
    int ClearBlock(const CString& name) override;
    // Moves the code's first occurrence before the code now at `position` (the end when past it).
    int MoveCode(const CString& name, int codeId, int position);
    [[nodiscard]] bool HasCode(const CString& name, int codeId) const;
    [[nodiscard]] int GetCodeAt(const CString& name, int index) const;
    int GetCodes(const CString& name, std::vector<int>& codes) const;
    [[nodiscard]] int GetCodeCount(const CString& name) const;
    [[nodiscard]] int GetTradableCount(const CString& name) const;
    [[nodiscard]] int GetNextCode(const CString& name, int codeId) const;
    [[nodiscard]] int GetPrevCode(const CString& name, int codeId) const;
    // Removes from every block the codes the dictionary does not know.
    void PurgeUnknownCodes();
    // Removes every block; the list belongs to no store until the next restore.
    void RemoveAllBlocks();

    // The notice that the watch list is full (20 products), in the current language.
    [[nodiscard]] static CString WatchListFullText();

private:
    [[nodiscard]] static bool IsHeld(const CString& name) { return name == kHeldBlockName; }
    [[nodiscard]] static bool IsProtected(const CString& name);
    [[nodiscard]] static CString ResolveName(const CString& name);
    [[nodiscard]] ZiXuanBlock* Find(const CString& name);
    [[nodiscard]] const ZiXuanBlock* Find(const CString& name) const;
    [[nodiscard]] static bool IsFull(const ZiXuanBlock& block);

    mutable CMyCriticalSection m_lock;
    std::list<ZiXuanBlock> m_blocks; // creation order
    bool m_saved = false;
    CString m_storeFile; // the store the blocks were restored from; empty before a restore
};
