/*
 * Keeps the captions and the column lists of eight report tables. A category key goes through
 * TableOf to a table index, and that index picks both the caption map and the column list, so what
 * is written through a key is read back through it. The configuration enters by TableOfStoredKind
 * instead, which treats one key differently. GetInstance hands out an object with empty maps and
 * lists, so Init has to run before captions or columns are asked for.
 */
#include "quotes/logic/StockPublic.h"

#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"

#include <algorithm>
#include <utility>

using namespace pxr9::quotes;

namespace {

struct FieldText
{
    int fieldId;
    // A language text id, not the words: the maps hold loaded words, so they have to be refilled
    // when the language changes.
    UINT textId;
};

// Every field the system knows with its general caption.
constexpr FieldText kMasterTexts[] = {
    {0, 14076},    {1, 14080},    {2, 14232},    {3, 14236},   {4, 14092},    {5, 14096},    {6, 14100},
    {7, 14104},    {8, 14108},    {9, 14112},    {10, 14116},  {11, 14120},   {12, 14124},   {13, 14184},
    {14, 13475},   {15, 12974},   {16, 12970},   {17, 14152},  {18, 14204},   {19, 14200},   {21, 13070},
    {26, 14180},   {30, 11184},   {276, 14168},  {277, 14164}, {278, 14160},  {279, 14156},  {280, 14148},
    {281, 14144},  {532, 14176},  {533, 14172},  {534, 26196}, {1044, 14208}, {1046, 14228}, {1298, 14216},
    {1299, 14220}, {1300, 14224}, {1536, 12053},
};

// The fields a trade-product report offers.
constexpr int kTradeFields[] = {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 14, 17, 21, 26, 30};
constexpr int kKind1Fields[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 26, 276, 277, 278, 279};
constexpr int kKind2Fields[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 17, 18, 19, 26, 532, 533, 534};

// Takes the place of the general text 13475 in every table's map; only the master captions keep
// the general one.
constexpr UINT kChangePercentKindText = 14128;

// A caption in the current language of the language library.
CString LoadLangText(UINT textId)
{
    return CTextRes::GetInstance()->LoadStringW(textId, CTextRes::kCurrentLanguage);
}
// The tables of kinds 1, 2 and 3 name buy and sell with these two texts instead of the general
// 14232 and 14236.
constexpr UINT kQuoteBuyText = 14084;
constexpr UINT kQuoteSellText = 14088;

// Gives 0 for a field that kMasterTexts lacks, so a field added to one of the lists above needs an
// entry there too.
UINT MasterTextOf(int fieldId)
{
    for (const FieldText& entry : kMasterTexts) {
        if (entry.fieldId == fieldId)
            return entry.textId;
    }
    return 0;
}

// Starts from an empty map, so a field added by hand after an earlier fill is gone afterwards and
// has to be added again. The array is taken by reference to let the compiler deduce its length N.
template <std::size_t N>
void FillCaptions(CStockPublic::CaptionMap& map, const int (&fields)[N], bool quoteBuySell)
{
    map.clear();
    for (const int field : fields) {
        UINT text = MasterTextOf(field);
        if (field == kFieldChangePercent)
            text = kChangePercentKindText;
        else if (quoteBuySell && field == kFieldBuy)
            text = kQuoteBuyText;
        else if (quoteBuySell && field == kFieldSell)
            text = kQuoteSellText;
        map[field] = LoadLangText(text);
    }
}

// Each pair is a field id and a width. Kinds 4 and 8 open with sell (3) before buy (2), kinds 1, 2
// and 3 with buy first. These opening widths are independent of GetDefaultWidth: kind 3 opens the
// time column (5) at 150, while GetDefaultWidth gives 140.
const ReportColumnList kKind4Defaults = {{8, 110}, {3, 65}, {2, 65}, {21, 45}};
const ReportColumnList kKind8Defaults = {{8, 110}, {3, 75}, {2, 75}, {21, 45}};
const ReportColumnList kKind2Defaults = {{8, 110}, {2, 65}, {3, 65}, {21, 45}};
const ReportColumnList kKind1Defaults = {{8, 110}, {2, 65}, {3, 65}, {17, 65}};
const ReportColumnList kKind3Defaults = {{0, 80},  {8, 205}, {1046, 65}, {1, 65},   {6, 65},  {2, 65},  {3, 65},
                                         {19, 65}, {18, 65}, {7, 65},    {4, 65},   {14, 65}, {17, 65}, {9, 65},
                                         {10, 65}, {11, 65}, {534, 65},  {532, 65}, {5, 150}, {26, 65}};

// The report kinds whose lists the configuration keeps, in blob order (108 to 113, then the lists of
// kinds 1 and 3).
constexpr DWORD kStoredKinds[] = {0x080302, 0x080301, 0x080304, 0x080305, 0x080303, 255, 0x010000, 0x030000};

// Returns the owning pointer by reference, so that GetInstance can fill it and ReleaseInstance can
// reset it.
std::unique_ptr<CStockPublic>& Instance()
{
    static std::unique_ptr<CStockPublic> instance;
    return instance;
}

} // namespace

