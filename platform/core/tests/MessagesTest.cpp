/*
 * Exercises the message system: a pump that delivers posted messages and timers, direct and
 * blocking sends, owned payloads, merged posts, held delivery and a wake handler. Recording
 * windows register themselves, log what reaches them and can run a hook inside the handler, so
 * most cases post, pump, then compare the log with the expected order. The system's state is
 * shared by the whole process, so the fixture resets it around every case. Timer cases run on a
 * manual clock, which makes due times exact.
 */
#include "platform/core/Clock.h"
#include "platform/core/CoalescedPost.h"
#include "platform/core/Event.h"
#include "platform/core/Messages.h"
#include "platform/core/MessageSystemLoad.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace pxr9::core {
namespace {

// The defaulted comparison lets a case check a whole log at once, order included.
struct Received
{
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};

// A registered window that records what it receives; an optional hook runs inside the handler.
class RecordingWindow final : public IMessageTarget
{
public:
    // The system keeps the address of this object. m_hWnd is declared last, so the logs and hooks
    // are already built when registration happens.
    RecordingWindow() : m_hWnd(RegisterWindow(this)) {}
    // Some cases unregister the handle or reset the system first, so this call can meet a handle
    // that is already gone.
    ~RecordingWindow() { UnregisterWindow(m_hWnd); }

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded before the hook runs, so a message whose handler pumps or sends again still
        // stands ahead of the ones it causes.
        received.push_back({msg, wParam, lParam});
        // Without a hook the answer is twice wParam, which lets a sender prove that the handler
        // ran: 21 gives 42.
        return hook ? hook(msg, wParam, lParam) : static_cast<LRESULT>(wParam * 2);
    }
    bool PreTranslatePosted(UINT msg, WPARAM wParam, LPARAM /*lParam*/) override
    {
        // lParam is not kept but stored as 0, so expected entries must carry 0 whatever was
        // posted.
        preTranslated.push_back({msg, wParam, 0});
        // With no function set, everything passes on to the handler.
        return eats && eats(msg);
    }
    [[nodiscard]] HWND Handle() const { return m_hWnd; }

    std::vector<Received> received;
    std::vector<Received> preTranslated; // the posted messages shown to the pre-translation
    std::function<LRESULT(UINT, WPARAM, LPARAM)> hook;
    std::function<bool(UINT)> eats; // the pre-translation eats the messages it answers true for

private:
    HWND m_hWnd;
};

// Counts live instances, so a test sees every payload freed exactly once.
struct CountedPayload
{
    explicit CountedPayload(std::atomic<int>& liveCount, int value = 0) : live(liveCount), value(value) { ++live; }
    ~CountedPayload() { --live; }
    // A reference, so the counter must outlive every payload. It is atomic because payloads can be
    // made on one thread and freed on another.
    std::atomic<int>& live;
    int value;
};

class Messages : public ::testing::Test
{
protected:
    // Reset before the fixtures' own windows register, and after they are gone.
    Messages() { ResetMessageSystemForTesting(); }
    ~Messages() override { ResetMessageSystemForTesting(); }
};

// Values from WM_USER up are for private use, so these do not collide with WM_TIMER or WM_CLOSE.
constexpr UINT WM_TEST = WM_USER + 1;
constexpr UINT WM_OTHER = WM_USER + 2;

TEST_F(Messages, WindowHandlesAreUniqueAndNeverReused)
{
    std::set<HWND> seen;
    for (int i = 0; i < 5; ++i) {
        RecordingWindow window;
        EXPECT_NE(window.Handle(), nullptr);
        EXPECT_TRUE(IsWindow(window.Handle()));
        // insert reports false for a handle seen before, although each earlier window is already
        // destroyed by then.
        EXPECT_TRUE(seen.insert(window.Handle()).second);
    }
    for (HWND gone : seen) {
        EXPECT_FALSE(IsWindow(gone));
    }
    // Even a reset must not start the handles over, or an old handle could reach a new window.
    ResetMessageSystemForTesting();
    RecordingWindow afterReset;
    EXPECT_FALSE(seen.contains(afterReset.Handle()));
    EXPECT_FALSE(IsWindow(nullptr));
}

