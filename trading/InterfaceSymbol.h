#pragma once
// CInterfaceSymbol: the trade server's symbol records of the current login, by symbol id. The trade
// products keep the records they were made from (shared), so clearing or deleting the table never
// leaves a product pointing at a freed record; updates change the shared record in place, so
// products see them. UI thread only.

#include "outside/qkconnect/SymbolRecords.h"

#include <cstdint>
#include <map>
#include <memory>

class CInterfaceSymbol
{
public:
    // The table, created on first use.
    [[nodiscard]] static CInterfaceSymbol* GetInstance();
    // Deletes the table; the next GetInstance creates an empty one.
    static void DestroyInstance();

    virtual ~CInterfaceSymbol() = default;

    // Stores a copy under the record's id; an id already stored keeps its record. Returns 1.
    int AddSymbol(const PXR9_DATA_SYMBOL& record);
    // The same, taking the record itself instead of a copy.
    int AddSymbol(PXR9_DATA_SYMBOL&& record);
    // Updates the first stored record (by id) with the same name and group id; 1 when one was
    // updated, else 0.
    int UpdateSymbol(const PXR9_DATA_SYMBOL& record);
    void Clear();
    // The stored record of the id, or null.
    [[nodiscard]] std::shared_ptr<PXR9_DATA_SYMBOL> FindSymbol(std::uint32_t symbolId) const;
    [[nodiscard]] std::size_t GetCount() const { return m_symbols.size(); }

private:
    std::map<std::uint32_t, std::shared_ptr<PXR9_DATA_SYMBOL>> m_symbols; // symbol id -> record
};
