// The trade store: its command queue, window notifications, group type, resets and shared records.

#include "testsupport/TradingTestSupport.h"

#include "foundation/DataBase.h"
#include "outside/qkconnect/CommandCodes.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "trading/GroupType.h"
#include "trading/TradeData.h"

namespace pxr9::trading::testing {
namespace {

// Exercises the trade store through its singleton, with a new sandbox at the start of each test
// that uses it. Commands come out of its queue in the order they went in, and notices go to
// registered windows through the message queue, so a test pumps before it looks. Much of the rest
// pins down what survives: Reset, ClearSession and ClearAll each drop a different share of the
// state, and records already handed out stay valid for their holders. The group type rules, kept
// outside the store but fed from its group, are covered as well.
TEST(TradeData, PopsCommandsInPushOrderThenNull)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    for (std::uint32_t id : {11u, 12u, 13u})
        store.PushCommand(MakeCommand(CMD_SYMBOL_DELETE, qkconnect::ObjectIdRecord{id}));
    for (std::uint32_t id : {11u, 12u, 13u}) {
        auto command = store.PopCommand();
        ASSERT_TRUE(command);
        // The cast is unchecked and relies on MakeCommand having built this class for
        // CMD_SYMBOL_DELETE.
        EXPECT_EQ(static_cast<const pxr9::CSymbolDeleteCmd&>(*command).GetDeleteID(), id);
    }
    // An empty queue answers with null at once, so a caller can pop until it gets one.
    EXPECT_EQ(store.PopCommand(), nullptr);
}

TEST(TradeData, NotifiesEveryRegistrationInOrder)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.NotifyWnds(TDN_SYMBOL_ADD, 1); // nobody registered: nothing to deliver
    EXPECT_EQ(core::PumpMessages(), 0u);

    RecordingWindow first;
    RecordingWindow second;
    store.AddWnd(first.Handle());
    store.AddWnd(second.Handle());
    // Registrations are not merged: the first window is now listed twice and receives 42 twice.
    store.AddWnd(first.Handle());
    store.NotifyWnds(TDN_HOLIDAY_ADD, 42);
    Pump();
    EXPECT_EQ(first.Notices(TDN_HOLIDAY_ADD), (std::vector<LPARAM>{42, 42}));
    EXPECT_EQ(second.Notices(TDN_HOLIDAY_ADD), (std::vector<LPARAM>{42}));
}

TEST(TradeData, ARemovedWindowHearsNothingMoreAndTheOthersStillDo)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    RecordingWindow first;
    RecordingWindow second;
    store.AddWnd(first.Handle());
    store.AddWnd(second.Handle());
    store.AddWnd(first.Handle());
    // One call has to remove both registrations of the window; if one were left, it would still
    // receive the 7.
    store.RemoveWnd(first.Handle());
    store.NotifyWnds(TDN_HOLIDAY_ADD, 7);
    Pump();
    EXPECT_TRUE(first.Notices(TDN_HOLIDAY_ADD).empty()) << "every registration of it goes";
    EXPECT_EQ(second.Notices(TDN_HOLIDAY_ADD), (std::vector<LPARAM>{7}));
}

TEST(TradeData, PostsToADestroyedWindowWithoutStoppingTheWalk)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    RecordingWindow alive;
    {
        // Destroyed at the end of this block while its handle stays registered. It sits ahead of
        // the living window in the list, so the walk meets the dead handle first and has to go on
        // past it.
        RecordingWindow gone;
        store.AddWnd(gone.Handle());
    }
    store.AddWnd(alive.Handle());
    store.NotifyWnds(TDN_ACCOUNT_UPDATE, 0);
    Pump();
    EXPECT_EQ(alive.Notices(TDN_ACCOUNT_UPDATE).size(), 1u);
}

