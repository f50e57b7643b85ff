// The trading login popup as the user sees it when the trading module runs without the terminal's
// login window: it logs in against the broker, its links switch the language and open the proxy
// settings, the proxy settings dialog stores nothing before OK (and never the password in the
// clear), and pictures of it in both languages are written into the build tree.

#include "testsupport/SessionTestSupport.h"

#include "foundation/AppMessenger.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/RememberedPasswords.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Profile.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/SourceTree.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/ChannelController.h"
#include "trading/session/DlgSetWeb.h"
#include "trading/session/LoginDlg.h"
#include "trading/session/SetWebProxy.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "testsupport/ProgramTheme.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace pxr9::trading::session::testing {
namespace {

namespace fs = std::filesystem;

// The pictures and texts the popup reads, copied from the source tree into the sandbox.
void CopyPopupResources(const TradingSandbox& sandbox)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    const fs::path resources = source / "resources";
    // Without overwrite_existing the copy would stop with an error at the first file the sandbox
    // already holds.
    fs::copy(resources / "Glossa", sandbox.Path("Glossa"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // copy_file creates no folders, so the target folder has to exist before the loop.
    fs::create_directories(sandbox.Path("img/res"));
    for (const char* picture : {"1438", "1439", "1440"}) {
        for (const char* suffix : {".png", "@2x.png"}) {
            const std::string name = std::string(picture) + suffix;
            fs::copy_file(resources / "img/res" / name, sandbox.Path("img/res/" + name),
                          fs::copy_options::overwrite_existing);
        }
    }
}

// A Qt mouse event on a window's surface, as a person's mouse makes it.
void Mouse(CWnd& window, QEvent::Type type, const CPoint& point)
{
    QWidget* widget = window.GetWidget();
    const QPoint local(point.x, point.y);
    // Qt tells the button that caused an event from the buttons still held after it. A move has
    // neither, a press has the left button as both, and a release names the left button as its
    // cause while nothing is held any more.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
    // sendEvent hands the event to this widget at once, without looking up what lies under the
    // point. That is why a release at (-40, -40) still reaches the button that was pressed. The
    // pump afterwards lets work run that the handler only posted.
    QApplication::sendEvent(widget, &event);
    core::PumpMessages();
}

// The move comes first, as with a real mouse, so that the window has updated its hover state
// before the press arrives.
void Click(CWnd& window, const CPoint& point)
{
    Mouse(window, QEvent::MouseMove, point);
    Mouse(window, QEvent::MouseButtonPress, point);
    Mouse(window, QEvent::MouseButtonRelease, point);
}

[[nodiscard]] CString WindowText(const CWnd& window)
{
    CString text;
    window.GetWindowText(text);
    return text;
}

// Pixels of the picture inside the rectangle that are close to the colour.
int CountColour(const QImage& picture, const CRect& rect, QColor colour, int tolerance = 60)
{
    // The rectangle is in window units, the picture in device pixels. At a ratio of 2, a span from
    // 12 to 255 is scanned from 24 up to but not including 510. Nothing is clipped, so the
    // rectangle has to lie inside the picture.
    const double scale = picture.devicePixelRatio();
    int count = 0;
    for (int y = static_cast<int>(rect.top * scale); y < static_cast<int>(rect.bottom * scale); ++y) {
        for (int x = static_cast<int>(rect.left * scale); x < static_cast<int>(rect.right * scale); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The distance is the sum of the three channel differences and must be below the
            // tolerance. Against yellow (255, 255, 0) with 60, a pixel (255, 255, 40) is 40 away
            // and counts, while (235, 235, 20) is exactly 60 away and does not. White is 255 away
            // from yellow, so the two never mix.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                tolerance)
                ++count;
        }
    }
    return count;
}

// Each test gets a sandbox with the popup's texts and pictures, and no login window to report to.
// The module is not started in SetUp, because the tests differ in how they start it: alone in a
// chosen language, or hosted.
class TradeLoginPopup : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        CopyPopupResources(sandbox);
        // The text store is a singleton that can outlive a test. It is dropped after the copy, so
        // that the next GetInstance starts afresh with the sandbox's texts already in place.
        CTextRes::DestroyInstance();
        WriteServerLists({{"127.0.0.1", 0}});
        // No terminal login window: nothing receives the module's reports, and no terminal
        // language overrides the one the popup's links choose.
        GetAppMessenger()->Arm(nullptr, CString());
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
    }