TEST_F(Messages, PumpDeliversPostedMessagesInOrder)
{
    RecordingWindow first;
    RecordingWindow second;
    EXPECT_TRUE(PostMessage(first.Handle(), WM_TEST, 1, 10));
    EXPECT_TRUE(PostMessage(second.Handle(), WM_TEST, 2, 20));
    EXPECT_TRUE(PostMessage(first.Handle(), WM_OTHER, 3, 30));
    EXPECT_TRUE(first.received.empty()); // nothing happens before the pump

    // The result counts deliveries to all windows together.
    EXPECT_EQ(PumpMessages(), 3u);
    EXPECT_EQ(first.received, (std::vector<Received>{{WM_TEST, 1, 10}, {WM_OTHER, 3, 30}}));
    EXPECT_EQ(second.received, (std::vector<Received>{{WM_TEST, 2, 20}}));
    EXPECT_EQ(PumpMessages(), 0u);
}

TEST_F(Messages, LoadTellsTheWindowsTimersAndQueuedMessagesHeldNow)
{
    const auto load = [] {
        const MessageSystemLoad now = GetMessageSystemLoad();
        return std::tuple(now.windows, now.timers, now.queued);
    };
    // Held by pointer so that it can be destroyed halfway through the case.
    auto second = std::make_unique<RecordingWindow>();
    RecordingWindow first;
    SetTimer(first.Handle(), 1, 100);
    SetTimer(first.Handle(), 2, 100);
    SetTimer(second->Handle(), 1, 100);
    PostMessage(first.Handle(), WM_TEST, 0, 0);
    PostMessage(second->Handle(), WM_TEST, 0, 0);
    EXPECT_EQ(std::tuple(2u, 3u, 2u), load());

    KillTimer(first.Handle(), 2);
    second.reset(); // its timer and its message go with it
    // Of three timers one was killed and one went with its window; of two messages one went the
    // same way.
    EXPECT_EQ(std::tuple(1u, 1u, 1u), load());
    PumpMessages();
    // Delivery empties the queue but leaves the timer, which repeats until it is killed.
    EXPECT_EQ(std::tuple(1u, 1u, 0u), load());
}

// Only posted messages meet the pre-translation, and one it eats never reaches the handler.
TEST_F(Messages, PostedMessagesMeetThePreTranslationFirstAndSentOnesNever)
{
    RecordingWindow window;
    window.eats = [](UINT msg) { return msg == WM_OTHER; };
    ASSERT_TRUE(PostMessage(window.Handle(), WM_TEST, 1, 0));
    ASSERT_TRUE(PostMessage(window.Handle(), WM_OTHER, 2, 0));
    // Answered with 3 * 2 before the pump runs, which is why this message heads the received list
    // below and is absent from the pre-translated one.
    EXPECT_EQ(SendMessage(window.Handle(), WM_TEST, 3, 0), 6);
    PumpMessages();
    EXPECT_EQ(window.preTranslated, (std::vector<Received>{{WM_TEST, 1, 0}, {WM_OTHER, 2, 0}}));
    EXPECT_EQ(window.received, (std::vector<Received>{{WM_TEST, 3, 0}, {WM_TEST, 1, 0}}));
}

TEST_F(Messages, UnknownHandlesAreRefused)
{
    RecordingWindow gone;
    const HWND stale = gone.Handle();
    UnregisterWindow(stale);
    // A handle that was valid once and a null one must be turned away alike.
    for (HWND hWnd : {stale, HWND{}}) {
        EXPECT_FALSE(PostMessage(hWnd, WM_TEST, 0, 0));
        // A delivered message would have answered 10, so 0 shows that the handler was not called.
        EXPECT_EQ(SendMessage(hWnd, WM_TEST, 5, 0), 0);
        EXPECT_EQ(SetTimer(hWnd, 1, 100), 0u);
        EXPECT_FALSE(KillTimer(hWnd, 1));
    }
    EXPECT_EQ(PumpMessages(), 0u);
    EXPECT_TRUE(gone.received.empty());
}

