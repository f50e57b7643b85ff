/*
 * Keeps symbol records under two indexes, with a third index from currency pair to code id.
 * Changes take the lock exclusively and raise the generation before releasing it; lookups share
 * the lock and hand out shared pointers that outlive later changes.
 */
#include "trading/InterfaceLockSymbol.h"

#include "trading/SymbolFields.h"

#include <mutex>

CInterfaceLockSymbol* CInterfaceLockSymbol::GetInstance()
{
    static CInterfaceLockSymbol instance;
    return &instance;
}

int CInterfaceLockSymbol::AddSymbol(const PXR9_DATA_SYMBOL& record)
{
    const std::unique_lock guard(m_lock);
    if (m_byId.contains(record.id))
        return 1;
    auto copy = std::make_shared<const PXR9_DATA_SYMBOL>(record);
    const std::int32_t codeId = pxr9::trading::SymbolCodeId(record);
    // The first symbol with a code id keeps it; a later one is stored by symbol id only. The pair
    // is indexed only on insertion, so it describes the record GetSymbol returns.
    if (m_byCodeId.try_emplace(codeId, copy).second)
        m_codeIdsByPair.Index(codeId, pxr9::trading::SymbolCurrencyPair(record));
    m_byId.emplace(record.id, std::move(copy));
    ++m_generation;
    return 1;
}

CInterfaceLockSymbol::SymbolPtr CInterfaceLockSymbol::GetSymbol(std::int32_t codeId) const
{
    const std::shared_lock guard(m_lock);
    const auto found = m_byCodeId.find(codeId);
    return found == m_byCodeId.end() ? nullptr : found->second;
}

std::int32_t CInterfaceLockSymbol::FindUsdCrossCodeId(const CString& currency, bool* inverted) const
{
    const std::shared_lock guard(m_lock);
    const CString pairs[] = {currency + L"USD", CString(L"USD") + currency};
    // For EUR this tries EURUSD, then USDEUR. When neither exists, inverted is left unwritten.
    for (int reversed = 0; reversed < 2; ++reversed) {
        if (const auto codeId = m_codeIdsByPair.FirstWithPair(pairs[reversed])) {
            if (inverted)
                *inverted = reversed == 1;
            return *codeId;
        }
    }
    return 0;
}

bool CInterfaceLockSymbol::UpdateSymbol(const PXR9_DATA_SYMBOL& record)
{
    const std::unique_lock guard(m_lock);
    const std::wstring name = record.name.Get();
    for (auto& [id, stored] : m_byId) {
        if (stored->groupid != record.groupid || stored->name.Get() != name)
            continue;
        // Readers may still hold the stored record, so the change goes into a copy.
        auto updated = std::make_shared<PXR9_DATA_SYMBOL>(*stored);
        pxr9::trading::ApplySymbolUpdate(*updated, record);
        for (auto& [codeId, entry] : m_byCodeId) {
            // Compares pointers, not contents, so the old pointer in stored must stay until this
            // loop is done.
            if (entry == stored) {
                entry = updated;
                m_codeIdsByPair.Index(codeId, pxr9::trading::SymbolCurrencyPair(*updated));
            }
        }
        stored = std::move(updated);
        ++m_generation;
        return true;
    }
    return false;
}

int CInterfaceLockSymbol::DeleteSymbol(std::uint32_t symbolId)
{
    const std::unique_lock guard(m_lock);
    for (auto entry = m_byCodeId.begin(); entry != m_byCodeId.end(); ++entry) {
        if (entry->second->id == symbolId) {
            // The pair entry goes first, while the iterator still gives the code id.
            m_codeIdsByPair.Remove(entry->first);
            m_byCodeId.erase(entry);
            break;
        }
    }
    m_byId.erase(symbolId);
    // Rises even when the id was not stored.
    ++m_generation;
    return 0;
}

void CInterfaceLockSymbol::Clear()
{
    const std::unique_lock guard(m_lock);
    m_byCodeId.clear();
    m_codeIdsByPair.Clear();
    m_byId.clear();
    ++m_generation;
}

std::uint64_t CInterfaceLockSymbol::GetGeneration() const
{
    return m_generation.load(std::memory_order_acquire);
}
