#pragma once
// What the binding dialog tests share: the broker's web services in-process over verified TLS with
// a customer whose real and demo accounts share one password (so a real-then-demo binding can
// succeed), the login logic pointed at them, and helpers that pump the UI thread until something
// happens and that drive a modal dialog from inside its own loop. The broker answers over real
// sockets, so waits are bounded by a generous limit rather than a clock the test drives.

#include "foundation/HttpTrust.h"
#include "foundation/KeySettings.h"
#include "login/LoginLogic.h"
#include "platform/core/Messages.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/TemporaryFolder.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Wnd.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace pxr9::login::testing {

// The real and demo account of the shared-password customer.
inline constexpr const wchar_t* kPairedReal = L"90009";
inline constexpr const wchar_t* kPairedDemo = L"80009";
inline constexpr const wchar_t* kPairedPassword = L"555555";

class BindServices
{
public:
    BindServices()
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        options.accounts.signKey = "tst123";
        options.accounts.appKey = foundation::KeySettings::Read(L"app-key");
        options.accounts.loginLogicKey = foundation::KeySettings::Read(L"login-logic-key");
        options.slowDelay = std::chrono::milliseconds(1500);
        for (const int company : {1, 9}) {
            options.customers.push_back({company,
                                         "13900000009",
                                         "86",
                                         "uuid-paired-" + std::to_string(company),
                                         std::nullopt,
                                         std::nullopt,
                                         {{"90009", "555555", 20009}},
                                         {{"80009", "555555", 10009}}});
        }
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        m_started = m_services->Start(error);
        EXPECT_TRUE(m_started) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());

        LoginLogicSettings settings;
        settings.centre.centreUrl = "https://localhost:" + std::to_string(m_services->Port());
        settings.centre.loginName = "pxr9";
        settings.centre.keyFile = m_services->CentreKeys().publicKeyFile.string();
        settings.timeout = std::chrono::milliseconds(800);
        m_logic = std::make_unique<CLoginLogic>(settings);
    }
    ~BindServices()
    {
        m_logic.reset();
        foundation::SetHttpCaFile({});
    }

    [[nodiscard]] CLoginLogic& Logic() { return *m_logic; }
    [[nodiscard]] sim::WebServices& Services() { return *m_services; }

private:
    core::testing::TemporaryFolder m_data{"pxr9-bind-dialogs-sim"};
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<CLoginLogic> m_logic;
    bool m_started = false;
};

using pxr9::testing::ModalDriver;

} // namespace pxr9::login::testing
