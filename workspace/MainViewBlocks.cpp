// The main view's watch-list block requests: a new block named by the user, or the shown code
// added to one of the watch list's blocks.

#include "workspace/MainView.h"
#include "workspace/WorkspaceMessages.h"
#include "workspace/WorkspaceTexts.h"

#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"

using namespace pxr9::workspace;

void CMainView::OnEditBlockRequest(UINT request, int codeId)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    if (request == ID_EDITBLOCK_NEW) {
        const std::optional<CString> name = m_askBlockName ? m_askBlockName() : std::nullopt;
        if (!name || name->IsEmpty())
            return;
        // The watch list refuses a seventh block and a name it has; the user hears of the first.
        if (watchList.AddBlock(*name) == CZiXuan::kTooManyBlocks)
            ShowPrompt(text::Load(text::kTooManyBlocks));
        return;
    }
    if (request < ID_EDITBLOCK_ADD_FIRST || request > ID_EDITBLOCK_ADD_LAST)
        return;
    std::vector<ZiXuanBlock> blocks;
    watchList.GetBlocks(blocks);
    const std::size_t position = request - ID_EDITBLOCK_ADD_FIRST;
    if (position >= blocks.size())
        return;
    if (watchList.AddCode(blocks[position].name, codeId) == CZiXuan::kBlockFull) {
        CString message;
        message.Format(text::Load(text::kBlockFull), CZiXuan::kMaxCodesPerBlock);
        ShowPrompt(message);
    }
    watchList.SaveToStore();
}
