/*
 * Rebuilds the watch list after a login in two steps that share the default block.
 * LoadWatchListBlocks decodes the stored blob through ParseWatchListBlob and hands its blocks to
 * the watch-list link; LoadSelectInfo then refills the default block from the selected or the
 * default product codes. The restore has to come first, because BeginRestore drops the default
 * block and SaveBlocks refuses blocks that were not restored from the open store. A per-account
 * mark in setting.ini decides whether the defaults may still be copied into the selection, and
 * such a copy ends in an upload request.
 */
#include "foundation/WatchListDefaults.h"

#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/IniValue.h"
#include "foundation/RunLog.h"
#include "foundation/StashbookBlob.h"
#include "foundation/UserDataInfo.h"
#include "platform/core/Utf16Field.h"

#include "outside/glossa/TextRes.h"
#include "outside/stashbook/StashbookTypes.h"

#include "platform/core/Messages.h"
#include "platform/core/Paths.h"

#include <cstdint>
#include <cstring>

namespace {

using pxr9::foundation::WatchListBlock;

// The default block's name: language text 13764 in its stored (simplified Chinese) form.
constexpr UINT kDefaultBlockTextId = 13764;
constexpr int kNameUnits = 25;
// The web login client's message that uploads the selection (wParam 2, lParam 1).
constexpr UINT WM_UPLOAD_SELECTION = WM_USER + 6725;
constexpr std::int64_t kMinimumTokenValidityMs = 1000;
constexpr const wchar_t* kDefZiXuanSection = L"DefZiXuan";

// Reads little-endian values from a blob without running past its end.
class BlobReader final
{
public:
    explicit BlobReader(const std::vector<unsigned char>& blob) : m_blob(blob) {}

    // On false both the value and the position stay as they were. The bytes are copied because a
    // value need not be aligned: the first code count sits at offset 4 + 50 = 54.
    bool ReadUInt32(std::uint32_t& value)
    {
        if (Remaining() < sizeof(value)) {
            return false;
        }
        std::memcpy(&value, m_blob.data() + m_offset, sizeof(value));
        m_offset += sizeof(value);
        return true;
    }
    bool ReadName(CString& name)
    {
        char16_t units[kNameUnits];
        if (Remaining() < sizeof(units)) {
            return false;
        }
        std::memcpy(units, m_blob.data() + m_offset, sizeof(units));
        m_offset += sizeof(units);
        name = pxr9::core::Utf16FieldToCString(units, kNameUnits);
        return true;
    }
    // Cannot wrap below zero, since the offset moves only after a read was found to fit.
    [[nodiscard]] std::size_t Remaining() const { return m_blob.size() - m_offset; }

private:
    // Held by reference, so the blob must outlive the reader.
    const std::vector<unsigned char>& m_blob;
    std::size_t m_offset = 0;
};

CString DefaultBlockName()
{
    return CTextRes::GetInstance()->LoadStringW(kDefaultBlockTextId, CTextRes::kBaseLanguage);
}

// Adds the block, or empties it when it exists already.
void AddOrClearBlock(pxr9::foundation::IWatchListLink& watchList, const CString& name)
{
    // AddBlock leaves the codes of a taken name in place. Without the clearing, a block that now
    // has no codes would keep its old ones, because the callers skip SetBlockCodes for an empty
    // list.
    if (watchList.AddBlock(name) == pxr9::foundation::IWatchListLink::kBlockExists) {
        watchList.ClearBlock(name);
    }
}

// Keeps the order and any duplicates. An empty result means either an empty input or no known code
// in it; LoadSelectInfo tells the two apart.
std::vector<UINT> KnownCodes(const pxr9::foundation::ISelectInfoLink& selectInfo, const std::vector<UINT>& codes)
{
    std::vector<UINT> known;
    for (UINT code : codes) {
        if (selectInfo.IsKnownProduct(code)) {
            known.push_back(code);
        }
    }
    return known;
}

CString DefZiXuanPath(const CString& account)
{
    // The account becomes a folder name in the path, so one that fails this check gives an empty
    // path.
    if (!pxr9::core::IsSafePathComponent(account)) {
        return {};
    }
    return pxr9::foundation::CompanyFile(CConfig::GetInstance()->GetCompanyId(),
                                         (L"UserData/" + account + L"/setting.ini").GetString());
}

void UploadSelection(pxr9::foundation::ISelectInfoLink& selectInfo)
{
    // At 1001 ms left the message is posted, at 1000 ms a new web login starts instead. Posting
    // does not wait for the upload.
    if (selectInfo.HasLoginToken() && selectInfo.GetTokenRemainingMs() > kMinimumTokenValidityMs) {
        PostMessage(selectInfo.GetLoginApiWindow(), WM_UPLOAD_SELECTION, 2, 1);
    } else {
        selectInfo.StartLoginApi();
    }
}

} // namespace

