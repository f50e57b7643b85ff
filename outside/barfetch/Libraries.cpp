// The entry points of the two download libraries. Each interface lives from its first use until the
// process ends; its destructor detaches the callback and joins the library's thread.

#include "outside/barfetch/KDataClient.h"

IKDataInterface* GetKDataInterface()
{
    static pxr9::barfetch::KDataClient history({.role = pxr9::barfetch::LibraryRole::History});
    return &history;
}

IKDataInterface* GetKDataInterface_Market()
{
    static pxr9::barfetch::KDataClient market({.role = pxr9::barfetch::LibraryRole::Market});
    return &market;
}