    // Language 0 gives the pictures named "zh" further down and 2 those named "en". The pump lets
    // the start-up messages run, so that a test sees the popup in its settled state.
    void StartWithoutLoginWindow(int language = 0)
    {
        StartTradeModuleWithoutLoginWindow(language, L"Real", Given());
        core::PumpMessages();
    }

    // This only starts the login: the request is answered later, so callers wait with PumpUntil.
    // The point (20, 20) lies inside the 109 by 41 face of the button, and the cast is needed
    // because the accessor hands out a const reference.
    void LogInWith(const wchar_t* account, const wchar_t* password)
    {
        Popup().SetAccount(account);
        Popup().SetPassword(password);
        Click(const_cast<CButtonEx&>(Popup().LoginButton()), CPoint(20, 20));
    }
};

TEST_F(TradeLoginPopup, ShowsAndLogsInWithWhatTheUserTyped)
{
    StartWithoutLoginWindow();
    ASSERT_TRUE(Popup().IsWindowVisible());
    // The expected size also anchors the fixed coordinates used in these tests, such as the status
    // line's rectangle that ends at 443.
    EXPECT_EQ(CRect(0, 0, 443, 212), [this] {
        CRect client;
        Popup().GetClientRect(&client);
        return client;
    }());

    // A wrong password: refused, the popup says why and takes input again.
    LogInWith(L"80001", L"654321");
    // Both conditions are needed. The request can be counted before its refusal has come back, and
    // only the end of connecting shows that the popup has dealt with the answer.
    ASSERT_TRUE(PumpUntil([this] { return Count(sim::CountedRequest::TradeLogin) == 1 && !Popup().IsConnecting(); }));
    EXPECT_NE(kChannelLoggedIn, Dialog().Channels().State(0));
    EXPECT_FALSE(Popup().GetStatusText().IsEmpty());
    EXPECT_TRUE(Popup().AreInputsEnabled());

    LogInWith(L"80001", L"123456");
    ASSERT_TRUE(PumpUntil([this] { return Dialog().Channels().State(0) == kChannelLoggedIn; }));
    // One refused and one accepted login make two requests, so neither attempt was repeated on its
    // own.
    EXPECT_EQ(2u, Count(sim::CountedRequest::TradeLogin));
}

