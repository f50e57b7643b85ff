/*
 * Steps through three text ids with one counter kept for the whole process.
 */
#include "orders/TradeProgress.h"

#include "ui/LangPublic.h"

namespace pxr9::orders {

namespace {

constexpr UINT kProgressTexts[] = {13828, 13832, 13836};
unsigned g_progressStep = 0; // UI thread only

} // namespace

unsigned NextProgressTextId()
{
    // Steps 0, 1 and 2 give the three ids; step 3 gives the first again.
    return kProgressTexts[g_progressStep++ % 3];
}

CString NextProgressText()
{
    return LoadLangText(NextProgressTextId());
}

void ResetProgress()
{
    g_progressStep = 0;
}

} // namespace pxr9::orders
