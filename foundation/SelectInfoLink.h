#pragma once
// What the default watch list needs after a login from the subsystems above the foundation: the
// portfolio sync's two product lists (CSelectInfoSync), the trade store's products (CTradeData)
// and the web login client that uploads the selection (CLoginApiClient). UI thread only.

#include "platform/core/WinTypes.h"

#include <cstdint>
#include <vector>

namespace pxr9::foundation {

class ISelectInfoLink
{
public:
    // Code ids of the broker's default product list, in order.
    [[nodiscard]] virtual std::vector<UINT> GetDefaultCodes() const = 0;
    // Code ids of the user's selected product list, in order.
    [[nodiscard]] virtual std::vector<UINT> GetSelectedCodes() const = 0;
    // Whether the trade store knows a product of the code.
    [[nodiscard]] virtual bool IsKnownProduct(UINT codeId) const = 0;
    // Copies the default product list into the selected list.
    virtual void CopyDefaultIntoSelected() = 0;

    // The web login client: whether it holds a token, milliseconds the token stays valid, its
    // window, and a fresh web login.
    [[nodiscard]] virtual bool HasLoginToken() const = 0;
    [[nodiscard]] virtual std::int64_t GetTokenRemainingMs() const = 0;
    [[nodiscard]] virtual HWND GetLoginApiWindow() const = 0;
    virtual void StartLoginApi() = 0;

protected:
    ~ISelectInfoLink() = default;
};

} // namespace pxr9::foundation
