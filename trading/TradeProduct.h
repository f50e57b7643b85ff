#pragma once
// TradeProduct: the trade store's join of a quote code and a trade-server symbol. Products are
// shared: the store's maps, position rows and any window that asked for one hold it, and it lives
// while anyone does. UI thread only.

#include "outside/qkconnect/SymbolRecords.h"
#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TradePositionRow;

struct TradeProduct
{
    std::string name;                         // the symbol's name (ANSI)
    std::string source;                       // the quote code text (ANSI); key by source
    CString displayName;                      // key by display name
    std::shared_ptr<PXR9_DATA_SYMBOL> symbol; // the symbol record, may be null
    double buyPrice = 0;                      // latest quote copied in
    double sellPrice = 0;
    double lastPrice = 0;
    std::int32_t codeId = 0;        // quote code id
    std::int32_t crossCodeId = 0;   // product converting the profit currency into USD
    std::uint8_t crossInverted = 0; // 1 when the cross symbol is USD + currency
    std::uint8_t crossFound = 0;
    // The product's position rows; the store keeps this list in step with its row map, so it
    // never names a row the store has dropped.
    std::vector<TradePositionRow*> positionRows;
    double defaultLots = 1.0;
    // The lots last chosen in a quick-trade cell; 0 until one was chosen (see QuickLots).
    double quickTradeLots = 0;
    std::uint8_t quoteKnown = 0; // 1 once a quote was copied in

    // The lots a quick-trade cell offers: the last ones chosen there, else the product's default
    // lots, so a fresh cell never offers an order of no lots.
    [[nodiscard]] double QuickLots() const { return quickTradeLots > 0 ? quickTradeLots : defaultLots; }
};

using TradeProductPtr = std::shared_ptr<TradeProduct>;
