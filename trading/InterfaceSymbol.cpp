/*
 * Holds the symbol records in one table that is created on demand and can be destroyed and created
 * again. Records are shared pointers, so those handed out by FindSymbol survive Clear and
 * DestroyInstance.
 */
#include "trading/InterfaceSymbol.h"

#include "trading/SymbolFields.h"

namespace {

std::unique_ptr<CInterfaceSymbol>& Instance()
{
    static std::unique_ptr<CInterfaceSymbol> instance;
    return instance;
}

} // namespace

CInterfaceSymbol* CInterfaceSymbol::GetInstance()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<CInterfaceSymbol>();
    return instance.get();
}

void CInterfaceSymbol::DestroyInstance()
{
    // Pointers from an earlier GetInstance are invalid after this, so callers fetch the instance
    // anew.
    Instance().reset();
}

int CInterfaceSymbol::AddSymbol(const PXR9_DATA_SYMBOL& record)
{
    return AddSymbol(PXR9_DATA_SYMBOL(record));
}

int CInterfaceSymbol::AddSymbol(PXR9_DATA_SYMBOL&& record)
{
    // Checked before the move, so a record with a known id is left intact for the caller.
    if (!m_symbols.contains(record.id))
        m_symbols.emplace(record.id, std::make_shared<PXR9_DATA_SYMBOL>(std::move(record)));
    return 1;
}

int CInterfaceSymbol::UpdateSymbol(const PXR9_DATA_SYMBOL& record)
{
    const std::wstring name = record.name.Get();
    for (auto& [id, stored] : m_symbols) {
        if (stored->groupid == record.groupid && stored->name.Get() == name) {
            // Written in place, so holders of the pointer see the new values.
            pxr9::trading::ApplySymbolUpdate(*stored, record);
            return 1;
        }
    }
    return 0;
}

void CInterfaceSymbol::Clear()
{
    m_symbols.clear();
}

std::shared_ptr<PXR9_DATA_SYMBOL> CInterfaceSymbol::FindSymbol(std::uint32_t symbolId) const
{
    const auto found = m_symbols.find(symbolId);
    return found == m_symbols.end() ? nullptr : found->second;
}
