/*
 * Checks how a data store tells its registered windows about changes. NotifyWnds only posts
 * WM_DATA_NOTIFY, so a test must call PumpMessages before looking at the result. The test windows
 * write what they receive into one log owned by the fixture, which shows the order of delivery
 * across windows.
 */
#include "foundation/DataBase.h"

#include "platform/core/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Store final : public CDataBase
{};

// Records the change notifications a window receives.
class Window final : public pxr9::core::IMessageTarget
{
public:
    Window() : m_handle(pxr9::core::RegisterWindow(this)) {}
    ~Window() { pxr9::core::UnregisterWindow(m_handle); }
    // The destructor unregisters the handle, so a copy would unregister it a second time.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_DATA_NOTIFY) {
            m_log->push_back({m_handle, wParam, lParam});
        }
        return 0;
    }

    struct Entry
    {
        HWND window;
        WPARAM kind;
        LPARAM lParam;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    HWND m_handle;
    // Not owned. It must be set before a notification reaches this window, because HandleMessage
    // uses it without a null check.
    std::vector<Entry>* m_log = nullptr;
};

class DataBaseFixture : public ::testing::Test
{
protected:
    // Runs after the test's local windows are gone, so they have already unregistered themselves.
    void TearDown() override { pxr9::core::ResetMessageSystemForTesting(); }
    std::vector<Window::Entry> m_log;
};

TEST_F(DataBaseFixture, BaseOperationsSucceedAndDoNothing)
{
    Store store;
    EXPECT_TRUE(store.Init());
    store.Clear();
    store.NotifyWnds(17, 0);
    EXPECT_EQ(pxr9::core::PumpMessages(), 0u) << "no registered window: nothing is posted";
}

TEST_F(DataBaseFixture, NotifiesEveryWindowInRegistrationOrderDuplicatesIncluded)
{
    Window first;
    Window second;
    first.m_log = second.m_log = &m_log;
    Store store;
    // Registered in the reverse of the order of creation, so the expected log can only come from
    // the order of the AddWnd calls.
    store.AddWnd(second.m_handle);
    store.AddWnd(first.m_handle);
    store.AddWnd(second.m_handle);
    store.NotifyWnds(24, 5);
    pxr9::core::PumpMessages();
    EXPECT_EQ(m_log, (std::vector<Window::Entry>{
                         {second.m_handle, 24, 5}, {first.m_handle, 24, 5}, {second.m_handle, 24, 5}}));
}

TEST_F(DataBaseFixture, DestroyedWindowsDoNotStopTheOthers)
{
    Store store;
    {
        Window gone;
        // The handle stays in the store after the block ends and its window is unregistered.
        // Posting to it must neither fail the loop nor keep the next window from its message.
        store.AddWnd(gone.m_handle);
    }
    Window alive;
    alive.m_log = &m_log;
    store.AddWnd(alive.m_handle);
    store.NotifyWnds(16, 0);
    pxr9::core::PumpMessages();
    EXPECT_EQ(m_log, (std::vector<Window::Entry>{{alive.m_handle, 16, 0}}));
}

} // namespace

namespace {

TEST_F(DataBaseFixture, RemovedWindowsAreNoLongerNotified)
{
    Window leaving;
    Window staying;
    leaving.m_log = staying.m_log = &m_log;
    Store store;
    store.AddWnd(leaving.m_handle);
    store.AddWnd(staying.m_handle);
    store.AddWnd(leaving.m_handle);
    // One call has to remove both registrations, the one before and the one after the staying
    // window, without disturbing that window's own.
    store.RemoveWnd(leaving.m_handle);
    store.NotifyWnds(6, 7);
    pxr9::core::PumpMessages();
    EXPECT_EQ(m_log, (std::vector<Window::Entry>{{staying.m_handle, 6, 7}})) << "every registration removed";
}

} // namespace