CStockPublic* CStockPublic::GetInstance()
{
    std::unique_ptr<CStockPublic>& instance = Instance();
    if (!instance)
        instance.reset(new CStockPublic());
    return instance.get();
}

// Pointers from an earlier GetInstance dangle after this; callers have to fetch the object again.
void CStockPublic::ReleaseInstance()
{
    Instance().reset();
}

void CStockPublic::Init()
{
    LoadFieldNames();
    ResetColumns();
}

// Touches captions only, so a language switch leaves the user's columns and widths as they are.
void CStockPublic::LoadFieldNames()
{
    m_masterCaptions.clear();
    for (const FieldText& entry : kMasterTexts)
        m_masterCaptions[entry.fieldId] = LoadLangText(entry.textId);
    FillCaptions(m_captions[static_cast<int>(Table::Kind4)], kTradeFields, false);
    FillCaptions(m_captions[static_cast<int>(Table::Kind8)], kTradeFields, false);
    FillCaptions(m_captions[static_cast<int>(Table::Key304)], kTradeFields, false);
    // Has to come after FillCaptions, which clears the map; the state caption of kind 3 below
    // follows its fill for the same reason.
    m_captions[static_cast<int>(Table::Key304)][kFieldTradeTime] = LoadLangText(MasterTextOf(kFieldTradeTime));
    // A copy of the kind 8 captions, so the kind 8 map must already be filled here.
    m_captions[static_cast<int>(Table::Key303)] = m_captions[static_cast<int>(Table::Kind8)];
    FillCaptions(m_captions[static_cast<int>(Table::Kind1)], kKind1Fields, true);
    FillCaptions(m_captions[static_cast<int>(Table::Kind2)], kKind2Fields, true);
    CaptionMap& kind3 = m_captions[static_cast<int>(Table::Kind3)];
    FillCaptions(kind3, kKind2Fields, true);
    kind3[kFieldState] = LoadLangText(MasterTextOf(kFieldState));
    FillCaptions(m_captions[static_cast<int>(Table::Other)], kTradeFields, false);
}

void CStockPublic::ResetColumns()
{
    m_columns[static_cast<int>(Table::Kind4)] = kKind4Defaults;
    m_columns[static_cast<int>(Table::Kind8)] = kKind8Defaults;
    m_columns[static_cast<int>(Table::Key303)] = kKind4Defaults;
    m_columns[static_cast<int>(Table::Key304)] = kKind4Defaults;
    m_columns[static_cast<int>(Table::Kind2)] = kKind2Defaults;
    m_columns[static_cast<int>(Table::Kind1)] = kKind1Defaults;
    m_columns[static_cast<int>(Table::Kind3)] = kKind3Defaults;
    m_columns[static_cast<int>(Table::Other)] = kKind4Defaults;
}

// The single keys are tested before the kind, because the kind alone would send them to another
// table: key 0x080303 is of kind 8 and would otherwise land in the kind 8 table.
CStockPublic::Table CStockPublic::TableOf(int key)
{
    if (key == kKeyMetals)
        return Table::Kind4;
    if (key == kKeyDollar)
        return Table::Key303;
    if (key == kKeyEnergy)
        return Table::Key304;
    if (key == kWatchListKey)
        return Table::Other;
    switch (ReportKindOf(key)) {
    case 1:
        return Table::Kind1;
    case 2:
        return Table::Kind2;
    case 3:
        return Table::Kind3;
    case 4:
        return Table::Kind4;
    case 8:
        return Table::Kind8;
    default:
        return Table::Other;
    }
}

// In the configuration the indices key stands for the kind 2 list, whereas TableOf sends the same
// key to the kind 8 table by its kind. With this exception the eight entries of kStoredKinds reach
// eight different tables, so no list is saved twice.
CStockPublic::Table CStockPublic::TableOfStoredKind(DWORD reportKind)
{
    return reportKind == static_cast<DWORD>(kKeyIndices) ? Table::Kind2 : TableOf(static_cast<int>(reportKind));
}

const CStockPublic::CaptionMap& CStockPublic::GetCaptionMap(int key) const
{
    return m_captions[static_cast<int>(TableOf(key))];
}

CString CStockPublic::GetFieldCaption(int fieldId, int key) const
{
    const CaptionMap& map = GetCaptionMap(key);
    const auto found = map.find(fieldId);
    return found == map.end() ? CString() : found->second;
}

// The map runs in ascending field id and the loop does not stop at a match, so of two equal
// captions the higher id wins. Only the general captions are compared, not the special buy, sell
// and change percent texts of the tables.
int CStockPublic::GetFieldIdByCaption(const CString& caption) const
{
    int fieldId = -1;
    for (const auto& [field, text] : m_masterCaptions) {
        if (text == caption)
            fieldId = field;
    }
    return fieldId;
}

