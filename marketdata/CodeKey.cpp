/*
 * Converts code ids to byte-string keys and back by copying memory, cuts file names off addresses,
 * and asks the trade store for a code's digits.
 */
#include "marketdata/CodeKey.h"

#include "marketdata/TradeSide.h"

#include <algorithm>
#include <cstring>

std::string IdToKey(std::int32_t codeId)
{
    unsigned char bytes[4];
    std::memcpy(bytes, &codeId, sizeof(bytes));
    std::string key;
    for (unsigned char byte : bytes) {
        // An id of 0 stops at the first byte and gives an empty key.
        if (byte == 0)
            break;
        key.push_back(static_cast<char>(byte));
    }
    return key;
}

std::int32_t KeyToId(const std::string& key)
{
    unsigned char bytes[4] = {0, 0, 0, 0};
    // The minimum keeps the copy inside four bytes; longer keys that share their first four bytes
    // give the same id.
    std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), sizeof(bytes)));
    std::int32_t codeId = 0;
    std::memcpy(&codeId, bytes, sizeof(codeId));
    return codeId;
}

CString GetUrlFileName(const CString& text)
{
    const int slash = text.ReverseFind(L'/');
    // A text that ends in a slash gives an empty name.
    return slash < 0 ? text : text.Mid(slash + 1);
}

std::string GetUrlFileNameA(const std::string& text)
{
    const auto slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

int GetSymbolTradeStatus(int codeId)
{
    const auto info = pxr9::marketdata::GetTradeSide().GetSymbolInfo(codeId);
    return info ? info->digits : 3;
}
