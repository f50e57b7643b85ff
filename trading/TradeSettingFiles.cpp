/*
 * Reads and writes a user's trade preferences as text keys of ini files. Each load and save first
 * asks UserFile for the path, and an empty path ends the call before anything is read, created or
 * written. The saves create the account folder before they write, while the loads check that the
 * file exists. Integers are stored with %d and lots with two decimals.
 */
#include "trading/TradeSettingFiles.h"

#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "trading/SymbolFields.h"

#include <cstdlib>

namespace pxr9::trading {

namespace {

constexpr const wchar_t* kTradeSettingFile = L"TradeSetting.ini";
constexpr const wchar_t* kOrderInfoFile = L"OrderInfo.ini";

// Empty or non-numeric text gives 0, because wcstod then converts nothing.
double ReadVolume(const CString& file, const wchar_t* key)
{
    const CString text = core::ReadProfileString(file, L"VOLSet", key).Left(260);
    return std::wcstod(text.GetString(), nullptr);
}

CString FormatInt(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Lots are rounded to two decimals: 0.126 is stored as "0.13" and 0.004 as "0.00".
CString FormatLots(double value)
{
    CString text;
    text.Format(L"%.2f", value);
    return text;
}

} // namespace

// The ratio is cast to int because Pips is written and read back as an integer.
OrderDigits OrderDigitsOf(const PXR9_DATA_SYMBOL& symbol)
{
    return {CString(symbol.source.Get()), symbol.digits, static_cast<int>(EffectivePipsRatio(symbol))};
}

CString TradeSettingFiles::UserFile(const wchar_t* fileName) const
{
    // The account becomes a folder name in the path, so it is checked before it is joined. The
    // empty result is what the callers test as "no file".
    if (!core::IsSafePathComponent(m_account))
        return {};
    return GetAppDir() + L"UserData/" + m_account + L"/" + fileName;
}

bool TradeSettingFiles::LoadTradeSetting(TradeSettings& settings) const
{
    // Reset ahead of the file check, so a false return leaves zeros and not the values passed in.
    // kDefaultTradeSettings is not applied here.
    settings = TradeSettings{};
    const CString file = UserFile(kTradeSettingFile);
    if (file.IsEmpty() || !core::FileExists(file))
        return false;
    settings.tradeMode = core::ReadProfileInt(file, L"TradeSet", L"TradeMode", 0);
    settings.closeMode = core::ReadProfileInt(file, L"TradeSet", L"CloseMode", 0);
    settings.constVolumeOn = core::ReadProfileInt(file, L"VOLSet", L"IsConstVol", 0) != 0;
    settings.constVolume = ReadVolume(file, L"ConstVol");
    settings.lastVolume = ReadVolume(file, L"LastVol");
    return true;
}

void TradeSettingFiles::SaveTradeSetting(const TradeSettings& settings) const
{
    const CString file = UserFile(kTradeSettingFile);
    if (file.IsEmpty())
        return;
    core::CreateDirectories(GetAppDir() + L"UserData/" + m_account);
    core::WriteProfileString(file, L"TradeSet", L"TradeMode", FormatInt(settings.tradeMode));
    core::WriteProfileString(file, L"TradeSet", L"CloseMode", FormatInt(settings.closeMode));
    core::WriteProfileString(file, L"VOLSet", L"IsConstVol", FormatInt(settings.constVolumeOn ? 1 : 0));
    core::WriteProfileString(file, L"VOLSet", L"ConstVol", FormatLots(settings.constVolume));
    core::WriteProfileString(file, L"VOLSet", L"LastVol", FormatLots(settings.lastVolume));
}

void TradeSettingFiles::SaveOrderHands(double lots, const CString& product) const
{
    const CString file = UserFile(kOrderInfoFile);
    // The product is the section name in the file, so without one there is nowhere to put the key.
    if (product.IsEmpty() || file.IsEmpty())
        return;
    core::CreateDirectories(GetAppDir() + L"UserData/" + m_account);
    core::WriteProfileString(file, product, L"Hands", FormatLots(lots));
}

void TradeSettingFiles::SaveOrderBand(int range, const CString& product) const
{
    const CString file = UserFile(kOrderInfoFile);
    if (product.IsEmpty() || file.IsEmpty())
        return;
    core::CreateDirectories(GetAppDir() + L"UserData/" + m_account);
    core::WriteProfileString(file, product, L"Band", FormatInt(range));
}

void TradeSettingFiles::SaveOrderDigits(const std::vector<OrderDigits>& products) const
{
    const CString file = UserFile(kOrderInfoFile);
    if (file.IsEmpty())
        return;
    std::vector<core::ProfileValue> values;
    // Two values are collected for each product, Digit and Pips.
    values.reserve(products.size() * 2);
    for (const OrderDigits& product : products) {
        if (product.product.IsEmpty())
            continue;
        values.push_back({product.product, L"Digit", FormatInt(product.digits)});
        values.push_back({product.product, L"Pips", FormatInt(product.pips)});
    }
    // With an empty list, or only empty products, neither the folder nor the file is touched.
    if (values.empty())
        return;
    core::CreateDirectories(GetAppDir() + L"UserData/" + m_account);
    core::WriteProfileValues(file, values);
}

bool TradeSettingFiles::GetOrderDigits(const CString& product, int& digits, int& pips) const
{
    const CString file = UserFile(kOrderInfoFile);
    if (file.IsEmpty() || !core::FileExists(file))
        return false;
    digits = core::ReadProfileInt(file, product, L"Digit", 0);
    // -1 marks a missing key, so a stored 0 counts as found. Once the file exists both outputs are
    // overwritten, even when the result is false.
    pips = core::ReadProfileInt(file, product, L"Pips", -1);
    return pips != -1;
}

} // namespace pxr9::trading
