#include "marketdata/ClientSettings.h"

#include "foundation/ClientConfig.h"
#include "marketdata/DayHelpers.h"

#include <atomic>
#include <mutex>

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

// The values once read, each its own atomic: every live quote reads the foreign time span, so a
// read takes no lock once the file was read. Reload clears `g_loaded`; the next reader reads the
// file again under `g_mutex`.
std::mutex g_mutex;
std::atomic<bool> g_loaded{false};
std::atomic<bool> g_uptrendOneDayBack{true};
std::atomic<bool> g_klineEightHours{true};
std::atomic<int> g_foreignTimeSpan{21600};
std::atomic<int> g_firstQueryId{3'223'601};
std::atomic<int> g_companyMode{0};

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

// Reads the file once (again after Reload) and returns the kept value.
template <typename T>
T Kept(const std::atomic<T>& value)
{
    if (!g_loaded.load(std::memory_order_acquire)) {
        std::lock_guard lock(g_mutex);
        if (!g_loaded.load(std::memory_order_relaxed)) {
            const KeptValues values = ReadValues();
            g_uptrendOneDayBack.store(values.uptrendOneDayBack, std::memory_order_relaxed);
            g_klineEightHours.store(values.klineEightHours, std::memory_order_relaxed);
            g_foreignTimeSpan.store(values.foreignTimeSpan, std::memory_order_relaxed);
            g_firstQueryId.store(values.firstQueryId, std::memory_order_relaxed);
            g_companyMode.store(values.companyMode, std::memory_order_relaxed);
            g_loaded.store(true, std::memory_order_release);
        }
    }
    return value.load(std::memory_order_relaxed);
}

} // namespace

bool ClientSettings::UptrendOneDayBack()
{
    return Kept(g_uptrendOneDayBack);
}
bool ClientSettings::KLineEightHours()
{
    return Kept(g_klineEightHours);
}
int ClientSettings::ForeignTimeSpan()
{
    return Kept(g_foreignTimeSpan);
}
int ClientSettings::FirstQueryId()
{
    return Kept(g_firstQueryId);
}
int ClientSettings::CompanyMode()
{
    return Kept(g_companyMode);
}

void ClientSettings::Reload()
{
    std::lock_guard lock(g_mutex);
    g_loaded.store(false, std::memory_order_release);
}

} // namespace pxr9::marketdata

int GetForeignTimeSpan()
{
    return pxr9::marketdata::ClientSettings::ForeignTimeSpan();
}
