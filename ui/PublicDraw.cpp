/*
 * Keeps one process-wide set of fonts and bitmaps and uses it to draw text and style grids. The
 * first GetInstance call creates the fonts and loads the bitmaps; later calls return the same
 * object, so the language must be known by then. Fonts are found by a one-based number and bitmaps
 * by resource id, while GetSkinObject translates a drawing code into a loaded bitmap or an
 * imageless one made on demand. The pointers handed out stay owned by the instance. DrawPublicText
 * takes its font from this store, whereas DrawLine makes its own pen for each call.
 */
#include "ui/PublicDraw.h"

#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"
#include "ui/GridCtrl.h"
#include "ui/LangPublic.h"

#include <algorithm>

namespace {

// A drawing code, not a resource id: CodeBitmaps turns 73 into bitmap 51016.
constexpr int kGridHeaderCode = 73;
constexpr COLORREF kGridOddRow = RGB(249, 251, 255);
constexpr COLORREF kGridEvenRow = RGB(230, 240, 255);
constexpr COLORREF kGridLine = RGB(105, 154, 222);
constexpr COLORREF kGridLine2 = RGB(207, 224, 248);
constexpr COLORREF kGridSelectedBack = RGB(218, 218, 218);

struct FontSpec
{
    // Passed to CreateFont as a positive number, which asks for the height of the character cell
    // rather than of the character itself.
    int height;
    int weight;
    bool underline;
    const wchar_t* face;
    BYTE charSet;
};

constexpr BYTE kBig5 = CHINESEBIG5_CHARSET;
constexpr BYTE kDefault = DEFAULT_CHARSET;
constexpr const wchar_t* kSong = L"宋体";
constexpr const wchar_t* kSansSerif = L"Microsoft Sans Serif";
constexpr const wchar_t* kArial = L"Arial";

// Position is meaning here: entry i is font i + 1 for GetFont. Inserting or reordering entries
// changes the font behind existing numbers, so an addition belongs at the end, with kFontCount
// raised.
constexpr FontSpec kFonts[CPublicDraw::kFontCount] = {
    {14, 400, false, kSong, kBig5},      {12, 400, false, kSong, kBig5},      {14, 400, false, kSansSerif, kBig5},
    {12, 700, true, kSong, kBig5},       {12, 600, false, kSong, kBig5},      {14, 600, false, kSansSerif, kBig5},
    {12, 400, false, kSong, kBig5},      {14, 400, false, kSansSerif, kBig5}, {14, 700, false, kSong, kBig5},
    {14, 900, false, kArial, kBig5},     {32, 700, false, kArial, kBig5},     {13, 400, false, kSong, kBig5},
    {12, 400, false, kSong, kBig5},      {12, 700, false, kSong, kBig5},      {14, 400, false, kSong, kBig5},
    {14, 700, false, kSong, kBig5},      {17, 400, false, kArial, kDefault},  {17, 700, false, kArial, kDefault},
    {29, 700, false, kSansSerif, kBig5}, {15, 700, false, kSansSerif, kBig5}, {16, 700, false, kSansSerif, kBig5},
    {15, 700, false, kArial, kDefault},  {12, 400, false, kSong, kBig5},
};
// Font 9 in English.
constexpr FontSpec kEnglishFontNine = {16, 700, false, kSansSerif, kBig5};
// One-based like the numbers GetFont takes, so it stands for table index 8.
constexpr int kFontNine = 9;
constexpr int kEnglish = 2;

// Each id that CodeBitmaps names has to be listed here too, or GetSkinObject returns null for its
// code. Some ids, such as 51017, have no code and are reached through GetBitmap.
constexpr UINT kBitmapIds[] = {489,   490,   488,   487,   486,   485,   492,   491,   51016, 51017,
                               51018, 329,   51010, 51006, 51007, 51000, 51003, 51001, 51002, 51012,
                               51011, 51015, 51014, 51005, 51009, 51004, 51008, 498};
constexpr UINT kIconStripId = 266;

// Drawing codes with a loaded bitmap.
const std::map<int, UINT>& CodeBitmaps()
{
    // Two codes may share a picture: 86 and 92 both give bitmap 491, and so the same CBitmap
    // object.
    static const std::map<int, UINT> codes = {
        {0, 329},   {1, 51010}, {2, 51007},  {3, 51000},  {4, 51003},  {5, 51001},  {6, 51002}, {7, 51009},
        {8, 51004}, {9, 51012}, {10, 51011}, {11, 51015}, {12, 51014}, {73, 51016}, {84, 492},  {86, 491},
        {92, 491},  {90, 485},  {93, 489},   {94, 490},   {95, 488},   {96, 487},   {97, 486},  {98, 498},
    };
    return codes;
}

// Drawing codes whose object exists without an image.
bool IsEmptyBitmapCode(int code)
{
    switch (code) {
    case 13:
    case 14:
    case 15:
    case 18:
    case 20:
    case 21:
    case 22:
    case 29:
    case 85:
    case 87:
    case 88:
    case 89:
        return true;
    default:
        // The two ranges stop either side of 73, which has a loaded bitmap.
        return (code >= 47 && code <= 72) || (code >= 74 && code <= 83);
    }
}

// The font of a DrawPublicText kind: fonts 13 to 18 for kinds 0 to 5 (kind 2 for any other).
int FontNumberOfKind(int kind)
{
    constexpr int kKindFonts[] = {13, 14, 15, 16, 17, 18};
    // Kind 4 gives font 17, the 17-high Arial; kinds -1 and 6 both fall back to font 15, the
    // 14-high regular face.
    return kind >= 0 && kind < 6 ? kKindFonts[kind] : 15;
}

} // namespace

