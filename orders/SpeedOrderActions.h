#pragma once
// What the speed-order window does with one pending order: cancel it (after the trader confirmed)
// or open it in the order dialog for a change. Both first run the trade guard: the product may be
// traded now (else the trader is told why), no trade dialog waits for an answer (else that dialog
// comes to the front), and the trade side is logged in (the trading dialog tells the trader
// otherwise). The cancel request goes through the trading session's request sender. UI thread.

#include "outside/qkconnect/OrderRecords.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CBrasswickerDlg;

namespace pxr9::orders {

class IOrderEntryActions;

// The language text of why a product cannot be traded, from its trade flag and trade mode (-1 and
// -1: no such product).
[[nodiscard]] CString GetOrderKindText(int flag, int mode);

class SpeedOrderActions final
{
public:
    // Outcome of a row action.
    enum class Result
    {
        Done,          // the cancel was sent, or the order dialog opened
        NotTradable,   // the trader was told why
        DialogBusy,    // the waiting trade dialog came to the front
        LoggedOut,     // the trading dialog told the trader
        Declined,      // the trader did not confirm the cancel
        Gone,          // the order was filled or cancelled while the trader was asked
        NoTradingSide, // no trading dialog or gateway link
    };

    // `orderEntry` opens the order dialog; may be null (then nothing opens). `owner` owns the
    // message boxes.
    SpeedOrderActions(IOrderEntryActions* orderEntry, HWND owner) : m_orderEntry(orderEntry), m_owner(owner) {}

    Result Cancel(const PXR9_DATA_ORDER& order);
    Result Modify(const PXR9_DATA_ORDER& order);

private:
    Result Guard(CBrasswickerDlg* dialog, const PXR9_DATA_ORDER& order);
    void TellNotTradable(int flag, int mode) const;

    IOrderEntryActions* m_orderEntry;
    HWND m_owner;
};

} // namespace pxr9::orders
