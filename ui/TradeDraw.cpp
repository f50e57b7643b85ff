/*
 * Creates all its fonts once, in the constructor behind GetInstance, and hands out pointers to
 * them. The instance keeps ownership, so callers must not delete a font they get. The label and
 * tip getters ask for the language at each call, so a language change takes effect the next time a
 * caller fetches the font.
 */
#include "ui/TradeDraw.h"

#include "ui/LangPublic.h"

#include <memory>

namespace {

constexpr BYTE kBig5Charset = 136;
constexpr int kEnglish = 2;
const wchar_t* const kSong = L"\u5B8B\u4F53";
const wchar_t* const kSansSerif = L"Microsoft Sans Serif";
const wchar_t* const kArial = L"Arial";

void MakeFont(CFont& font, int height, int weight, const wchar_t* face)
{
    font.CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, kBig5Charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, FF_SWISS, face);
}

bool IsEnglish()
{
    return CLangPublic::GetInstance()->GetLanguage() == kEnglish;
}

} // namespace

CTradeDraw* CTradeDraw::GetInstance()
{
    static const std::unique_ptr<CTradeDraw> instance(new CTradeDraw());
    return instance.get();
}

CTradeDraw::CTradeDraw()
{
    // Slot 1 gets no font, which is why GetFont answers null for it. The positive heights set the
    // cell height, not the character height.
    MakeFont(m_slots[0], 14, 400, kSong);
    MakeFont(m_slots[2], 12, 400, kSong);
    MakeFont(m_label, 12, 400, kSong);
    MakeFont(m_labelEnglish, 14, 400, kSansSerif);
    MakeFont(m_value, 16, 700, kSansSerif);
    MakeFont(m_priceSmall, 14, 900, kArial);
    MakeFont(m_priceBig, 29, 700, kSansSerif);
    MakeFont(m_priceMeasure, 32, 700, kArial);
    MakeFont(m_tip, 12, 600, kSong);
    MakeFont(m_tipEnglish, 14, 600, kSansSerif);
}

CFont* CTradeDraw::GetFont(int slot)
{
    if (slot != 0 && slot != 2)
        return nullptr;
    return &m_slots[static_cast<std::size_t>(slot)];
}

CFont* CTradeDraw::LabelFont()
{
    return IsEnglish() ? &m_labelEnglish : &m_label;
}

CFont* CTradeDraw::TipFont()
{
    return IsEnglish() ? &m_tipEnglish : &m_tip;
}