TEST_F(Messages, MessagesPostedDuringDeliveryWaitForTheNextPump)
{
    RecordingWindow window;
    // Each delivery posts the next number until 3. If a pump also took what was posted while it
    // ran, the first one would deliver all three.
    window.hook = [&](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (wParam < 3) {
            PostMessage(window.Handle(), msg, wParam + 1, 0);
        }
        return 0;
    };
    PostMessage(window.Handle(), WM_TEST, 1, 0);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(PumpMessages(), 0u);
    EXPECT_EQ(window.received.size(), 3u);
}

TEST_F(Messages, SendMessageOnTheUiThreadCallsTheTargetAtOnce)
{
    RecordingWindow window;
    // Makes the current thread the one on which sends run directly instead of being queued.
    BindUiThread();
    PostMessage(window.Handle(), WM_OTHER, 1, 0);
    EXPECT_EQ(SendMessage(window.Handle(), WM_TEST, 21, 0), 42);
    // The sent message overtakes the posted one, which still waits for the pump.
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].msg, WM_TEST);
    EXPECT_EQ(PumpMessages(), 1u);
}

TEST_F(Messages, SendMessageFromWorkerBlocksUntilTheUiThreadDelivers)
{
    RecordingWindow window;
    BindUiThread();
    Event queued(Event::Mode::AutoReset);
    // The wake handler runs once the send is queued, so waiting for this event tells the case that
    // the worker's message is in place.
    SetWakeHandler([&] { queued.Set(); });
    std::atomic<bool> returned{false};
    // Written by the worker and read only after join, so it needs no atomic.
    LRESULT result = 0;
    std::thread worker([&] {
        result = SendMessage(window.Handle(), WM_TEST, 50, 0);
        returned = true;
    });
    // The limit turns a lost wake into a failed case instead of an endless wait.
    ASSERT_TRUE(queued.Wait(10'000));
    EXPECT_FALSE(returned.load()); // still waiting for the UI thread
    EXPECT_TRUE(window.received.empty());
    // The pump runs the handler on this thread, which hands 50 * 2 back to the worker and lets it
    // go on.
    EXPECT_EQ(PumpMessages(), 1u);
    worker.join();
    EXPECT_EQ(result, 100);
    ASSERT_EQ(window.received.size(), 1u);
}

TEST_F(Messages, BlockedSenderGetsZeroWhenTheWindowGoes)
{
    auto window = std::make_unique<RecordingWindow>();
    BindUiThread();
    Event queued(Event::Mode::AutoReset);
    SetWakeHandler([&] { queued.Set(); });
    // Starts at a value the call should not give, so the 0 checked below must come from
    // SendMessage.
    LRESULT result = -1;
    // The handle is copied while the thread is being set up, because this thread destroys the
    // window later and the worker must not read the pointer.
    std::thread worker([&, hWnd = window->Handle()] { result = SendMessage(hWnd, WM_TEST, 50, 0); });
    ASSERT_TRUE(queued.Wait(10'000));
    // Unregistering has to answer the queued send, or the join would never return.
    window.reset();
    worker.join();
    EXPECT_EQ(result, 0);
}

// wParam names the poster and lParam numbers its messages. Messages of different threads may mix
// freely, but each thread's numbers must come out rising without a gap.
TEST_F(Messages, PostMessageFromFourThreadsKeepsEveryMessageAndEachThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    RecordingWindow window;
    std::vector<std::thread> posters;
    for (int thread = 0; thread < kThreads; ++thread) {
        posters.emplace_back([&, thread] {
            for (int i = 0; i < kPerThread; ++i) {
                EXPECT_TRUE(PostMessage(window.Handle(), WM_TEST, static_cast<WPARAM>(thread), i));
            }
        });
    }
    for (std::thread& poster : posters) {
        poster.join();
    }
    EXPECT_EQ(PumpMessages(), static_cast<std::size_t>(kThreads * kPerThread));
    // The next number due from each poster. Ending at 2000 for all four proves that none of the
    // 8000 messages was lost or doubled.
    std::vector<LPARAM> nextExpected(kThreads, 0);
    for (const Received& message : window.received) {
        EXPECT_EQ(message.lParam, nextExpected[message.wParam]++);
    }
    EXPECT_EQ(nextExpected, std::vector<LPARAM>(kThreads, kPerThread));
}

// How a payload can leave the queue; in every case it must be freed exactly once.
struct PayloadFate
{
    const char* name;
    std::function<void(HWND)> act;
    // Tells whether the handler should have seen the value 7; for the other fates takenValue stays
    // 0.
    bool delivered;
};

// Each row posts one payload, lets it leave the queue in its own way and checks that the live
// count falls from 1 to 0. A leak would leave 1 and a second free would go below 0.
TEST_F(Messages, PayloadIsFreedExactlyOnceWhateverHappensToTheMessage)
{
    const std::vector<PayloadFate> fates = {
        {"delivered and taken by the handler", [](HWND) { PumpMessages(); }, true},
        {"window unregistered", [](HWND hWnd) { UnregisterWindow(hWnd); }, false},
        {"removed from the queue", [](HWND hWnd) { EXPECT_EQ(RemovePendingMessages(hWnd, WM_TEST, WM_TEST), 1); },
         false},
        {"queue reset", [](HWND) { ResetMessageSystemForTesting(); }, false},
        {"eaten by the pre-translation", [](HWND) { PumpMessages(); }, false},
    };
    for (const PayloadFate& fate : fates) {
        SCOPED_TRACE(fate.name);
        std::atomic<int> live{0};
        int takenValue = 0;
        RecordingWindow window;
        window.hook = [&](UINT, WPARAM, LPARAM lParam) -> LRESULT {
            // The value is read out first; the owner that TakePayload returns is a temporary, so
            // the payload is freed at the end of this statement.
            takenValue = TakePayload<CountedPayload>(lParam)->value;
            return 0;
        };
        // The row is picked by its name, so renaming it in the table needs the same change here.
        // Going through string_view compares the characters, not the pointers.
        window.eats = [&fate](UINT) { return std::string_view(fate.name) == "eaten by the pre-translation"; };
        ASSERT_TRUE(PostPayload(window.Handle(), WM_TEST, 0, std::make_unique<CountedPayload>(live, 7)));
        EXPECT_EQ(live.load(), 1);
        fate.act(window.Handle());
        EXPECT_EQ(live.load(), 0);
        // A second pump shows that no trace of the message is left to free the payload again.
        PumpMessages();
        EXPECT_EQ(live.load(), 0);
        EXPECT_EQ(takenValue, fate.delivered ? 7 : 0);
        ResetMessageSystemForTesting();
    }
}

TEST_F(Messages, PayloadPostedToAnUnknownWindowIsFreedAtOnce)
{
    std::atomic<int> live{0};
    // PostPayload takes the owner by move, so a refused post must free the payload itself.
    EXPECT_FALSE(PostPayload(HWND{}, WM_TEST, 0, std::make_unique<CountedPayload>(live)));
    EXPECT_EQ(live.load(), 0);
}

// Four threads post while this one pumps and then destroys the window. A payload may be taken by
// the handler, dropped with the window or refused afterwards, and in each case the live count must
// come back to 0.
TEST_F(Messages, PayloadsPostedWhileTheWindowGoesAreFreedExactlyOnce)
{
    std::atomic<int> live{0};
    std::atomic<int> taken{0};
    auto window = std::make_unique<RecordingWindow>();
    window->hook = [&](UINT, WPARAM, LPARAM lParam) -> LRESULT {
        const auto payload = TakePayload<CountedPayload>(lParam);
        ++taken;
        return 0;
    };
    // Posters use this copy of the handle, since the window pointer is reset while they still run.
    const HWND hWnd = window->Handle();
    std::atomic<int> accepted{0};
    std::vector<std::thread> posters;
    for (int thread = 0; thread < 4; ++thread) {
        posters.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                accepted += PostPayload(hWnd, WM_TEST, 0, std::make_unique<CountedPayload>(live)) ? 1 : 0;
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        PumpMessages();
    }
    // Destroyed on the pumping thread, so no handler is running at this moment; posts that come
    // later are refused.
    window.reset();
    for (std::thread& poster : posters) {
        poster.join();
    }
    PumpMessages();
    EXPECT_EQ(live.load(), 0);
    // Accepted payloads still queued when the window went were freed without reaching the handler,
    // so the two counts may differ.
    EXPECT_LE(taken.load(), accepted.load());
}

TEST_F(Messages, RemovePendingMessagesTakesOnlyThatWindowsRange)
{
    RecordingWindow window;
    RecordingWindow other;
    for (UINT msg : {WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4, WM_USER + 2}) {
        PostMessage(window.Handle(), msg, 0, 0);
    }
    PostMessage(other.Handle(), WM_USER + 2, 0, 0);

    // Both ends of the range are included and repeats count: the two WM_USER + 2 and the one
    // WM_USER + 3 make 3.
    EXPECT_EQ(RemovePendingMessages(window.Handle(), WM_USER + 2, WM_USER + 3), 3);
    EXPECT_EQ(RemovePendingMessages(window.Handle(), WM_USER + 2, WM_USER + 3), 0);
    PumpMessages();
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].msg, WM_USER + 1);
    EXPECT_EQ(window.received[1].msg, WM_USER + 4);
    EXPECT_EQ(other.received.size(), 1u);
}

TEST_F(Messages, MessagesForAWindowUnregisteredByAnEarlierHandlerAreSkipped)
{
    RecordingWindow closer;
    auto victim = std::make_unique<RecordingWindow>();
    closer.hook = [&](UINT, WPARAM, LPARAM) -> LRESULT {
        // Runs while the victim's own message waits behind this one in the same pump. Delivering
        // that message would call into a destroyed object.
        victim.reset();
        return 0;
    };
    PostMessage(closer.Handle(), WM_CLOSE, 0, 0);
    PostMessage(victim->Handle(), WM_TEST, 0, 0);
    // The skipped message is not counted as delivered.
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(victim, nullptr);
}

TEST_F(Messages, HandlersMayReenterTheMessageSystem)
{
    ManualClock clock;
    RecordingWindow helper;
    RecordingWindow window;
    window.hook = [&](UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_TEST) {
            // The answer 4 * 2 comes back inside the outer handler, so a lock held by the pump
            // during delivery would hang here.
            EXPECT_EQ(SendMessage(helper.Handle(), WM_OTHER, 4, 0), 8);
            PostMessage(helper.Handle(), WM_OTHER, 5, 0);
            SetTimer(helper.Handle(), 9, 100);
            // Nothing queued falls into this range; the case only needs the call to return while a
            // delivery is under way.
            RemovePendingMessages(helper.Handle(), WM_NULL, WM_NULL);
            RecordingWindow temporary; // registers and unregisters inside the handler
            // This message leaves the queue with its window at the end of the block, so the next
            // pump must not find it.
            PostMessage(temporary.Handle(), WM_TEST, 0, 0);
        }
        return 0;
    };
    PostMessage(window.Handle(), WM_TEST, 0, 0);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(helper.received, (std::vector<Received>{{WM_OTHER, 4, 0}}));
    clock.Advance(100);
    // The posted WM_OTHER and the timer, which was set inside the handler and is due after these
    // 100 ms.
    EXPECT_EQ(PumpMessages(), 2u);
    EXPECT_EQ(helper.received.back(), (Received{WM_TIMER, 9, 0}));
}

TEST_F(Messages, NestedPumpKeepsTheOrder)
{
    RecordingWindow window;
    window.hook = [&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
        if (wParam == 1) {
            // The inner pump may deliver 2 to 4 while the handler of 1 is still running. The case
            // fixes the order alone, not which of the two pumps delivers them.
            PumpMessages(); // a modal loop inside a handler
        }
        return 0;
    };
    for (WPARAM i = 1; i <= 4; ++i) {
        PostMessage(window.Handle(), WM_TEST, i, 0);
    }
    PumpMessages();
    std::vector<WPARAM> order;
    for (const Received& message : window.received) {
        order.push_back(message.wParam);
    }
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3, 4}));
}

