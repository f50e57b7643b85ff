#include "marketdata/ClientSettings.h"

#include "foundation/ClientConfig.h"
#include "marketdata/DayHelpers.h"

#include <mutex>
#include <optional>

namespace pxr9::marketdata {
namespace {

struct KeptValues
{
    bool uptrendOneDayBack = true;
    bool klineEightHours = true;
    int foreignTimeSpan = 21600;
    int firstQueryId = 3'223'601;
    int companyMode = 0;
};

std::mutex g_mutex;
std::optional<KeptValues> g_values;

KeptValues ReadValues()
{
    const CClientConfig& config = *CClientConfig::GetInstance();
    KeptValues values;
    values.uptrendOneDayBack = config.GetClientIniInt(L"FUNCCTL", L"uptrend-1day", 1) != 0;
    values.klineEightHours = config.GetClientIniInt(L"FUNCCTL", L"kline-8hour", 1) != 0;
    values.foreignTimeSpan = config.GetClientIniInt(L"CONFIGVALUE", L"timespan-foreign", 21600);
    values.firstQueryId = config.GetClientIniInt(L"CONFIGVALUE", L"firstqueryid", 3'223'601);
    values.companyMode = config.GetClientIniInt(L"CONFIGVALUE", L"company-mode", 0);
    return values;
}

KeptValues Values()
{
    std::lock_guard lock(g_mutex);
    if (!g_values)
        g_values = ReadValues();
    return *g_values;
}

} // namespace

bool ClientSettings::UptrendOneDayBack()
{
    return Values().uptrendOneDayBack;
}
bool ClientSettings::KLineEightHours()
{
    return Values().klineEightHours;
}
int ClientSettings::ForeignTimeSpan()
{
    return Values().foreignTimeSpan;
}
int ClientSettings::FirstQueryId()
{
    return Values().firstQueryId;
}
int ClientSettings::CompanyMode()
{
    return Values().companyMode;
}

void ClientSettings::Reload()
{
    std::lock_guard lock(g_mutex);
    g_values.reset();
}

} // namespace pxr9::marketdata

int GetForeignTimeSpan()
{
    return pxr9::marketdata::ClientSettings::ForeignTimeSpan();
}
