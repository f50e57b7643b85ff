/*
 * Puts the store and the dispatcher into the state of a logged-in account, then lets a test push
 * commands, add symbols and set prices directly. Both sides get the same group and account ids.
 */
#include "DispatchTestSupport.h"

#include "marketdata/CodeKey.h"
#include "trading/SymbolFields.h"

namespace pxr9::trading::testing {

DispatchFixture::DispatchFixture()
    : store(*CTradeData::GetInstance()), dispatcher(store, peers.Peers(dialog.Handle()), sandbox.Folder())
{
    PXR9_GROUP_INFO group;
    group.id = kGroup;
    group.currency.Set(L"USD");
    store.SetGroup(group);
    store.GetAccount().AccID = kAccount;
    store.GetAccount().GroupID = kGroup;
    dispatcher.LoadState().groupId = kGroup;
    dispatcher.LoadState().accountId = kAccount;
}

void DispatchFixture::Feed(std::unique_ptr<pxr9::CCommand> command)
{
    // The assertion returns from Feed only, so a null command leaves the queue untouched while the
    // calling test goes on.
    ASSERT_TRUE(command);
    store.PushCommand(std::move(command));
    dispatcher.OnPXR9Cmd();
}

TradeProductPtr DispatchFixture::AddSymbol(const PXR9_DATA_SYMBOL& symbol)
{
    dispatcher.Lists().AddOneSymbol(symbol, false);
    return store.GetProduct(SymbolSourceAnsi(symbol));
}

void DispatchFixture::Price(const TradeProductPtr& product, double buy, double sell)
{
    product->buyPrice = buy;
    product->sellPrice = sell;
    product->lastPrice = buy;
    product->quoteKnown = 1;
}

} // namespace pxr9::trading::testing
