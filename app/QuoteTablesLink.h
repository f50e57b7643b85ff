#pragma once
// The quote board's field and column tables as the application's life uses them. The shell lies
// below the quote board in the build order, so the program hands its tables in. UI thread only.

#include "foundation/QuoteColumnsLink.h"

namespace pxr9::app {

class IQuoteTablesLink : public pxr9::foundation::IQuoteColumnsLink
{
public:
    // Fills the captions and sets every column list to its defaults: once, at start, before any
    // login (the login then reads the user's lists over the defaults).
    virtual void Init() = 0;
    // Reads every caption again in the interface language (each login).
    virtual void LoadFieldNames() = 0;
    // Empties and destroys the tables, once the configuration has saved the user's lists (exit).
    virtual void Release() = 0;

protected:
    ~IQuoteTablesLink() = default;
};

} // namespace pxr9::app
