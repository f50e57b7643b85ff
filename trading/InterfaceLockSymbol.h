#pragma once
// CInterfaceLockSymbol: the locked twin of CInterfaceSymbol, indexed by symbol id and by quote code
// id, which the quote store reads on the feed thread while the UI thread fills it. Records are
// handed out as shared read-only snapshots: an update replaces the stored record rather than
// writing into it, so a reader never sees a record change under it.

#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"
#include "trading/CurrencyPairIndex.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <unordered_map>

class CInterfaceLockSymbol
{
public:
    using SymbolPtr = std::shared_ptr<const PXR9_DATA_SYMBOL>;

    [[nodiscard]] static CInterfaceLockSymbol* GetInstance();

    virtual ~CInterfaceLockSymbol() = default;

    // Stores one copy under the id and under its quote code id; an id already stored keeps its
    // record. Returns 1.
    int AddSymbol(const PXR9_DATA_SYMBOL& record);
    // The record of a quote code id, or null.
    [[nodiscard]] SymbolPtr GetSymbol(std::int32_t codeId) const;
    // The code id of the symbol converting the currency into USD (<currency>USD, else
    // USD<currency>, which sets inverted); 0 when there is none.
    [[nodiscard]] std::int32_t FindUsdCrossCodeId(const CString& currency, bool* inverted = nullptr) const;
    // True when a record was updated (same rule as CInterfaceSymbol::UpdateSymbol).
    bool UpdateSymbol(const PXR9_DATA_SYMBOL& record);
    // Removes the record of the id from both indexes. Returns 0.
    int DeleteSymbol(std::uint32_t symbolId);
    void Clear();
    // Rises with every change of the records (an add, update, delete or clear), so a reader can
    // tell whether what it took from them may be stale. Read without the lock (the quote store asks
    // for every live quote); raised under it once the change is made, so a reader that sees the new
    // number and then looks a record up sees the change.
    [[nodiscard]] std::uint64_t GetGeneration() const;

private:
    // Every member. The feed thread looks a code up for each quote it stores while the UI thread
    // reads whole pages: lookups share the lock, only changes of the records take it alone.
    mutable std::shared_mutex m_lock;
    std::map<std::uint32_t, SymbolPtr> m_byId; // symbol id -> record
    // Hashed: every quote the feed delivers and every quote read looks its code up here.
    std::unordered_map<std::int32_t, SymbolPtr> m_byCodeId;         // quote code id -> the same record
    pxr9::trading::CurrencyPairIndex<std::int32_t> m_codeIdsByPair; // the keys of m_byCodeId by currency pair
    std::atomic<std::uint64_t> m_generation{0};
};
