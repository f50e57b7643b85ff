/*
 * Creates the one shared store when it is first asked for; after it is destroyed, the next request
 * builds a new one with default values.
 */
#include "marketdata/DeepReportData.h"

#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<CDeepReportData> g_instance;
}

CDeepReportData* CDeepReportData::GetInstance()
{
    if (!g_instance)
        g_instance.reset(new CDeepReportData());
    return g_instance.get();
}

void CDeepReportData::DestroyInstance()
{
    g_instance.reset();
}

bool CDeepReportData::IsSpecialCode(const CString& code) const
{
    return std::find(m_specialCodes.begin(), m_specialCodes.end(), code) != m_specialCodes.end();
}
