/*
 * Reads the gold and silver codes from the client configuration by their kind numbers;
 * MetalCodes::Configured goes through the same two getters to return both as one value.
 */
#include "trading/SymbolCodes.h"

#include "foundation/ClientConfig.h"

namespace {
constexpr int kGoldCodeKind = 2;
constexpr int kSilverCodeKind = 3;
} // namespace

void GetGoldSymbolCode(CString& out)
{
    out = CClientConfig::GetInstance()->GetConfigText(kGoldCodeKind);
}

void GetSilverSymbolCode(CString& out)
{
    out = CClientConfig::GetInstance()->GetConfigText(kSilverCodeKind);
}

namespace pxr9::trading {

MetalCodes MetalCodes::Configured()
{
    MetalCodes codes;
    GetGoldSymbolCode(codes.gold);
    GetSilverSymbolCode(codes.silver);
    return codes;
}

} // namespace pxr9::trading
