/*
 * Brings the trade windows, a trading session and a broker driven by text commands to the point
 * where a test can use the dialogs. The constructor fills the sandbox and builds the windows,
 * which own the session; SetUp fixes the language, the user name and the answer to message boxes.
 * Start, which the test calls itself, logs in and sets goldCode, so it comes before quotes and
 * positions. Results are read from two sides, the terminal's store and the broker's book, and
 * waiting means pumping messages until a condition holds.
 */
#include "orders/tests/TradeDialogFixture.h"
#include "orders/tests/OrderEntryTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/State.h"
#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/DataBase.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/WindowTestSupport.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/PositionsList.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeRequestSender.h"
#include "testsupport/AnsweredMessages.h"

#include <QTest>

#include <cwchar>
#include <filesystem>

namespace pxr9::orders::testing {

using trading::session::IGatewayLink;
using trading::session::testing::LeavingRequest;
using trading::session::testing::ObservedGatewayLink;

// The wrapper is made on first use and made again when the base returns a link at another address,
// because it refers to one fixed target. A pointer taken from here is therefore invalid once the
// link has changed; ask again instead of keeping it.
IGatewayLink* ObservedSession::Link()
{
    IGatewayLink* link = ModuleTradeDialogSession::Link();
    if (link == nullptr)
        return nullptr;
    if (!m_observed || &m_observed->Target() != link) {
        // Orders and position updates are shown to the test as they leave.
        m_observed = std::make_unique<ObservedGatewayLink>(*link, [this](const LeavingRequest& request) {
            // onSend is looked up when a request leaves, not when the wrapper is made, so a test
            // may set or replace it at any time after login. Other kinds of request pass
            // unreported.
            const bool shown = request.operation == LeavingRequest::Operation::kPendOrder ||
                               request.operation == LeavingRequest::Operation::kUpdatePosition;
            if (onSend && shown)
                onSend(request.order, request.position, request.number);
        });
    }
    return m_observed.get();
}

TradeDialogFixture::TradeDialogFixture()
{
    // The language tables and pictures the program ships, beside the sandbox's program.
    const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    // Files already in the sandbox win over the shipped ones (skip_existing), and subfolders are
    // not descended into.
    for (const char* folder : {"Glossa", "img/png"}) {
        std::filesystem::create_directories(sandbox.Path(folder));
        for (const auto& file : std::filesystem::directory_iterator(shipped / folder))
            if (file.is_regular_file())
                std::filesystem::copy_file(file.path(), sandbox.Path(folder) / file.path().filename(),
                                           std::filesystem::copy_options::skip_existing);
    }
    auto observed = std::make_unique<ObservedSession>();
    // The raw pointer has to be taken before the move, which hands the session to the windows. It
    // is valid as long as they live.
    session = observed.get();
    windows = std::make_unique<tradelists::TradeListWindows>(std::move(observed));
}

TradeDialogFixture::~TradeDialogFixture() = default;

void TradeDialogFixture::SetUp()
{
    OutsideBrokerFixture::SetUp();
    // The dialogs' texts in the language the session is started in, whatever an earlier test left.
    UseLook(CColorManager::kDarkTheme, kEnglish);
    // The login window leaves the account as the configuration's user.
    m_previousUser = foundation::CurrentLogin().m_strUserName;
    // The same account number that Start logs in with; change both together.
    foundation::CurrentLogin().m_strUserName = L"80001";
    m_presenter =
        std::make_unique<::pxr9::testing::ScopedAnsweredMessages>([this](const gui::MessageBoxRequest& request) {
            // Answering at once means no test has to close a box itself. The text is kept as UTF-8
            // to fit the std::string list.
            messages.push_back(request.text.ToUtf8());
            return IDOK;
        });
}

void TradeDialogFixture::TearDown()
{
    // The base is torn down while the presenter is still in place, so a message box raised on the
    // way out is answered too. The user name goes back last, because the login record outlives
    // this test.
    OutsideBrokerFixture::TearDown();
    m_presenter.reset();
    foundation::CurrentLogin().m_strUserName = m_previousUser;
}

// The steps build on each other: hand-over, channel 1 logged in, gold found among the products,
// its code derived, the dictionary delivered, the first quote. A failed ASSERT leaves this
// function early, and goldCode may then still be 0.
void TradeDialogFixture::Start(int language)
{
    trading::session::SessionNeighbours given = Given();
    // One object plays all three neighbours, so the session's windows, orders and panel calls end
    // in the windows the test drives.
    given.windows = windows.get();
    given.orders = windows.get();
    given.panel = windows.get();
    StartTradeModule(nullptr, L"80001", L"123456", language, true, L"Real", given);
    ASSERT_TRUE(trading::session::testing::PumpUntil([&] { return HandOvers() == 1; })) << "no hand-over";
    ASSERT_TRUE(trading::session::testing::PumpUntil(
        [&] { return Dialog().Channels().State(1) == trading::session::kChannelLoggedIn; }));
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr gold = store->GetProductBySymbolName(CString(L"XAUUSD"));
    ASSERT_TRUE(gold) << "no gold";
    // The code is derived from the product's source key, and the dictionary then ties it to the
    // name. Quote stores prices under this code, so it must be set first.
    goldCode = KeyToId(gold->source);
    trading::testing::DeliverDictionary({{goldCode, u"XAUUSD"}});
    ASSERT_TRUE(trading::session::testing::PumpUntil([&] { return store->IsDictArrived(); }));
    CState::GetInstance()->SetQuoteServerState(3);
    Quote(2000.00, 2000.50);
}

// The broker gets the price first and the terminal second, so an order sent after this call meets
// the same price on both sides: 2000.00 and 2000.50 become "quote XAUUSD 2000.00 2000.50".
// StoreQuote takes the ask before the bid, the reverse of the order here.
void TradeDialogFixture::Quote(double bid, double ask)
{
    char command[64];
    std::snprintf(command, sizeof command, "quote XAUUSD %.2f %.2f", bid, ask);
    Control(command);
    trading::testing::StoreQuote(goldCode, static_cast<float>(ask), static_cast<float>(bid));
    Dialog().SendMessage(WM_DATA_NOTIFY, DN_MARKET, goldCode);
}

TradeDialogFixture::YenCross TradeDialogFixture::QuoteYenCross()
{
    CTradeData* store = CTradeData::GetInstance();
    const auto codeOf = [&](const wchar_t* name) {
        const TradeProductPtr product = store->GetProductBySymbolName(CString(name));
        return product ? product->codeId : 0;
    };
    const YenCross codes{codeOf(L"EURJPY"), codeOf(L"USDJPY"), codeOf(L"EURUSD")};
    EXPECT_NE(0, codes.euroYen * codes.dollarYen * codes.euroDollar) << "the broker lists no EURJPY, USDJPY or EURUSD";
    trading::testing::DeliverDictionary({{goldCode, u"XAUUSD"},
                                         {codes.euroYen, u"EURJPY"},
                                         {codes.dollarYen, u"USDJPY"},
                                         {codes.euroDollar, u"EURUSD"}});
    // These prices reach the terminal alone: QuoteCode, unlike Quote, sends the broker no command.
    QuoteCode(codes.euroYen, 161.800f, 161.825f, true);
    QuoteCode(codes.dollarYen, 148.500f, 148.515f, true);
    QuoteCode(codes.euroDollar, 1.09000f, 1.09012f, true);
    return codes;
}

void TradeDialogFixture::QuoteCode(int code, float bid, float ask, bool told)
{
    trading::testing::StoreQuote(code, ask, bid);
    // Without the notification the price sits in the store, where code that looks it up finds it.
    if (told)
        Dialog().SendMessage(WM_DATA_NOTIFY, DN_MARKET, code);
}

PXR9_CHICANG_INDENT TradeDialogFixture::OpenPosition(std::uint8_t direction, double lots, const wchar_t* symbol)
{
    CTradeData* store = CTradeData::GetInstance();
    // Counted before the order goes out, since the wait below is for one row more than this.
    const std::size_t before = store->Book().GetPositionRows().size();
    PXR9_DATA_ORDER order = trading::session::NewOrderRequest(*store, trading::session::OrderRequestKind::kMarket);
    order.dir = direction;
    order.type = qkconnect::kOrderMarket;
    order.symbol.Set(symbol);
    order.volume = lots;
    order.price = 0; // at whatever the broker quotes
    order.range = 100;
    trading::session::TradeRequestSender(*Dialog().Link(), *store).SendMarketOrder(order);
    EXPECT_TRUE(WaitForRows(before + 1)) << "the position never came";
    PXR9_CHICANG_INDENT newest;
    // The new row is taken to be the one with the highest id: of 5 and 7 it is 7. With no rows at
    // all the empty record is returned, as no id exceeds the starting 0.
    std::uint32_t newestId = 0;
    for (const auto& [id, row] : store->Book().GetPositionRows())
        if (PositionId(row->row) > newestId) {
            newestId = PositionId(row->row);
            newest = row->row;
        }
    // The result is a copy made at opening; later lots and levels are read with Row.
    return newest;
}

void TradeDialogFixture::UsePositionCell(std::uint32_t positionId, int column, pxr9::testing::Gesture gesture)
{
    CDlgIndent& panel = windows->Panel();
    if (!panel.IsWindowVisible()) {
        panel.SetWindowPos(nullptr, 0, 0, 1200, 360, SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
    }
    panel.SelectTab(CDlgIndent::kPositionsTab);
    WgtDll::CGridCtrl2& grid = panel.PositionsGrid();
    CString id;
    id.Format(L"%u", positionId);
    int row = -1;
    // Row 0 is the heading, which the failure text also leaves out of its count, so a position's
    // index is above 0. The condition keeps the index it found for the gesture below.
    ASSERT_TRUE(WaitFor([&] { return (row = grid.FindRow(tradelists::PositionsList::kIdColumn, id)) > 0; }))
        << "the panel lists no position " << positionId << " in its " << grid.GetRowCount() - 1 << " rows";
    pxr9::testing::UseGridCell(grid, row, column, gesture);
}

void TradeDialogFixture::ChoosePositionMenuItem(std::uint32_t positionId, UINT command)
{
    int shown = 0;
    // The presenter must exist before the right click, as it answers the menu with the command in
    // the user's place.
    gui::ScopedPopupMenuPresenter menu([&](const gui::PopupMenuRequest&) {
        ++shown;
        return command;
    });
    UsePositionCell(positionId, 0, pxr9::testing::Gesture::RightClick);
    EXPECT_EQ(1, shown) << "the row's menu was not shown";
}

bool TradeDialogFixture::ChangeGoldAtTheBroker(const std::string& field, std::uint32_t value,
                                               const std::function<bool(const PXR9_DATA_SYMBOL&)>& arrived)
{
    // A command the broker refuses ends the call at once, without waiting for a change that cannot
    // come.
    if (Control("symbol XAUUSD " + field + " " + std::to_string(value)) != "ok")
        return false;
    return WaitFor([&] {
        // The product is looked up again at each poll, so a record replaced meanwhile is seen.
        const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
        return gold && gold->symbol && arrived(*gold->symbol);
    });
}

std::uint32_t TradeDialogFixture::PositionId(const PXR9_CHICANG_INDENT& row) const
{
    // Ids are decimal text in the rows: "1203" gives 1203, and an empty or non-numeric text gives
    // 0.
    return static_cast<std::uint32_t>(std::wcstoul(row.id.Get().c_str(), nullptr, 10));
}

PXR9_CHICANG_INDENT TradeDialogFixture::Row(std::uint32_t positionId) const
{
    CString id;
    id.Format(L"%u", positionId);
    const TradePositionRowPtr row = CTradeData::GetInstance()->Book().GetPositionRow(id);
    // A position the store no longer holds gives an empty record, so tests detect a close by the
    // empty id.
    return row ? row->row : PXR9_CHICANG_INDENT{};
}

trading::session::testing::BrokerPosition TradeDialogFixture::BrokerPositionOf(std::uint32_t id)
{
    // Book() here is the broker's, not the store's Book() that Row reads. An unknown id gives a
    // default record.
    for (const auto& position : Book().positions)
        if (position.id == id)
            return position;
    return {};
}

bool TradeDialogFixture::BrokerHas(std::uint32_t id)
{
    return BrokerPositionOf(id).id == id;
}

void TradeDialogFixture::ClickOn(CWnd& control)
{
    // Messages posted by the click are handled before returning, so the caller can check the
    // effect on the next line. Type, Paste and Press do the same.
    ui::testing::Click(control, 5, 5);
    gui::MessagePump::ProcessPending();
}

void TradeDialogFixture::Type(CWnd& edit, const char* text)
{
    // Cleared first, so the keys replace the old text instead of adding to it.
    edit.SetWindowText(L"");
    QTest::keyClicks(edit.GetWidget(), text);
    gui::MessagePump::ProcessPending();
}

void TradeDialogFixture::Paste(CWnd& edit, const char* text)
{
    edit.SetWindowText(CString(text));
    gui::MessagePump::ProcessPending();
}

void TradeDialogFixture::Press(CWnd& window, int key)
{
    QTest::keyClick(window.GetWidget(), static_cast<Qt::Key>(key));
    gui::MessagePump::ProcessPending();
}

bool TradeDialogFixture::WaitFor(const std::function<bool()>& condition)
{
    return trading::session::testing::PumpUntil(condition);
}

} // namespace pxr9::orders::testing
