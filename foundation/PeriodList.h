#pragma once
// The K-line periods the charts offer, in the user's order and with the user's choice of which are
// shown: restored from the local store (blob 106, 8 bytes per entry: period code and shown flag)
// and named in the current language.

#include "platform/core/CString.h"

#include <vector>

struct KLinePeriodEntry
{
    int nPeriod = 0; // KLineType code
    int nShown = 0;  // 1 when the charts offer it
    CString strName;
};

namespace pxr9::foundation {

// Replaces the list with the whole 8-byte entries of a stored blob (names empty), or with the
// default list when the blob holds none. Returns the number of entries read from the blob.
int LoadPeriodList(std::vector<KLinePeriodEntry>& periods, const std::vector<unsigned char>& blob);
// 8 bytes per entry.
[[nodiscard]] std::vector<unsigned char> PeriodListToBlob(const std::vector<KLinePeriodEntry>& periods);
// Names every entry in the current language (an unknown period's name for a code without a text).
void UpdatePeriodNames(std::vector<KLinePeriodEntry>& periods);

} // namespace pxr9::foundation