// The login and cancel buttons are skinned faces: the skin's second image under the mouse, the
// first again once it has gone; the login caption yellow, grey while the inputs are locked. A press
// released away from a button sends nothing; one released over the login button logs in.
TEST_F(TradeLoginPopup, TheButtonsShowTheirSkinUnderTheMouseAndOnlyAClickOverThemActs)
{
    StartWithoutLoginWindow();
    Popup().SetAccount(L"80001");
    Popup().SetPassword(L"123456");
    auto& login = const_cast<CButtonEx&>(Popup().LoginButton());
    auto& cancel = const_cast<CButtonEx&>(Popup().CancelButton());
    CRect face;
    login.GetClientRect(&face);
    // The size is asserted first because the points below depend on it: (12, 20) must be on the
    // face and (-40, -40) off it.
    ASSERT_EQ(CSize(109, 41), face.Size());
    // A point of the face left of the caption.
    const CPoint edge(12, 20);
    // Every call grabs a new picture, so the colour is that of the current state. The point is
    // scaled to device pixels: at a ratio of 2, (12, 20) is read at (24, 40).
    const auto faceColour = [](CButtonEx& button, CPoint point) {
        const QImage picture = gui::GrabWindow(button);
        const qreal ratio = picture.devicePixelRatio();
        return picture.pixelColor(int(point.x * ratio), int(point.y * ratio));
    };
    for (CButtonEx* button : {&login, &cancel}) {
        const QColor normal = faceColour(*button, edge);
        Mouse(*button, QEvent::MouseMove, edge);
        EXPECT_TRUE(button->IsHover());
        EXPECT_NE(normal, faceColour(*button, edge)) << "the face lights up under the mouse";
        // The events go straight to the widget and no real pointer moves away, so the leave
        // message has to be sent by hand. Without it the button would stay lit and the comparison
        // with the normal face would fail.
        button->SendMessage(WM_MOUSELEAVE, 0, 0);
        core::PumpMessages();
        EXPECT_FALSE(button->IsHover());
        EXPECT_EQ(normal, faceColour(*button, edge));
    }
    EXPECT_GT(CountColour(gui::GrabWindow(login), face, QColor(255, 255, 0)), 10) << "a yellow caption";

    // Pressed on the button, released away from it: nothing is sent.
    Mouse(login, QEvent::MouseButtonPress, edge);
    // The release is delivered to the login button itself, with a point outside its face, so the
    // button must compare the point with its face before it acts.
    Mouse(login, QEvent::MouseButtonRelease, CPoint(-40, -40));
    core::PumpMessages();
    EXPECT_EQ(0u, Count(sim::CountedRequest::TradeLogin));
    EXPECT_FALSE(Popup().IsConnecting());

    login.EnableWindow(FALSE);
    core::PumpMessages();
    // The tolerance of 20 is tighter than the default, so that mostly the caption's own grey
    // counts and not blends with the face: (121, 121, 121) is already 21 away and left out.
    EXPECT_GT(CountColour(gui::GrabWindow(login), face, QColor(128, 128, 128), 20), 10) << "a grey caption";
    EXPECT_EQ(0, CountColour(gui::GrabWindow(login), face, QColor(255, 255, 0), 20));
    Click(login, edge);
    core::PumpMessages();
    EXPECT_EQ(0u, Count(sim::CountedRequest::TradeLogin)) << "a locked button sends nothing";

    login.EnableWindow(TRUE);
    core::PumpMessages();
    Click(login, edge);
    // The count is compared with exactly 1, so it also shows that neither the press released
    // elsewhere nor the click on the locked button was sent late.
    ASSERT_TRUE(PumpUntil([this] { return Count(sim::CountedRequest::TradeLogin) == 1; }));
}

// Started through StartModule, the popup still exists and can be asked for its state, but it is
// not shown.
TEST_F(TradeLoginPopup, HostedByTheLoginWindowItStaysHidden)
{
    StartModule();
    EXPECT_FALSE(Popup().IsWindowVisible());
}

