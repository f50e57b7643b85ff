/*
 * Builds the stored user record from a login answer's user item, converting its fixed-size text
 * fields and assigning its numbers directly.
 */
#include "trading/TradeUserRecord.h"

#include "outside/qkconnect/FixedText.h"

namespace {

// N is deduced from the array, so each field is read with its own size as the bound.
template <std::size_t N>
CString Text(const char (&field)[N])
{
    return CString(pxr9::qkconnect::ReadFixedText(field, N));
}

} // namespace

TradeUserRecord TradeUserRecord::FromItem(const CItemUser& item)
{
    TradeUserRecord record;
    record.userId = item.GetID();
    record.uuid = item.GetUUID();
    record.uuTime = item.GetUUTime();
    // Position is meaning here: login is texts[0] and comment texts[12], so reordering silently
    // changes what readers get.
    record.texts = {Text(item.m_szLogin),  Text(item.m_szName),    Text(item.m_szNickName), Text(item.m_szPhone),
                    Text(item.m_szEmail),  Text(item.m_szCountry), Text(item.m_szAddress),  Text(item.m_szCity),
                    Text(item.m_szState),  Text(item.m_szZipCode), Text(item.m_szIdNumber), Text(item.m_szLanguage),
                    Text(item.m_szComment)};
    record.loginAccountId = item.m_nLoginAccountID;
    record.company = Text(item.m_szCompany);
    record.companyId = item.m_nCompanyID;
    record.leverage = item.m_nLeverage;
    record.enable = item.m_byEnable;
    record.readOnly = item.m_byReadOnly;
    record.kind = item.m_byKind;
    return record;
}
