#include "orders/TradeProgress.h"

#include "ui/LangPublic.h"

namespace pxr9::orders {

namespace {

constexpr UINT kProgressTexts[] = {13828, 13832, 13836};
int g_progressStep = 0;

} // namespace

CString NextProgressText()
{
    const CString text = LoadLangText(kProgressTexts[g_progressStep % 3]);
    ++g_progressStep;
    return text;
}

void ResetProgress()
{
    g_progressStep = 0;
}

} // namespace pxr9::orders