TEST_F(Messages, AHoldStopsDeliveryAfterTheMessageThatAskedForItUntilTheRelease)
{
    ManualClock clock;
    RecordingWindow window;
    window.hook = [](UINT, WPARAM wParam, LPARAM) {
        if (wParam == 1) {
            HoldDelivery(true);
        }
        return LRESULT{0};
    };
    PostMessage(window.Handle(), WM_TEST, 1, 0);
    PostMessage(window.Handle(), WM_TEST, 2, 0);
    SetTimer(window.Handle(), 7, 10);
    clock.Advance(10);
    // The hold is set from inside the handler, so the pump must look at it again after each
    // message and not only when it starts.
    EXPECT_EQ(PumpMessages(), 1u) << "the message behind the one that held delivery waits, and so does the timer";
    EXPECT_EQ(PumpMessages(), 0u);
    int wakes = 0;
    SetWakeHandler([&] { ++wakes; });
    // The count is checked straight after this call, so the wake must happen within the release
    // and not at a later pump.
    HoldDelivery(false);
    EXPECT_EQ(wakes, 1) << "the release wakes the loop for what waits";
    SetWakeHandler(nullptr);
    // Message 2 and the timer that fell due during the hold; the queued message still goes first.
    EXPECT_EQ(PumpMessages(), 2u);
    std::vector<std::pair<UINT, WPARAM>> order;
    for (const Received& message : window.received) {
        order.emplace_back(message.msg, message.wParam);
    }
    EXPECT_EQ(order, (std::vector<std::pair<UINT, WPARAM>>{{WM_TEST, 1}, {WM_TEST, 2}, {WM_TIMER, 7}}));
    KillTimer(window.Handle(), 7);
}

