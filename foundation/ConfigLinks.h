#pragma once
// The services of the subsystems above the foundation that the configuration uses, handed to
// CConfig::SetLinks by those subsystems at start-up. Each may be null: then the configuration
// behaves as when the service has nothing (no login, no watch list, no quote columns...).
// Non-owning: the providers outlive the configuration's use of them.

#include "foundation/AppStateLink.h"
#include "foundation/DomainServiceLink.h"
#include "foundation/LanguageLink.h"
#include "foundation/LoginLogicLink.h"
#include "foundation/QuoteColumnsLink.h"
#include "foundation/SelectInfoLink.h"
#include "foundation/WatchListLink.h"

namespace pxr9::foundation {

struct ConfigLinks
{
    ILoginLogicLink* loginLogic = nullptr;
    IWatchListLink* watchList = nullptr;
    IQuoteColumnsLink* quoteColumns = nullptr;
    ISelectInfoLink* selectInfo = nullptr;
    IAppStateLink* appState = nullptr;
    IDomainServiceLink* domainService = nullptr;
    ILanguageLink* language = nullptr;
};

} // namespace pxr9::foundation
