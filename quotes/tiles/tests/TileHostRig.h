#pragma once
// A tile host in a frame with a row of tiles of the usual size, their buttons in their skins, as
// the quote board's depth window sets them up.

#include "quotes/tiles/TradeCell.h"
#include "quotes/tiles/TradeVirtualWnd.h"
#include "quotes/tiles/logic/TileLayout.h"

#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace pxr9::tradetiles::testing {

template <std::size_t Count>
struct TileHostRig
{
    // Makes the frame, the host and the tiles; a test checks the outcome with ASSERT_NO_FATAL_FAILURE.
    void Create(const CRect& area)
    {
        ASSERT_TRUE(frame.Create(area));
        ASSERT_TRUE(host.Create(area, &frame));
        host.m_tileWidth = kTileWidth;
        host.m_tileHeight = kTileHeight;
        for (auto& tile : tiles) {
            tile = std::make_unique<CTradeCell>();
            ASSERT_TRUE(tile->Create(&host, kTileWidth, kTileHeight));
            tile->UpdateButtonSkin(TileSide::Sell);
            tile->UpdateButtonSkin(TileSide::Buy);
            host.m_tiles.push_back(tile.get());
        }
        host.m_productCount = static_cast<int>(Count);
        host.RecalcLayout();
        host.UpdateWindow();
    }

    ui::testing::TopLevelFrame frame;
    CTradeVirtualWnd host;
    std::array<std::unique_ptr<CTradeCell>, Count> tiles;
};

} // namespace pxr9::tradetiles::testing