// Posting, setting a timer and killing one each run the handler exactly once, since each can
// change how long a waiting loop may sleep. A null handler switches the notice off.
TEST_F(Messages, WakeHandlerRunsWhenMessagesOrTimersChange)
{
    ManualClock clock;
    RecordingWindow window;
    int wakes = 0;
    SetWakeHandler([&] { ++wakes; });
    PostMessage(window.Handle(), WM_TEST, 0, 0);
    EXPECT_EQ(wakes, 1);
    SetTimer(window.Handle(), 1, 100);
    EXPECT_EQ(wakes, 2);
    KillTimer(window.Handle(), 1);
    EXPECT_EQ(wakes, 3);
    SetWakeHandler(nullptr);
    PostMessage(window.Handle(), WM_TEST, 0, 0);
    EXPECT_EQ(wakes, 3);
}

TEST_F(Messages, CoalescedPostsWaitAsOneInThePlaceOfTheFirst)
{
    RecordingWindow window;
    RecordingWindow other;
    EXPECT_TRUE(PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10));
    EXPECT_TRUE(PostMessage(window.Handle(), WM_OTHER, 0, 0));
    EXPECT_TRUE(PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10)); // stands in the first one's place
    EXPECT_TRUE(PostCoalescedMessage(window.Handle(), WM_TEST, 1, 11)); // another code
    EXPECT_TRUE(PostCoalescedMessage(window.Handle(), WM_TEST, 2, 10)); // another kind
    EXPECT_TRUE(PostCoalescedMessage(other.Handle(), WM_TEST, 1, 10));  // another window
    EXPECT_TRUE(PostMessage(window.Handle(), WM_TEST, 1, 10));          // a plain post is never merged
    EXPECT_TRUE(PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10));

    // Eight posts less the two that found an equal one waiting make six: five for this window and
    // one for the other.
    EXPECT_EQ(PumpMessages(), 6u);
    EXPECT_EQ(window.received,
              (std::vector<Received>{
                  {WM_TEST, 1, 10}, {WM_OTHER, 0, 0}, {WM_TEST, 1, 11}, {WM_TEST, 2, 10}, {WM_TEST, 1, 10}}));
    EXPECT_EQ(other.received, (std::vector<Received>{{WM_TEST, 1, 10}}));
    // Merging does not get round the handle check.
    EXPECT_FALSE(PostCoalescedMessage(nullptr, WM_TEST, 1, 10));
}

