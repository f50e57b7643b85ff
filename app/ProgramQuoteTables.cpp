/*
 * Forwards each quote-table call to the CStockPublic singleton and keeps no state of its own, so
 * objects of this class are interchangeable and Init, Release and the column calls act on the same
 * shared tables.
 */
#include "app/ProgramQuoteTables.h"

#include "quotes/logic/StockPublic.h"

namespace pxr9::app {

void ProgramQuoteTables::Init()
{
    CStockPublic::GetInstance()->Init();
}

void ProgramQuoteTables::LoadFieldNames()
{
    CStockPublic::GetInstance()->LoadFieldNames();
}

void ProgramQuoteTables::Release()
{
    // Called on the class, so no instance is fetched just to be released.
    CStockPublic::ReleaseInstance();
}

std::vector<DWORD> ProgramQuoteTables::GetMarketCodes() const
{
    return CStockPublic::GetInstance()->GetMarketCodes();
}

std::vector<pxr9::foundation::QuoteColumn> ProgramQuoteTables::GetColumns(DWORD reportKind) const
{
    return CStockPublic::GetInstance()->GetColumns(reportKind);
}

void ProgramQuoteTables::SetColumns(DWORD reportKind, const std::vector<pxr9::foundation::QuoteColumn>& columns)
{
    CStockPublic::GetInstance()->SetColumns(reportKind, columns);
}

void ProgramQuoteTables::ResetColumns()
{
    CStockPublic::GetInstance()->ResetColumns();
}

} // namespace pxr9::app