TEST(GroupType, FollowsTheNameRules)
{
    struct Case
    {
        const wchar_t* name;
        int type;
    };
    // "lmpm" decides first and gives 3, even with "fx" in the same name. Otherwise "pm" gives 1
    // and "fx" gives 2, but a name with both gives 0. All upper or all lower case counts; the
    // mixed "Pm" and "Fx" do not.
    const Case cases[] = {
        {L"vip-pm-1", 1}, {L"retail_fx", 2}, {L"pm and fx", 0}, {L"xx-lmpm-fx", 3}, {L"LMPM", 3},  {L"", 0},
        {L"GROUP-PM", 1}, {L"GROUP-FX", 2},  {L"mixed Pm", 0},  {L"mixed Fx", 0},   {L"plain", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupTypeOfName(c.name), c.type) << CString(c.name).ToUtf8();
}

TEST(GroupType, MakeGroupTypeReadsTheStoreGroup)
{
    TradingSandbox sandbox;
    PXR9_GROUP_INFO group;
    group.name.Set(L"demo-pm");
    CTradeData::GetInstance()->SetGroup(group);
    EXPECT_TRUE(MakeGroupType());
    EXPECT_EQ(GetGroupType(), 1);
    // The type is 1 at this point, so the 0 below shows that a group without a name resets it as
    // well as making the call return false.
    group.name.Set(L"");
    CTradeData::GetInstance()->SetGroup(group);
    EXPECT_FALSE(MakeGroupType());
    EXPECT_EQ(GetGroupType(), 0);
}

TEST(TradeData, ResetKeepsRecordsAndRestoresTheCompanyId)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.SetCompanyId(9);
    store.SetManualLoginFlag(1);
    store.m_dMarginTotal = 5;
    store.GetAccount().AccID = 5001;
    store.Book().AddPosition(MakePosition(1, L"XAUUSD", 1, 1, 2000));
    auto product = std::make_shared<TradeProduct>();
    product->source = "XAU";
    store.AddProduct(product);

    EXPECT_TRUE(store.Reset());
    // The company id goes back to 1, not to 0 like the login flag and the margin total.
    EXPECT_EQ(store.GetCompanyId(), 1);
    EXPECT_EQ(store.GetManualLoginFlag(), 0);
    EXPECT_EQ(store.m_dMarginTotal, 0);
    // The account, positions and products are records rather than session figures, and Reset
    // leaves them as they were.
    EXPECT_EQ(store.GetAccount().AccID, 5001u);
    EXPECT_EQ(store.Book().GetPositions().size(), 1u);
    EXPECT_TRUE(store.GetProduct("XAU"));
}

TEST(TradeData, ClearingKeepsRecordsAliveForTheirHolders)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    auto product = std::make_shared<TradeProduct>();
    product->source = "XAU";
    product->displayName = L"XAUUSD";
    store.AddProduct(product);
    store.Book().AddOrUpdateDeal(MakeDeal(3, 1, 1));
    store.Book().AddOrUpdateOrder(MakeOrder(4, 2, 1));
    auto row = std::make_shared<TradePositionRow>();
    // The row's id text is the key it is fetched by below.
    row->row.id.Set(L"1");
    row->SetProduct(store.GetProduct("XAU"));
    store.Book().AddPositionRow(row);

    const TradeProductPtr heldProduct = store.GetProduct("XAU");
    const auto heldDeal = store.Book().GetDealList().front();
    const auto heldOrder = store.Book().GetOrder(4);
    const TradePositionRowPtr heldRow = store.Book().GetPositionRow(L"1");
    // Drops the test's own references, so what survives the clear does so through the pointers
    // fetched from the store.
    product.reset();
    row.reset();

    store.ClearSession();
    EXPECT_FALSE(store.GetProduct("XAU"));
    EXPECT_TRUE(store.Book().GetDealList().empty());
    EXPECT_EQ(heldProduct->displayName, L"XAUUSD");
    // The clear empties the row list of a product that is still held, while a held row keeps
    // pointing to its product.
    EXPECT_TRUE(heldProduct->positionRows.empty());
    EXPECT_EQ(heldDeal->id, 3u);
    EXPECT_EQ(heldOrder->id, 4u);
    EXPECT_EQ(heldRow->product, heldProduct);
}

