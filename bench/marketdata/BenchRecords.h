/*
 * Builds, in plain memory, the records that the benchmarks hand to the market-data stores in place
 * of a live feed. Dictionary records and quotes are zeroed first and then given only the fields
 * set here, both under the same category key. Bars are packed behind a header into one byte block,
 * which is then viewed as a delivery without copying. The block therefore has to outlive the view.
 */
#pragma once
// Feed records the market-data benchmarks build: dictionary records of forex symbols, quotes and
// K-line delivery blocks.

#include "marketdata/CodeInfo.h"
#include "outside/barfetch/KDataRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace pxr9::bench {

// Dictionary records hold it whole; quotes hold it as three bytes, low 0x01, middle 0x03 and high
// 0x08.
inline constexpr int kForexKey = 0x080301;

// Index 1 gives 0x10001.
inline int CodeIdOf(int i)
{
    return 0x10000 + i;
}

inline DictRecord MakeRecord(int codeId, const std::u16string& code, const std::u16string& simplified)
{
    DictRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nCategory = kForexKey;
    record.nDigits = 4;
    char16_t codeField[25] = {};
    char16_t nameField[41] = {};
    // At most 24 characters are copied into 25, so a longer code is cut and still ends in zero;
    // the factor 2 turns UTF-16 units into bytes.
    std::memcpy(codeField, code.data(), std::min<std::size_t>(code.size(), 24) * 2);
    std::memcpy(nameField, simplified.data(), std::min<std::size_t>(simplified.size(), 40) * 2);
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szCode), codeField, sizeof(codeField));
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szSimplifiedName), nameField,
                sizeof(nameField));
    // The English name repeats the code.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offsetof(DictRecord, szEnglishName), codeField,
                sizeof(codeField));
    return record;
}

// A forex quote of the code at the price.
inline MarketInfo MakeQuote(int codeId, float price, std::int32_t time)
{
    MarketInfo quote;
    std::memset(&quote, 0, sizeof(quote));
    quote.fPreClose = quote.fOpen = quote.fHigh = quote.fLow = price;
    quote.fPrice = quote.fBuy = quote.fSell = price;
    quote.fCurVolume = 1;
    quote.fVolume = 10;
    quote.nTime = time;
    quote.nCategoryLow = static_cast<std::uint8_t>(kForexKey & 0xFF);
    quote.nCategoryMiddle = static_cast<std::uint8_t>((kForexKey >> 8) & 0xFF);
    quote.nCategoryHigh = static_cast<std::uint8_t>((kForexKey >> 16) & 0xFF);
    quote.nCodeId = codeId;
    return quote;
}

// A delivery of the bars for a code and type, as the feed adapter hands it to the K-line store.
inline std::vector<unsigned char> KLineBlock(int codeId, int type, const std::vector<FeedKLineBar>& bars)
{
    // Header and bars lie back to back; an empty list leaves the header alone with a count of 0.
    std::vector<unsigned char> block(sizeof(KLineDelivery) + bars.size() * sizeof(FeedKLineBar));
    const KLineDelivery header{codeId, type, 0, static_cast<std::int32_t>(bars.size())};
    std::memcpy(block.data(), &header, sizeof(header));
    std::memcpy(block.data() + sizeof(header), bars.data(), bars.size() * sizeof(FeedKLineBar));
    return block;
}

// The reference points into the block and dangles once the vector is destroyed or reallocated.
inline const KLineDelivery& AsDelivery(const std::vector<unsigned char>& block)
{
    return *reinterpret_cast<const KLineDelivery*>(block.data());
}

} // namespace pxr9::bench