// A change made once the waiting notice is on its way (while its handler reads, or after the
// notice was taken out of the queue) must bring a notice of its own, or the change would never show.
TEST_F(Messages, ACoalescedPostAfterTheWaitingOneLeftTheQueueIsQueuedAgain)
{
    struct Case
    {
        const char* name;
        std::function<void(HWND)> leave; // how the waiting notice leaves the queue
    };
    // The row's function does the removing and checks its own count, so a notice that failed to
    // leave the queue is reported here and not at the later comparison.
    const std::vector<Case> cases{
        {"delivered", [](HWND) { EXPECT_EQ(PumpMessages(), 1u); }},
        {"removed", [](HWND hWnd) { EXPECT_EQ(RemovePendingMessages(hWnd, WM_TEST, WM_TEST), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWindow window;
        PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10);
        c.leave(window.Handle());
        // In the delivered row the first notice is already in the log; clearing it leaves only
        // what the second post brings.
        window.received.clear();
        PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10);
        EXPECT_EQ(PumpMessages(), 1u);
        EXPECT_EQ(window.received, (std::vector<Received>{{WM_TEST, 1, 10}}));
    }
}

TEST_F(Messages, ACoalescedPostFromInsideItsOwnHandlerComesInTheNextPump)
{
    RecordingWindow window;
    int reposts = 1;
    window.hook = [&](UINT, WPARAM, LPARAM) -> LRESULT {
        // True for the first delivery only, so the chain ends after one repost.
        if (reposts-- > 0) {
            PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10);
        }
        return 0;
    };
    PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10);
    // The notice counts as gone from the queue before its handler starts. Were it still counted as
    // waiting, the repost would merge into it and be lost.
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(PumpMessages(), 0u);
    EXPECT_EQ(window.received.size(), 2u);
}