TEST(TradeData, ClearSessionKeepsPositionsButDropsTheRowsTotalsAndClearAllDropsEverything)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.Book().AddPosition(MakePosition(1, L"XAUUSD", 1, 1, 2000));
    // A running total per product, kept apart from the positions themselves. The clear has to drop
    // it although the position stays.
    store.Book().AddProductInfo(ProductInfo{"XAUUSD", pxr9::qkconnect::TradeDirection::kBuy, 1, 2000, 5});
    store.AddRequest({257, kRequestMarketOrder});
    store.TradeTimes().AddOrUpdate(MakeTradeTime(1, 1, 1, 0, 60));
    SetGroupTypeKnown(true);

    store.ClearSession();
    EXPECT_FALSE(IsGroupTypeKnown());
    EXPECT_EQ(store.Requests().GetCount(), 0u);
    EXPECT_EQ(store.Book().GetPositions().size(), 1u);
    // The totals are the rows' sums: the next fill rebuilds them, so none may be left to count twice.
    EXPECT_FALSE(store.Book().GetProductInfo("XAUUSD"));
    // Trade times outlast the session, so a new login that must not see the old ones has to clear
    // them itself.
    EXPECT_EQ(store.TradeTimes().GetList().size(), 1u);

    store.ClearAll();
    EXPECT_TRUE(store.Book().GetPositions().empty());
}

TEST(TradeData, ServerTimeIgnoresZero)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    store.SetServerTime(1700000000);
    // A zero is dropped and the last real time stays in force, so a reply without a time does not
    // set the clock back.
    store.SetServerTime(0);
    EXPECT_EQ(store.GetServerTime(), 1700000000);
}

TEST(TradeData, TheBlockMapIsACopyReplacedWhole)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    EXPECT_TRUE(store.GetBlockMap().empty());

    CTradeData::BlockMap blocks{{L"Metals", {11, 12}}, {L"Indices", {21}}};
    store.SetBlockMap(blocks);
    // Changes made to the caller's map after the call must not show in the store, whether they
    // touch a list inside it or a whole entry.
    blocks[L"Metals"].push_back(13); // the board's own lists change later
    blocks.erase(L"Indices");
    EXPECT_EQ(store.GetBlockMap(), (CTradeData::BlockMap{{L"Metals", {11, 12}}, {L"Indices", {21}}}));

    // The new map replaces the old one and is not merged into it, so Metals and Indices are gone.
    store.SetBlockMap({{L"FX", {31, 32}}});
    EXPECT_EQ(store.GetBlockMap(), (CTradeData::BlockMap{{L"FX", {31, 32}}}));
}

TEST(TradeData, CopiesTheLoginItems)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    // The item is copied field by field into the existing account rather than replacing it, so a
    // field the item lacks keeps its value.
    store.GetAccount().reserved98 = 77; // not in the item: kept
    CItemAccout account;
    account.SetID(80001);
    account.SetGroupID(12);
    account.SetBalance(1000.5);
    account.SetLastDealID(99);
    store.SetAccountFromItem(account);
    EXPECT_EQ(store.GetAccount().AccID, 80001u);
    // The group id is read through its own getter, not from the account record as the other
    // figures are.
    EXPECT_EQ(store.GetAccountGroupID(), 12);
    EXPECT_EQ(store.GetAccount().Balance, 1000.5);
    EXPECT_EQ(store.GetAccount().LastDealID, 99u);
    EXPECT_EQ(store.GetAccount().reserved98, 77);

    CItemUser user;
    user.SetID(321);
    std::strcpy(user.m_szName, "Zhang");
    user.m_nLoginAccountID = 5001;
    user.m_byKind = 1;
    store.SetUserFromItem(user);
    EXPECT_EQ(store.GetUser().userId, 321u);
    // The name lands in the second entry of texts, as a wide string.
    EXPECT_EQ(store.GetUser().texts[1], L"Zhang");
    EXPECT_EQ(store.GetUser().loginAccountId, 5001);
    EXPECT_EQ(store.GetUser().kind, 1);
}

TEST(TradeData, FindsAccountsOfTheList)
{
    TradingSandbox sandbox;
    CTradeData& store = *CTradeData::GetInstance();
    PXR9_ACCOUNT_INFO account;
    account.AccID = 7;
    store.GetAccountList().push_back(account);
    // The answer is the account id itself, and 0 stands for not found, so callers have to test for
    // 0 before using it.
    EXPECT_EQ(store.FindAccount(7), 7u);
    EXPECT_EQ(store.FindAccount(8), 0u);
}

} // namespace
} // namespace pxr9::trading::testing
