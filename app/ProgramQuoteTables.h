#pragma once
// The program's quote tables: the quote board's process-wide CStockPublic, reached anew on every
// call so that nothing holds the object across its release at exit.

#include "app/QuoteTablesLink.h"

namespace pxr9::app {

class ProgramQuoteTables final : public IQuoteTablesLink
{
public:
    void Init() override;
    void LoadFieldNames() override;
    void Release() override;

    [[nodiscard]] std::vector<DWORD> GetMarketCodes() const override;
    [[nodiscard]] std::vector<pxr9::foundation::QuoteColumn> GetColumns(DWORD reportKind) const override;
    void SetColumns(DWORD reportKind, const std::vector<pxr9::foundation::QuoteColumn>& columns) override;
    void ResetColumns() override;
};

} // namespace pxr9::app
