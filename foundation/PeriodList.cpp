#include "foundation/PeriodList.h"

#include "outside/glossa/TextRes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pxr9::foundation {

namespace {

// A period code, whether it is shown by default, and its name (a literal and a language text).
struct PeriodName
{
    int period;
    int shown;
    const wchar_t* prefix;
    UINT textId;
};

// The default list, in order; also the names of every known code.
constexpr std::array<PeriodName, 15> kDefaultPeriods{{
    {0, 0, L"", 15584},
    {35, 1, L"", 15588},
    {36, 1, L"", 15824},
    {1, 1, L"", 15596},
    {2, 1, L"", 15604},
    {3, 1, L"", 15612},
    {4, 1, L"", 20952},
    {37, 1, L"120", 26484},
    {38, 1, L"240", 26484},
    {5, 1, L"", 15636},
    {6, 1, L"", 15640},
    {7, 1, L"", 15648},
    {16, 0, L"", 15660},
    {17, 0, L"", 26476},
    {15, 0, L"", 26480},
}};

// "Unknown period": the name of a code the list holds no text for.
constexpr UINT kUnknownPeriodText = 90761;
constexpr std::size_t kEntrySize = 8;

} // namespace

int LoadPeriodList(std::vector<KLinePeriodEntry>& periods, const std::vector<unsigned char>& blob)
{
    periods.clear();
    for (std::size_t offset = 0; offset + kEntrySize <= blob.size(); offset += kEntrySize) {
        std::int32_t values[2];
        std::memcpy(values, blob.data() + offset, kEntrySize);
        periods.push_back({values[0], values[1], CString()});
    }
    const int read = static_cast<int>(periods.size());
    if (read == 0) {
        for (const PeriodName& period : kDefaultPeriods) {
            periods.push_back({period.period, period.shown, CString()});
        }
    }
    return read;
}

std::vector<unsigned char> PeriodListToBlob(const std::vector<KLinePeriodEntry>& periods)
{
    std::vector<unsigned char> blob(periods.size() * kEntrySize);
    std::size_t offset = 0;
    for (const KLinePeriodEntry& entry : periods) {
        const std::int32_t values[2] = {entry.nPeriod, entry.nShown};
        std::memcpy(blob.data() + offset, values, kEntrySize);
        offset += kEntrySize;
    }
    return blob;
}

void UpdatePeriodNames(std::vector<KLinePeriodEntry>& periods)
{
    const CString unknown = CTextRes::GetInstance()->LoadStringW(kUnknownPeriodText);
    for (KLinePeriodEntry& entry : periods) {
        entry.strName = unknown;
        for (const PeriodName& period : kDefaultPeriods) {
            if (period.period == entry.nPeriod) {
                entry.strName = CString(period.prefix) + CTextRes::GetInstance()->LoadStringW(period.textId);
                break;
            }
        }
    }
}

} // namespace pxr9::foundation
