#pragma once
// What the formula dialog tests share: fresh market-data stores whose program folder holds the
// source tree's language tables, bitmaps and button pictures, and a window registered with the
// configuration that keeps the change notices the dialogs send.

#include "testsupport/CStringPrinter.h"
#include "testsupport/MarketTestSupport.h"

#include "foundation/Config.h"
#include "foundation/ConfigNotices.h"
#include "outside/glossa/TextRes.h"
#include "foundation/DataBase.h"
#include "platform/core/Messages.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/SourceTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace pxr9::formulaui::testing {

// A window that counts the configuration's "indicators changed" notices.
class IndicatorNoticeCounter final : public core::IMessageTarget
{
public:
    IndicatorNoticeCounter() : m_handle(core::RegisterWindow(this)) {}
    ~IndicatorNoticeCounter() { core::UnregisterWindow(m_handle); }
    IndicatorNoticeCounter(const IndicatorNoticeCounter&) = delete;
    IndicatorNoticeCounter& operator=(const IndicatorNoticeCounter&) = delete;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) override
    {
        m_count += message == WM_DATA_NOTIFY && wParam == DN_INDICATORS_CHANGED ? 1 : 0;
        return 0;
    }
    [[nodiscard]] HWND Handle() const { return m_handle; }
    [[nodiscard]] int Count() const { return m_count; }

private:
    HWND m_handle;
    int m_count = 0;
};

// Runs a modal dialog; each step acts on it in a turn of its own loop (what a step posts is
// handled before the next step). Answers the dialog's result.
template <class Dialog>
INT_PTR RunModal(Dialog& dialog, const std::vector<std::function<void(Dialog&)>>& steps)
{
    std::vector<pxr9::testing::ModalDriver::Step> turns;
    for (const auto& step : steps) {
        turns.push_back([&step] {
            Dialog* open = pxr9::testing::ModalDriver::Find<Dialog>();
            if (open == nullptr) {
                return false;
            }
            step(*open);
            return true;
        });
    }
    pxr9::testing::ModalDriver driver(std::move(turns));
    return dialog.DoModal();
}

class FormulaDialogTest : public ::testing::Test
{
protected:
    FormulaDialogTest()
    {
        const std::filesystem::path source = pxr9::testing::SourceDir();
        for (const char* folder : {"Glossa", "img/res", "img/png"}) {
            std::filesystem::create_directories(sandbox.Path(folder));
            std::filesystem::copy(source / "resources" / folder, sandbox.Path(folder),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
        CTextRes::DestroyInstance(); // the tables are read from this sandbox
        CConfig::GetInstance()->AddWnd(notices.Handle());
    }
    ~FormulaDialogTest() override
    {
        CConfig::GetInstance()->RemoveWnd(notices.Handle());
        CTextRes::DestroyInstance();
    }

    static CString Text(UINT id) { return CTextRes::GetInstance()->LoadStringW(id); }

    // How many "indicators changed" notices reached the registered window.
    [[nodiscard]] int IndicatorNotices()
    {
        marketdata::testing::Pump();
        return notices.Count();
    }

    marketdata::testing::MarketSandbox sandbox;
    // The sandbox starts a fresh message system; the pump lets a dialog's own loop deliver its messages.
    gui::MessagePump pump;
    IndicatorNoticeCounter notices;
};

} // namespace pxr9::formulaui::testing