// The reference is to the live list, which other keys may share: a change made for one kind 8 page
// shows on the other pages that use the kind 8 table.
ReportColumnList& CStockPublic::GetColumnList(int key)
{
    return m_columns[static_cast<int>(TableOf(key))];
}

const ReportColumnList& CStockPublic::GetColumnList(int key) const
{
    return m_columns[static_cast<int>(TableOf(key))];
}

void CStockPublic::SetColumnWidth(int fieldId, int width, int key)
{
    ReportColumnList& list = GetColumnList(key);
    const auto found = std::find_if(list.begin(), list.end(),
                                    [fieldId](const ReportColumn& column) { return column.fieldId == fieldId; });
    if (found != list.end())
        found->width = width;
}

void CStockPublic::SetColumns(int key, const ReportColumnList& columns)
{
    ReportColumnList& list = GetColumnList(key);
    // A caller may hand back the very list it got from GetColumnList; then there is nothing to
    // copy.
    if (&list != &columns)
        list = columns;
}

// A field without a case counts as 0: it adds nothing to the sum of defaults, and a rebuild in
// FitColumnWidths gives it the share alone.
int CStockPublic::GetDefaultWidth(int fieldId)
{
    switch (fieldId) {
    case kFieldName:
        return 110;
    case kFieldBuy:
    case kFieldSell:
    case kFieldHigh:
    case kFieldLow:
    case kFieldChangePercent:
    case kFieldSellRate:
    case kFieldBuyRate:
        return 65;
    case kFieldSpread:
        return 45;
    case kFieldTime:
        return 140;
    default:
        return 0;
    }
}

int CStockPublic::GetDefaultWidthSum(const ReportColumnList& columns)
{
    int sum = 0;
    for (const ReportColumn& column : columns)
        sum += GetDefaultWidth(column.fieldId);
    return sum;
}

// Widens by adding an equal part to every column, but shrinks by starting again from the default
// widths. Columns of 110, 65, 65 and 45 sum to 285; a total of 385 adds 100 / 4 = 25 to each. If
// the user has widened them to a sum of 400 and the total is 325, each becomes its default plus
// (325 - 285) / 4 = 10. A total at or below the defaults gives the plain defaults. Integer
// division leaves up to count - 1 pixels unused.
bool CStockPublic::FitColumnWidths(ReportColumnList& columns, int totalWidth)
{
    const int count = static_cast<int>(columns.size());
    if (count == 0 || totalWidth == 0)
        return false;
    int sum = 0;
    for (const ReportColumn& column : columns)
        sum += column.width;
    const int defaults = GetDefaultWidthSum(columns);
    if (sum < totalWidth || sum <= defaults) {
        // The columns are no wider than their defaults here and already fill the total, so they
        // are not squeezed further.
        if (totalWidth - sum < 1)
            return false;
        const int growth = (totalWidth - sum) / count;
        for (ReportColumn& column : columns)
            column.width += growth;
        return true;
    }
    const int share = totalWidth > defaults ? (totalWidth - defaults) / count : 0;
    for (ReportColumn& column : columns)
        column.width = GetDefaultWidth(column.fieldId) + share;
    return true;
}

// Appends to infos without clearing it. A negative result of GetCodes leaves the list as it was,
// and code 0 or a code without a dictionary record is skipped.
bool CStockPublic::GetBlockCodeInfos(const CString& blockName, std::list<CodeInfo>& infos)
{
    CData& hub = *CData::GetInstance();
    std::vector<int> codes;
    if (hub.GetZiXuan().GetCodes(blockName, codes) < 0)
        return true;
    for (const int code : codes) {
        CodeInfo info;
        if (code != 0 && hub.GetDict().GetCodeInfo(code, info))
            infos.push_back(std::move(info));
    }
    return true;
}

std::vector<DWORD> CStockPublic::GetMarketCodes() const
{
    return {std::begin(kStoredKinds), std::end(kStoredKinds)};
}

std::vector<pxr9::foundation::QuoteColumn> CStockPublic::GetColumns(DWORD reportKind) const
{
    std::vector<pxr9::foundation::QuoteColumn> stored;
    for (const ReportColumn& column : m_columns[static_cast<int>(TableOfStoredKind(reportKind))])
        stored.push_back({column.fieldId, column.width});
    return stored;
}

// An empty list is taken as nothing saved and keeps the present columns. Key 0x080305 writes the
// kind 2 list here but the kind 8 list in the overload that takes an int key.
void CStockPublic::SetColumns(DWORD reportKind, const std::vector<pxr9::foundation::QuoteColumn>& columns)
{
    if (columns.empty())
        return;
    ReportColumnList& list = m_columns[static_cast<int>(TableOfStoredKind(reportKind))];
    list.clear();
    for (const pxr9::foundation::QuoteColumn& column : columns)
        list.push_back({column.fieldId, column.width});
}
