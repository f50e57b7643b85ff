// Feeds arbitrary bytes to the readers of the configuration blobs the local store keeps (hot keys,
// K-line periods): the first byte picks the reader, the rest is the blob. A blob read and written
// back must read the same again.

#include "foundation/HotKeyTable.h"
#include "foundation/PeriodList.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void HotKeys(const std::vector<unsigned char>& blob)
{
    pxr9::foundation::HotKeyTable table;
    table.Load(blob);
    const std::vector<unsigned char> written = table.ToBlob();
    pxr9::foundation::HotKeyTable again;
    again.Load(written);
    if (again.ToBlob() != written)
        std::abort();
    (void)table.FindCommand(L"F4");
}

void Periods(const std::vector<unsigned char>& blob)
{
    std::vector<KLinePeriodEntry> periods;
    pxr9::foundation::LoadPeriodList(periods, blob);
    const std::vector<unsigned char> written = pxr9::foundation::PeriodListToBlob(periods);
    std::vector<KLinePeriodEntry> again;
    pxr9::foundation::LoadPeriodList(again, written);
    if (pxr9::foundation::PeriodListToBlob(again) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<unsigned char> blob(data + 1, data + size);
    if (data[0] % 2 == 0)
        HotKeys(blob);
    else
        Periods(blob);
    return 0;
}