TEST_F(Messages, CoalescedPostsFromAWorkerWakeTheUiThreadOnlyForANewMessage)
{
    RecordingWindow window;
    // The worker's posts change this plain int through the handler; the join makes the result
    // visible here.
    int wakes = 0;
    SetWakeHandler([&] { ++wakes; });
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i) {
            PostCoalescedMessage(window.Handle(), WM_TEST, 1, 10);
        }
    });
    // No pump runs before this, so the first notice stays queued and the other 999 posts merge
    // into it without a wake.
    worker.join();
    SetWakeHandler(nullptr);
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(PumpMessages(), 1u);
}

// The base constructor resets the system before these members are built, and they are destroyed
// before the base resets it again. The clock is declared first, so the window lives entirely under
// manual time.
class MessageTimers : public Messages
{
protected:
    // Keeps the firing order and leaves out other messages, so a case can mix timers with posts.
    [[nodiscard]] std::vector<WPARAM> TimerIds() const
    {
        std::vector<WPARAM> ids;
        for (const Received& message : window.received) {
            if (message.msg == WM_TIMER) {
                ids.push_back(message.wParam);
            }
        }
        return ids;
    }

    ManualClock clock;
    RecordingWindow window;
};

TEST_F(MessageTimers, TimerFiresEachPeriodWhenTheClockAdvances)
{
    EXPECT_EQ(SetTimer(window.Handle(), 7, 60'000), 7u);
    EXPECT_EQ(NextTimerDueMs(), NowMs() + 60'000);
    // One millisecond short of the period must not fire; reaching it exactly must.
    clock.Advance(59'999);
    EXPECT_EQ(PumpMessages(), 0u);
    clock.Advance(1);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(window.received, (std::vector<Received>{{WM_TIMER, 7, 0}}));
    EXPECT_EQ(PumpMessages(), 0u); // not again until the next period
    clock.Advance(60'000);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{7, 7}));
}

// At 5500 ms five periods of 1000 have passed, yet they bring a single message. The next is due at
// 6500, counted from the firing and not from the old rhythm of 6000.
TEST_F(MessageTimers, LateTimerFiresOnceAndRestartsFromNow)
{
    SetTimer(window.Handle(), 1, 1000);
    clock.Advance(5500);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(NextTimerDueMs(), NowMs() + 1000);
}

TEST_F(MessageTimers, SettingAnIdAgainRestartsIt)
{
    SetTimer(window.Handle(), 1, 1000);
    clock.Advance(800);
    // Due at 800 + 1000 = 1800 now. The first setting would have fired at 1000, well before the
    // empty pump at 1600.
    SetTimer(window.Handle(), 1, 1000);
    clock.Advance(800);
    EXPECT_EQ(PumpMessages(), 0u);
    clock.Advance(200);
    EXPECT_EQ(PumpMessages(), 1u);
}

TEST_F(MessageTimers, KilledTimersStop)
{
    SetTimer(window.Handle(), 1, 100);
    SetTimer(window.Handle(), 2, 100);
    EXPECT_TRUE(KillTimer(window.Handle(), 1));
    // Killing an id that no longer runs reports false, as it does for an unknown window.
    EXPECT_FALSE(KillTimer(window.Handle(), 1));
    clock.Advance(100);
    PumpMessages();
    EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{2}));
    EXPECT_TRUE(KillTimer(window.Handle(), 2));
    // With no timer left there is no due time at all, which a loop can tell apart from a timer due
    // now.
    EXPECT_EQ(NextTimerDueMs(), std::nullopt);
}

// The due times are 200, 300 and 300, so id 1 leads although it was set second. Ids 2 and 3 tie
// and come in the order they were set. The message was posted last but goes ahead of all three.
TEST_F(MessageTimers, DueTimersFireAfterQueuedMessagesEarliestFirst)
{
    SetTimer(window.Handle(), 2, 300);
    SetTimer(window.Handle(), 1, 200);
    SetTimer(window.Handle(), 3, 300);
    clock.Advance(300);
    PostMessage(window.Handle(), WM_TEST, 0, 0);
    EXPECT_EQ(PumpMessages(), 4u);
    EXPECT_EQ(window.received.front().msg, WM_TEST);
    EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{1, 2, 3}));
}

// The pump asks for the next due time after every pass: it follows each kill, restart and firing.
TEST_F(MessageTimers, TheNextDueTimeFollowsKillsRestartsAndFirings)
{
    RecordingWindow other;
    const std::int64_t start = NowMs();
    SetTimer(window.Handle(), 1, 100);
    SetTimer(window.Handle(), 2, 300);
    SetTimer(other.Handle(), 1, 250);
    EXPECT_EQ(NextTimerDueMs(), start + 100);
    KillTimer(window.Handle(), 1);
    EXPECT_EQ(NextTimerDueMs(), start + 250) << "the earliest was killed";
    clock.Advance(50);
    // Set at 50 for 400 ms, so this timer is now due at 450 instead of 250, and id 2 at 300
    // becomes the earliest.
    SetTimer(other.Handle(), 1, 400);
    EXPECT_EQ(NextTimerDueMs(), start + 300) << "the restart moved the other window's timer back";
    clock.Advance(250);
    // Id 2 fires at 300 and is next due at 600, so the other window's 450 comes first until that
    // window goes.
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(NextTimerDueMs(), start + 450) << "the fired timer's next period comes after the other's";
    UnregisterWindow(other.Handle());
    EXPECT_EQ(NextTimerDueMs(), start + 600);
}

// Both timers are due when the pump starts. It must check that each one still exists just before
// firing it, and not work through a list made beforehand.
TEST_F(MessageTimers, TimerKilledByAnEarlierHandlerInTheSamePumpDoesNotFire)
{
    SetTimer(window.Handle(), 1, 100);
    SetTimer(window.Handle(), 2, 100);
    window.hook = [&](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_TIMER && wParam == 1) {
            KillTimer(window.Handle(), 2);
        }
        return 0;
    };
    clock.Advance(100);
    EXPECT_EQ(PumpMessages(), 1u);
    EXPECT_EQ(TimerIds(), (std::vector<WPARAM>{1}));
}

// A period of 0 taken as it stands would be due again at every pump and keep the loop busy.
TEST_F(MessageTimers, ShortIntervalsAreRaisedToTenMilliseconds)
{
    SetTimer(window.Handle(), 1, 0);
    EXPECT_EQ(NextTimerDueMs(), NowMs() + 10);
}

TEST_F(MessageTimers, UnregisteringAWindowKillsItsTimers)
{
    RecordingWindow other;
    SetTimer(other.Handle(), 1, 100);
    // Unregistered by hand while the object still exists, so a timer left behind would show as a
    // due time or a delivery below.
    UnregisterWindow(other.Handle());
    EXPECT_EQ(NextTimerDueMs(), std::nullopt);
    clock.Advance(100);
    EXPECT_EQ(PumpMessages(), 0u);
}

} // namespace
} // namespace pxr9::core