namespace pxr9::foundation {

std::optional<std::vector<WatchListBlock>> ParseWatchListBlob(const std::vector<unsigned char>& blob)
{
    BlobReader reader(blob);
    std::uint32_t blockCount = 0;
    if (!reader.ReadUInt32(blockCount)) {
        return std::nullopt;
    }
    std::vector<WatchListBlock> blocks;
    // A block count that is too large needs no check of its own: each block takes at least 54
    // bytes, so the reads below run out and fail. One damaged block discards those already parsed.
    for (std::uint32_t b = 0; b < blockCount; ++b) {
        WatchListBlock block;
        std::uint32_t codeCount = 0;
        // The operands run in order, so Remaining is measured after the name and the count were
        // consumed. It bounds the count before resize allocates: 12 bytes left allow 3 codes, and
        // a count of 4 is damage.
        if (!reader.ReadName(block.strName) || !reader.ReadUInt32(codeCount) ||
            codeCount > reader.Remaining() / sizeof(std::uint32_t)) {
            return std::nullopt;
        }
        block.codes.resize(codeCount);
        for (UINT& code : block.codes) {
            std::uint32_t value = 0;
            reader.ReadUInt32(value);
            code = value;
        }
        blocks.push_back(std::move(block));
    }
    // Bytes after the last block are ignored. A block count of 0 gives an empty list, not nullopt,
    // so LoadWatchListBlocks still returns 1.
    return blocks;
}

} // namespace pxr9::foundation

int LoadWatchListBlocks()
{
    pxr9::foundation::IWatchListLink* watchList = CConfig::GetInstance()->GetLinks().watchList;
    if (watchList != nullptr) {
        watchList->BeginRestore();
        watchList->AddBlock(DefaultBlockName());
        watchList->AddBlock(pxr9::foundation::kHeldSymbolsBlock);
    }
    const auto blob = pxr9::foundation::LoadUserBlob(DB_CONFIG_WATCH_LIST);
    const auto blocks = blob ? pxr9::foundation::ParseWatchListBlob(*blob) : std::nullopt;
    if (!blocks) {
        return 0;
    }
    if (watchList != nullptr) {
        for (const WatchListBlock& block : *blocks) {
            if (block.strName == pxr9::foundation::kHeldSymbolsBlock) {
                continue;
            }
            // The default block was added above, so a stored block of that name refills it. Of two
            // stored blocks with the same name, the later one wins.
            AddOrClearBlock(*watchList, block.strName);
            if (!block.codes.empty()) {
                watchList->SetBlockCodes(block.strName, block.codes);
            }
        }
    }
    return 1;
}

void LoadSelectInfo()
{
    const pxr9::foundation::ConfigLinks& links = CConfig::GetInstance()->GetLinks();
    if (links.selectInfo == nullptr || links.watchList == nullptr) {
        return;
    }
    pxr9::foundation::ISelectInfoLink& selectInfo = *links.selectInfo;
    // The login logic's account, else the configuration's (the same login's account).
    const CString account = links.loginLogic ? links.loginLogic->GetAccount() : CConfig::GetInstance()->GetUserName();
    const std::vector<UINT> defaults = selectInfo.GetDefaultCodes();
    // A copy taken before CopyDefaultIntoSelected can change the selection; the choice below
    // depends on the list as it was.
    const std::vector<UINT> selected = selectInfo.GetSelectedCodes();

    std::vector<UINT> codes = KnownCodes(selectInfo, selected);
    bool upload = false;
    const bool applied = GetDefZiXuan(account);
    // The defaults step in when codes were selected but none is known, or when nothing was
    // selected and the mark is not set. An empty selection with the mark set stays empty.
    if (!defaults.empty() && ((codes.empty() && !selected.empty()) || (selected.empty() && !applied))) {
        codes = KnownCodes(selectInfo, defaults);
        // With the mark set, the defaults only fill the block; the selection is neither changed
        // nor uploaded.
        if (!applied) {
            selectInfo.CopyDefaultIntoSelected();
            upload = true;
        }
    }

    const CString blockName = DefaultBlockName();
    AddOrClearBlock(*links.watchList, blockName);
    if (!codes.empty()) {
        WriteRunLog(1, L"SelectInfo listDef(%d) listSel(%d) listZixuan(%d).", static_cast<int>(defaults.size()),
                    static_cast<int>(selectInfo.GetSelectedCodes().size()), static_cast<int>(codes.size()));
        links.watchList->SetBlockCodes(blockName, codes);
    }
    if (upload) {
        // The mark stops every later copy of the broker's selection: it is written only once the
        // account's store keeps the block that took it.
        if (links.watchList->SaveBlocks())
            SetDefZiXuan(account);
        UploadSelection(selectInfo);
    }
}

void StartSelectionUpload()
{
    if (pxr9::foundation::ISelectInfoLink* selectInfo = CConfig::GetInstance()->GetLinks().selectInfo) {
        UploadSelection(*selectInfo);
    }
}

bool GetDefZiXuan(const CString& account)
{
    // A missing key reads as 0, so only a stored 1 counts as applied.
    return pxr9::foundation::ReadIniInt(DefZiXuanPath(account), kDefZiXuanSection, account, 0) == 1;
}

bool SetDefZiXuan(const CString& account)
{
    return pxr9::foundation::WriteUserFileValue(DefZiXuanPath(account), kDefZiXuanSection, account, L"1");
}