TEST_F(TradeLoginPopup, LinksLightUpSwitchTheLanguageAndOpenTheProxySettings)
{
    StartWithoutLoginWindow();
    int proxyEdits = 0;
    // The counter takes the place of the real editor, so a click on the proxy link opens no dialog
    // and can simply be counted.
    Popup().SetProxyEditor([&proxyEdits] { ++proxyEdits; });

    // The links take their clicks; every other free spot drags the window.
    const auto hitTest = [this](const CPoint& client) {
        // WM_NCHITTEST carries screen coordinates. ClientToScreen changes its point in place,
        // hence the copy.
        CPoint screen = client;
        Popup().ClientToScreen(&screen);
        return Popup().SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    };
    EXPECT_EQ(HTCLIENT, hitTest(CLoginDlg::LinkRect(1).CenterPoint()));
    EXPECT_EQ(HTCAPTION, hitTest(CPoint(100, 100)));

    // Hovering paints the link red; leaving it white again.
    Mouse(Popup(), QEvent::MouseMove, CLoginDlg::LinkRect(3).CenterPoint());
    EXPECT_EQ(3, Popup().HoverLink());
    QImage picture = gui::GrabWindow(Popup());
    EXPECT_GT(CountColour(picture, CLoginDlg::LinkRect(3), QColor(255, 0, 0)), 10);
    // Moving to a free spot of the same window is enough to end the hover; no leave message is
    // involved here.
    Mouse(Popup(), QEvent::MouseMove, CPoint(100, 100));
    EXPECT_EQ(CLoginDlg::kNoLink, Popup().HoverLink());
    picture = gui::GrabWindow(Popup());
    EXPECT_EQ(0, CountColour(picture, CLoginDlg::LinkRect(3), QColor(255, 0, 0)));

    struct Case
    {
        int link;
        int language; // the language afterwards
        int proxyEdits;
    };
    // The rows build on each other, since the language and the edit count carry over from click to
    // click. Link 2 sets language 2, link 3 changes neither value, link 1 sets language 1, link 4
    // raises the count to 1, and link 0 sets language 0 while the count stays at 1. Reordering the
    // rows means working out the expected values again.
    const Case cases[] = {{2, 2, 0}, {3, 2, 0}, {1, 1, 0}, {4, 1, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        Click(Popup(), CLoginDlg::LinkRect(c.link).CenterPoint());
        EXPECT_EQ(c.language, CTextRes::GetInstance()->GetLangType()) << "link " << c.link;
        EXPECT_EQ(c.proxyEdits, proxyEdits) << "link " << c.link;
        // LangText is asked after the click, so the buttons and the title must have been given new
        // texts by then, not only at creation.
        EXPECT_EQ(LangText(7789), WindowText(Popup().LoginButton())) << "link " << c.link;
        EXPECT_EQ(LangText(8771), WindowText(Popup().CancelButton())) << "link " << c.link;
        EXPECT_EQ(LangText(7068), WindowText(Popup())) << "link " << c.link;
    }
    // The comparisons in the loop would also hold if LangText ignored the language. A fixed
    // English text rules that out.
    CTextRes::GetInstance()->SetLangType(2);
    EXPECT_EQ(CString(L"Log in"), LangText(7789));
}

TEST_F(TradeLoginPopup, PicturesInBothLanguagesAndThemes)
{
    const fs::path folder = pxr9::testing::PictureFolder("trade-login-popup");
    const std::string scale = qGuiApp->devicePixelRatio() >= 2.0 ? "@2x" : "@1x";
    for (const int language : {0, 2}) {
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            // The theme is chosen before the module starts, so the popup is built with it from the
            // beginning.
            pxr9::testing::UseProgramTheme(theme);
            StartWithoutLoginWindow(language);
            Popup().SetAccount(L"80001");
            Popup().SetStatusText(LangText(7016), 1);
            core::PumpMessages();
            const QImage picture = gui::GrabWindow(Popup());
            ASSERT_FALSE(picture.isNull());
            const std::string name = std::string(language == 0 ? "zh" : "en") + (theme == 0 ? "-dark" : "-light");
            picture.save(QString::fromStdString((folder / (name + scale + ".png")).string()));
            // White title and labels, the yellow status line and the white links stand out.
            EXPECT_GT(CountColour(picture, CRect(12, 14, 255, 36), QColor(255, 255, 255)), 30) << name;
            EXPECT_GT(CountColour(picture, CRect(195, 44, 260, 66), QColor(255, 255, 255)), 10) << name;
            EXPECT_GT(CountColour(picture, CRect(205, 125, 443, 143), QColor(255, 255, 0)), 30) << name;
            for (int link = 0; link < CLoginDlg::kLinkCount; ++link)
                EXPECT_GT(CountColour(picture, CLoginDlg::LinkRect(link), QColor(255, 255, 255)), 5)
                    << name << " link " << link;
            // The labels end before the boxes start.
            CClientDC dc(&Popup());
            CFont labelFont;
            // CreatePointFont counts in tenths of a point, so 100 is a 10 point font. The 65 below
            // is the room for a label in window units.
            labelFont.CreatePointFont(100, L"\u5B8B\u4F53");
            dc.SelectObject(&labelFont);
            for (const UINT label : {7000u, 7004u})
                EXPECT_LE(dc.GetTextExtent(LangText(label)).cx, 65) << name << " " << label;
            // The module is torn down in every round, so that the next of the four combinations
            // creates a new popup and inherits nothing from this one.
            DestroyTradeModule();
        }
    }
}

// These tests need no broker. They drive the dialog through its controls and then look at the
// settings file, either raw through Stored or through SetWebProxySettings, which shows what a
// later reader would get.
class ProxySettingsDialog : public ::testing::Test
{
protected:
    ProxySettingsDialog()
    {
        // No secret service in tests: the installation's own key seals the password.
        foundation::detail::UseSecretStore(nullptr);
        CopyPopupResources(sandbox);
        UseCompanyOne();
        file = CConfig::GetInstance()->GetServerIniPath();
        // The sandbox takes paths relative to its folder, so the folder's prefix is cut off the
        // full path. The file starts without a SetWeb section, which is why Saved is false until a
        // test stores something.
        sandbox.Write(CString(file.Mid(sandbox.Folder().GetLength())).ToUtf8(), "[QKGAMESVR]\ncount=0\n");
    }
    ~ProxySettingsDialog() override
    {
        // A test that failed halfway or ended on Set may leave the window open, so it is destroyed
        // here while the dialog object still exists.
        if (dialog.GetSafeHwnd() != nullptr)
            dialog.DestroyWindow();
    }

