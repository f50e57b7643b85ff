#pragma once
// The trade-messages grid of the positions panel ("RealInfo", id 1374): the session's trade
// messages, newest first, with their time, title and text in the current language. The list keeps
// its own copies, so it can write them again when the language or the display time zone changes.
// UI thread only.

#include "trading/TradeMsgInfo.h"

#include <vector>

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

class MessagesList final
{
public:
    static constexpr int kColumns = 3;

    explicit MessagesList(WgtDll::CGridCtrl2& grid) : m_grid(grid) {}

    void Insert(const TradeMsgInfo& message);
    // Writes every kept message again (language or time zone changed).
    void Rewrite();
    void Clear();

    [[nodiscard]] int RowCount() const;
    // The latest message's time and text ("  " before the text) as the panel's bottom line shows
    // them; empty without a message.
    [[nodiscard]] CString LatestTime() const;
    [[nodiscard]] CString LatestText() const;

private:
    void WriteTop(const TradeMsgInfo& message);

    WgtDll::CGridCtrl2& m_grid;
    std::vector<TradeMsgInfo> m_messages; // oldest first
};

} // namespace pxr9::tradelists
