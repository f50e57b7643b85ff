/*
 * Keeps an ordered list of hot-key records and fills it from a stored blob or from the built-in
 * tables below. Load restores or builds the list, then tops it up through AddIfMissing, which
 * leaves existing ids alone. Default and required entries start without a name, so UpdateNames has
 * to run before they can be found or shown by name. The two searches walk the same list in order,
 * and ToBlob writes it back in that order.
 */
#include "foundation/HotKeyTable.h"

#include "outside/glossa/TextRes.h"

#include <array>
#include <cstring>

namespace pxr9::foundation {

namespace {

// A hot-key command's name: an optional literal followed by a language text.
struct CommandName
{
    int id;
    const wchar_t* prefix;
    UINT textId;
};

// Ids 18 to 21 share text 7234 and differ only by their prefix, "+1" to "+4". An id missing here
// keeps its name in UpdateNames.
constexpr std::array<CommandName, 58> kCommandNames{{
    {1, L"", 15584},   {2, L"", 15588},   {3, L"", 15824},   {4, L"", 15596},  {5, L"", 15604},  {6, L"", 15612},
    {7, L"", 15620},   {8, L"", 15628},   {9, L"", 15632},   {10, L"", 15636}, {11, L"", 15640}, {12, L"", 15648},
    {13, L"", 15652},  {14, L"", 15656},  {15, L"", 15660},  {16, L"", 15664}, {17, L"", 7230},  {18, L"+1", 7234},
    {19, L"+2", 7234}, {20, L"+3", 7234}, {21, L"+4", 7234}, {22, L"", 15688}, {23, L"", 15692}, {24, L"", 15696},
    {25, L"", 15816},  {26, L"", 15700},  {27, L"", 15704},  {28, L"", 15708}, {29, L"", 15712}, {30, L"", 15716},
    {31, L"", 15720},  {32, L"", 15724},  {33, L"", 15728},  {34, L"", 15732}, {35, L"", 15736}, {36, L"", 15740},
    {37, L"", 12273},  {38, L"", 8232},   {39, L"", 8240},   {40, L"", 14248}, {41, L"", 15760}, {42, L"", 15764},
    {43, L"", 15768},  {44, L"", 15796},  {45, L"", 8316},   {46, L"", 15804}, {47, L"", 15808}, {48, L"", 15812},
    {49, L"", 16428},  {50, L"", 26088},  {51, L"", 26096},  {52, L"", 26092}, {53, L"", 26160}, {54, L"", 26444},
    {55, L"", 26452},  {56, L"", 26456},  {57, L"", 26488},  {58, L"", 60045},
}};

struct DefaultHotKey
{
    int id;
    const wchar_t* keys;
};

// The list a user starts with, in order.
constexpr std::array<DefaultHotKey, 42> kDefaultHotKeys{{
    {1, L"0+ENTER"},  {50, L"CTRL+1"},  {2, L"1+ENTER"}, {3, L""},        {4, L"2+ENTER"},  {5, L"3+ENTER"},
    {6, L"4+ENTER"},  {7, L"5+ENTER"},  {8, L""},        {9, L""},        {10, L"6+ENTER"}, {11, L"7+ENTER"},
    {12, L"8+ENTER"}, {13, L"D+ENTER"}, {51, L"CTRL+2"}, {16, L"CTRL+O"}, {17, L"ALT+1"},   {18, L"ALT+2"},
    {19, L"ALT+3"},   {20, L"ALT+4"},   {21, L"ALT+5"},  {22, L"CTRL+N"}, {23, L"CTRL+Q"},  {25, L"CTRL+R"},
    {27, L"CTRL+F"},  {28, L"CTRL+J"},  {29, L"CTRL+X"}, {30, L"F5"},     {33, L"F7"},      {34, L"F8"},
    {35, L"F9"},      {40, L"F11"},     {37, L"F4"},     {38, L"F12"},    {39, L"F3"},      {45, L"F2"},
    {53, L"ALT+F4"},  {49, L"ESC"},     {54, L"CTRL+S"}, {55, L"HOME"},   {56, L"END"},     {57, L"SHIFT+F8"},
}};

// Commands every list must have, with their keys.
constexpr std::array<DefaultHotKey, 4> kRequiredHotKeys{{
    {54, L"CTRL+S"},
    {55, L"HOME"},
    {56, L"END"},
    {57, L"SHIFT+F8"},
}};

// Load adds this command to a stored list under the text below; UpdateNames later replaces that
// name with the table's text 12273.
constexpr int kF4CommandId = 37;
constexpr UINT kF4AddedNameTextId = 13824;
constexpr int kMaxNameLength = HotKeyRecord::kNameCapacity - 1;

const CommandName* FindCommandName(int id)
{
    for (const CommandName& name : kCommandNames) {
        if (name.id == id) {
            return &name;
        }
    }
    return nullptr;
}

CString LangText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

bool HotKeyTable::Contains(int id) const
{
    for (const auto& record : m_records) {
        if (record->nId == id) {
            return true;
        }
    }
    return false;
}

// New records go to the end. FindCommand returns the first match, so an added command never takes
// a key text away from one already in the list.
bool HotKeyTable::AddIfMissing(int id, const CString& keys, const CString& name)
{
    if (Contains(id)) {
        return false;
    }
    auto record = std::make_shared<HotKeyRecord>();
    record->nId = id;
    record->SetName(name);
    record->SetKeys(keys);
    m_records.push_back(std::move(record));
    return true;
}

void HotKeyTable::BuildDefaults()
{
    for (const DefaultHotKey& entry : kDefaultHotKeys) {
        AddIfMissing(entry.id, entry.keys);
    }
}

void HotKeyTable::Load(const std::vector<unsigned char>& blob)
{
    // Drops only this table's references; a list copied earlier keeps its old records alive.
    m_records.clear();
    // The sum is tested so that the copy never reads past the end: a blob of 300 bytes gives
    // records at 0 and 124, while 248 + 124 = 372 ends the loop.
    for (std::size_t offset = 0; offset + sizeof(HotKeyRecord) <= blob.size(); offset += sizeof(HotKeyRecord)) {
        auto record = std::make_shared<HotKeyRecord>();
        std::memcpy(record.get(), blob.data() + offset, sizeof(HotKeyRecord));
        // Stored texts may lack their terminating zero; the last unit is always kept zero.
        record->szName[HotKeyRecord::kNameCapacity - 1] = 0;
        record->szKeys[HotKeyRecord::kKeysCapacity - 1] = 0;
        m_records.push_back(std::move(record));
    }
    // Tests the records rather than the blob, so a blob shorter than one record also gets the
    // default list.
    if (m_records.empty()) {
        BuildDefaults();
    } else {
        AddIfMissing(kF4CommandId, L"F4", LangText(kF4AddedNameTextId));
    }
    // Adds nothing after BuildDefaults, whose list already holds these four ids; it completes
    // stored lists that lack them.
    for (const DefaultHotKey& entry : kRequiredHotKeys) {
        AddIfMissing(entry.id, entry.keys);
    }
}

std::vector<unsigned char> HotKeyTable::ToBlob() const
{
    // Sized in full beforehand, as the loop copies into existing bytes and does not grow the
    // vector.
    std::vector<unsigned char> blob(m_records.size() * sizeof(HotKeyRecord));
    std::size_t offset = 0;
    for (const auto& record : m_records) {
        std::memcpy(blob.data() + offset, record.get(), sizeof(HotKeyRecord));
        offset += sizeof(HotKeyRecord);
    }
    return blob;
}

int HotKeyTable::FindCommand(const CString& text) const
{
    // Commands without a key hold an empty key text, and defaults start with an empty name; an
    // empty search would match the first such record.
    if (text.IsEmpty()) {
        return 0;
    }
    for (const auto& record : m_records) {
        if (record->GetKeys().CompareNoCase(text) == 0 || record->GetName().CompareNoCase(text) == 0) {
            return record->nId;
        }
    }
    return 0;
}

HotKeyTable::List HotKeyTable::FindEnterHotKeys(const CString& typed) const
{
    List found;
    for (const auto& record : m_records) {
        const CString keys = record->GetKeys();
        CString upper = keys;
        upper.MakeUpper();
        const int enter = upper.Find(L"ENTER");
        // -1 means there is no "ENTER", and 0 means that nothing stands before it. In "0+ENTER"
        // the position is 2, which leaves the key part "0".
        if (enter < 1) {
            continue;
        }
        // The key part ends before the character that joins it to "ENTER"; only it is matched,
        // so the letters of "+ENTER" every record shares find nothing.
        const CString keyPart = upper.Left(enter - 1);
        // In "CTRL+ENTER" the part before the joining character is a modifier alone, not a key
        // that could be typed.
        if (keyPart == L"CTRL" || keyPart == L"ALT" || keyPart == L"SHIFT") {
            continue;
        }
        // The position found in the upper-case copy is applied to the original text, which keeps
        // the comparison case-sensitive: "D" finds "D+ENTER" and "d" does not.
        if (keys.Left(enter - 1).Find(typed.GetString()) >= 0) {
            found.push_back(record);
        }
    }
    return found;
}

void HotKeyTable::UpdateNames()
{
    // Writes into the shared records, so lists handed out by FindEnterHotKeys see the new names
    // too.
    for (const auto& record : m_records) {
        if (const CommandName* name = FindCommandName(record->nId)) {
            // The prefix stands first, so the cut takes the end of the language text and "+1" to
            // "+4" stay distinct.
            record->SetName((CString(name->prefix) + LangText(name->textId)).Left(kMaxNameLength));
        }
    }
}

} // namespace pxr9::foundation