    void Open()
    {
        ASSERT_TRUE(dialog.Create(CDlgSetWeb::kTemplateId, nullptr));
        dialog.ShowWindow(SW_SHOW);
        core::PumpMessages();
    }
    CWnd& Item(int id) { return *dialog.GetDlgItem(id); }
    void Command(int id, UINT code = BN_CLICKED)
    {
        // This is the notification a control sends its parent: the id in the low word, the code in
        // the high word, and the control's handle as the second parameter.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(Item(id).GetSafeHwnd()));
        core::PumpMessages();
    }
    void Choose(int kind)
    {
        static_cast<CComboBox&>(Item(CDlgSetWeb::kTypeList)).SetCurSel(kind);
        // SetCurSel changes the selection without notifying the parent, so the change has to be
        // announced for the dialog to enable or disable its fields.
        Command(CDlgSetWeb::kTypeList, CBN_SELCHANGE);
    }
    void Fill(const wchar_t* address, const wchar_t* port, const wchar_t* user, const wchar_t* password)
    {
        Item(CDlgSetWeb::kAddressEdit).SetWindowText(address);
        Item(CDlgSetWeb::kPortEdit).SetWindowText(port);
        Item(CDlgSetWeb::kUserEdit).SetWindowText(user);
        Item(CDlgSetWeb::kPasswordEdit).SetWindowText(password);
    }
    [[nodiscard]] CString Stored(const wchar_t* key) const { return core::ReadProfileString(file, L"SetWeb", key); }
    // The kind is written on a save even when it is 0, so an empty value means that nothing has
    // been saved yet.
    [[nodiscard]] bool Saved() const { return !Stored(L"nType").IsEmpty(); }

    TradingSandbox sandbox;
    CString file;
    CDlgSetWeb dialog;
};

TEST_F(ProxySettingsDialog, AFreshInstallationConnectsWithoutAProxy)
{
    const ProxySetting setting = SetWebProxySettings().ReadProxySetting();
    EXPECT_EQ(0, setting.kind);
    EXPECT_EQ(8080, setting.port);
    EXPECT_EQ(CString(kDefaultProxyAddress), setting.host);
    EXPECT_TRUE(setting.user.IsEmpty());
    EXPECT_TRUE(setting.password.IsEmpty());
}

TEST_F(ProxySettingsDialog, NothingIsStoredBeforeOkAndThePasswordNeverInTheClear)
{
    Open();
    Choose(2);
    Fill(L"proxy.example", L"1080", L"trader", L"s3cret-pass");
    // Enter in a field and Escape close nothing and store nothing.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // In a dialog, Return usually presses the default button and Escape cancels. The keys go
        // to the address field's widget to show that neither shortcut closes this one.
        QTest::keyClick(Item(CDlgSetWeb::kAddressEdit).GetWidget(), key);
        core::PumpMessages();
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
    EXPECT_FALSE(Saved());

    Command(CDlgSetWeb::kOkButton);
    EXPECT_FALSE(dialog.IsWindowVisible());
    EXPECT_EQ(CString(L"2"), Stored(L"nType"));
    EXPECT_EQ(CString(L"1"), Stored(L"nWebType"));
    // The whole file is searched for the beginning of the password, so a clear copy under any
    // other key would be found too.
    EXPECT_EQ(std::string::npos, sandbox.Read(CString(file.Mid(sandbox.Folder().GetLength())).ToUtf8()).find("s3cret"));
    const ProxySetting setting = SetWebProxySettings().ReadProxySetting();
    EXPECT_EQ(2, setting.kind);
    EXPECT_EQ(CString(L"proxy.example"), setting.host);
    EXPECT_EQ(1080, setting.port);
    EXPECT_EQ(CString(L"trader"), setting.user);
    EXPECT_EQ(CString(L"s3cret-pass"), setting.password);
}

