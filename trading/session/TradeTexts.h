#pragma once
// Texts of the trading session: gateway result codes, trade times and order refusals, in the
// current language. UI thread (the language library is read).

#include "platform/core/CString.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace pxr9::trading::session {

// Ids of the language texts the session shows from more than one place.
inline constexpr unsigned kNoticeTitleText = 10441;          // "Notice"
inline constexpr unsigned kReferenceOnlyText = 10707;        // the symbol is for reference only
inline constexpr unsigned kCloseOnlyText = 10390;            // the symbol can only be closed
inline constexpr unsigned kMarketClosedText = 10386;         // the symbol's market is closed
inline constexpr unsigned kCannotOpenText = 8029;            // the symbol cannot be opened now
inline constexpr unsigned kReconnectCountdownText = 8791;    // "Reconnecting in %d s"
inline constexpr unsigned kTradingCaptionText = 7148;        // the dialog's caption
inline constexpr unsigned kTradeStripCaptionText = 8228;     // the trade window strip's caption
inline constexpr unsigned kConnectingTradeServerText = 7012; // "Connecting to the trade server..."
inline constexpr unsigned kTradeServerUnreachableText = 7016;
inline constexpr unsigned kServerListMissingText = 61001; // "The server list %s is missing ..."

// The text id of a gateway result code (the detail text follows at the next id); none for codes
// without a text.
[[nodiscard]] std::optional<unsigned> ServerErrorTextId(int code);
// "%Y-%m-%d %H:%M:%S" of UTC seconds shifted by the display time zone; empty from 32,535,244,800 s
// on.
[[nodiscard]] CString FormatTradeTime(std::int64_t utcSeconds);
// The language text of a gateway result code followed by the code in parentheses; the code alone
// ("(%d)") for codes without a text.
[[nodiscard]] CString GetErrorText(int code);
// The two texts of a result code (title and detail), each followed by the code in parentheses.
[[nodiscard]] std::pair<CString, CString> FormatServerErrorPair(int code);
// The text of a result code in its two Chinese forms (simplified, traditional), each followed by
// the code in parentheses; the code alone for codes without a text.
[[nodiscard]] std::pair<CString, CString> FormatServerErrorForms(int code);
// Why a product cannot be opened (CTradeData::CanOpen's reason).
[[nodiscard]] CString GetOpenRefusalText(int reason);
// Why a position cannot be closed (refusal kind, trade mode of the symbol).
[[nodiscard]] CString GetCloseRefusalText(int kind, int tradeMode);
// A language text.
[[nodiscard]] CString LangText(unsigned id);

} // namespace pxr9::trading::session