CPublicDraw* CPublicDraw::GetInstance()
{
    static std::unique_ptr<CPublicDraw> instance;
    if (instance == nullptr) {
        // The constructor is private, which rules out make_unique; this member function may still
        // call it.
        instance.reset(new CPublicDraw());
    }
    return instance.get();
}

CPublicDraw::CPublicDraw()
{
    CreateFonts();
    LoadBitmaps();
}

CPublicDraw::~CPublicDraw() = default;

void CPublicDraw::CreateFonts()
{
    const bool english = CLangPublic::CurrentLanguage() == kEnglish;
    for (int i = 0; i < kFontCount; ++i) {
        // At i = 8 in English, the 14-high font 9 is replaced by a 16-high sans serif one. The
        // choice is made once, so a later language change does not alter it.
        const FontSpec& spec = english && i + 1 == kFontNine ? kEnglishFontNine : kFonts[i];
        m_fonts[static_cast<std::size_t>(i)].CreateFont(
            spec.height, 0, 0, 0, spec.weight, FALSE, spec.underline ? TRUE : FALSE, FALSE, spec.charSet,
            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, spec.face);
    }
}

void CPublicDraw::LoadBitmaps()
{
    for (const UINT id : kBitmapIds) {
        auto bitmap = std::make_unique<CBitmap>();
        // The result is not consulted: an id that fails to load still gets an entry, and GetBitmap
        // then returns a CBitmap without an image, not null.
        bitmap->LoadBitmap(id);
        m_bitmaps[id] = std::move(bitmap);
    }
    m_iconStrip.LoadBitmap(kIconStripId);
}

CFont* CPublicDraw::GetFont(int number)
{
    if (number < 1 || number > kFontCount) {
        return nullptr;
    }
    return &m_fonts[static_cast<std::size_t>(number - 1)];
}

CFont* CPublicDraw::GetTextFont(int kind)
{
    return GetFont(FontNumberOfKind(kind));
}

CBitmap* CPublicDraw::GetBitmap(UINT resourceId)
{
    const auto it = m_bitmaps.find(resourceId);
    return it == m_bitmaps.end() ? nullptr : it->second.get();
}

CGdiObject* CPublicDraw::GetSkinObject(int code)
{
    const auto& codes = CodeBitmaps();
    if (const auto it = codes.find(code); it != codes.end()) {
        return GetBitmap(it->second);
    }
    // A code in neither table, such as 16, has no object at all.
    if (!IsEmptyBitmapCode(code)) {
        return nullptr;
    }
    // The lookup inserts a null entry on first use, which is filled below. Repeated requests for a
    // code therefore return the same object.
    auto& empty = m_emptyBitmaps[code];
    if (empty == nullptr) {
        empty = std::make_unique<CBitmap>();
    }
    return empty.get();
}

void DrawPublicText(PublicTextItem item, COLORREF colour, CDC* pDC)
{
    if (pDC == nullptr) {
        return;
    }
    CPublicDraw* draw = CPublicDraw::GetInstance();
    // The kind maps to fonts 13 to 18 whatever its value, so GetTextFont cannot return null here.
    CFont* previous = pDC->SelectObject(draw->GetTextFont(item.fontKind));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(colour);
    // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top of the
    // rectangle. Alignment 1, the default, adds no flag and leaves the text on the left.
    UINT format = DT_VCENTER | DT_END_ELLIPSIS | (item.multiLine ? DT_WORDBREAK : DT_SINGLELINE);
    if (item.alignment == PublicTextItem::kAlignRight) {
        format |= DT_RIGHT;
    } else if (item.alignment == PublicTextItem::kAlignCenter) {
        format |= DT_CENTER;
    }
    pDC->DrawText(item.text, &item.rect, format);
    pDC->SelectObject(previous);
}

void DrawLine(CDC* pDC, COLORREF colour, int x1, int y1, int x2, int y2)
{
    if (pDC == nullptr) {
        return;
    }
    CPen pen(PS_SOLID, 1, colour);
    CPen* previous = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    // The pen is local and must be out of the device context before its destructor deletes it.
    pDC->SelectObject(previous);
}

void CPublicDraw::ApplyGridFont(CGridCtrl* grid)
{
    if (grid == nullptr) {
        return;
    }
    // The cast holds because GetSkinObject only ever returns CBitmap objects, loaded or empty.
    auto* header = static_cast<CBitmap*>(GetSkinObject(kGridHeaderCode));
    grid->SetHeaderBitmap(header);
    // Row 0 takes the height of the header picture, so the grid needs its rows before this call.
    // The scroll bars are then recomputed for the changed total height.
    if (grid->GetRowCount() > 0 && header != nullptr) {
        grid->SetRowHeight(0, header->GetSize().cy);
        grid->ResetScrollBars();
    }
    grid->SetAlternateRowColours(TRUE, kGridOddRow, kGridEvenRow);
    // English uses font 3, a 14-high sans serif; other languages use font 2, 12 high. The language
    // is read on each call, unlike for font 9.
    grid->SetFont(GetFont(CLangPublic::CurrentLanguage() == kEnglish ? 3 : 2), TRUE);
    grid->SetGridLines(GVL_FIXEDHORZ | GVL_FIXEDVERT | GVL_HORZ);
    grid->SetGridLineColor(kGridLine);
    grid->SetGridLineColor2(kGridLine2);
    // FALSE, FALSE asks for the default cell of the area outside the fixed rows and columns, so
    // the header cells keep their own selection colour.
    if (CGridDefaultCell* cell = grid->GetDefaultCell(FALSE, FALSE); cell != nullptr) {
        cell->SetSelectedBackClr(kGridSelectedBack);
    }
    grid->SetBkColor(RGB(255, 255, 255));
    grid->SetItemFgColour(0, -1, RGB(0, 0, 0));
    grid->StretchColumnsToFit();
}
