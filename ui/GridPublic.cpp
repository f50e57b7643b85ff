#include "ui/GridPublic.h"

#include <memory>

namespace {

constexpr UINT kCellBitmapId = 187;
constexpr UINT kCheckBitmapId = 219;

void CreateGridFont(CFont& font)
{
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

} // namespace

CGridPublic* CGridPublic::GetInstance()
{
    static std::unique_ptr<CGridPublic> instance;
    if (instance == nullptr) {
        instance.reset(new CGridPublic());
    }
    return instance.get();
}

CGridPublic::~CGridPublic() = default;

void CGridPublic::LoadResources()
{
    m_cellBitmap.LoadBitmap(kCellBitmapId);
    m_checkBitmap.LoadBitmap(kCheckBitmapId);
    CreateGridFont(m_font);
    CreateGridFont(m_secondFont);
}