TEST_F(ProxySettingsDialog, CancelStoresNothingAndSetKeepsWhatItSaved)
{
    Open();
    Choose(1);
    Fill(L"10.0.0.8", L"3128", L"", L"");
    Command(CDlgSetWeb::kCancelButton);
    EXPECT_FALSE(Saved());
    // The window is destroyed so that the same dialog object can be created again for the second
    // half of the test.
    dialog.DestroyWindow();

    Open();
    Choose(1);
    Fill(L"10.0.0.8", L"3128", L"", L"");
    Command(CDlgSetWeb::kSetButton);
    EXPECT_TRUE(dialog.IsWindowVisible());
    Fill(L"10.0.0.9", L"9999", L"", L"");
    Command(CDlgSetWeb::kCancelButton);
    EXPECT_EQ(CString(L"10.0.0.8"), Stored(L"Addr"));
    EXPECT_EQ(CString(L"3128"), Stored(L"Port"));
}

TEST_F(ProxySettingsDialog, NoProxyDisablesTheFieldsButKeepsAndSavesTheirTexts)
{
    Open();
    Choose(1);
    Fill(L"10.0.0.8", L"3128", L"u", L"p");
    for (const int id :
         {CDlgSetWeb::kAddressEdit, CDlgSetWeb::kPortEdit, CDlgSetWeb::kUserEdit, CDlgSetWeb::kPasswordEdit})
        EXPECT_TRUE(Item(id).IsWindowEnabled()) << id;
    Choose(0);
    for (const int id :
         {CDlgSetWeb::kAddressEdit, CDlgSetWeb::kPortEdit, CDlgSetWeb::kUserEdit, CDlgSetWeb::kPasswordEdit})
        EXPECT_FALSE(Item(id).IsWindowEnabled()) << id;
    EXPECT_EQ(CString(L"10.0.0.8"), WindowText(Item(CDlgSetWeb::kAddressEdit)));
    Command(CDlgSetWeb::kOkButton);
    EXPECT_EQ(CString(L"0"), Stored(L"nType"));
    EXPECT_EQ(CString(L"10.0.0.8"), Stored(L"Addr"));
    // The password is read back through the settings class, because its stored form is not the
    // clear text.
    EXPECT_EQ(CString(L"p"), SetWebProxySettings().ReadProxySetting().password);
}

TEST_F(ProxySettingsDialog, ThePortTakesFiveDigitsOnlyAndAnOlderClearPasswordIsSealedAtTheNextSave)
{
    // The two keys are written directly to the file, past the dialog, to imitate settings whose
    // password was stored in the clear.
    core::WriteProfileString(file, L"SetWeb", L"nType", L"1");
    core::WriteProfileString(file, L"SetWeb", L"Password", L"older-clear");
    EXPECT_EQ(CString(L"older-clear"), SetWebProxySettings().ReadProxySetting().password);
    Open();
    EXPECT_EQ(CString(L"older-clear"), WindowText(Item(CDlgSetWeb::kPasswordEdit)));
    Item(CDlgSetWeb::kPortEdit).SetWindowText(L"");
    Item(CDlgSetWeb::kPortEdit).SetFocus();
    // Real key events are used because SetWindowText does not type. The letter is refused, the
    // digits 1 to 5 fill the field, and 6 and 7 find no room, which leaves 12345.
    QTest::keyClicks(Item(CDlgSetWeb::kPortEdit).GetWidget(), "12a34567");
    core::PumpMessages();
    EXPECT_EQ(CString(L"12345"), WindowText(Item(CDlgSetWeb::kPortEdit)));
    Command(CDlgSetWeb::kOkButton);
    // The stored text must have changed while the password read from it has not, which together
    // show that it was sealed and not lost.
    EXPECT_NE(CString(L"older-clear"), Stored(L"Password"));
    EXPECT_EQ(CString(L"older-clear"), SetWebProxySettings().ReadProxySetting().password);
    EXPECT_EQ(12345, SetWebProxySettings().ReadProxySetting().port);
}

} // namespace
} // namespace pxr9::trading::session::testing
