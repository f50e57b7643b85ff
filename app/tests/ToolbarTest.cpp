// The toolbar: which buttons fit and which go behind the overflow button, the buttons read from the
// brand's settings, a click sending its command to the frame, a missing picture leaving its own
// slot empty without moving the other buttons, and the learn-more button with its scan-code tip
// over the slot the brand gives it.

#include "app/QKToolBar.h"
#include "ui/XSuperTooltip.h"
#include "app/tests/ShellTestFolder.h"

#include "foundation/ClientConfig.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "outside/glossa/TextRes.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ChineseScript.h"
#include "ui/LangPublic.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace pxr9::app {
namespace {

std::vector<ToolbarItem> Items(std::initializer_list<std::pair<UINT, int>> idsAndWidths)
{
    std::vector<ToolbarItem> items;
    for (const auto& [id, width] : idsAndWidths)
        items.push_back({id, width, width - 36});
    return items;
}

// The text of the item with the command in the language library's menu, searched through its
// popups; empty when none.
CString MenuItemText(const std::vector<pxr9::glossa::MenuItem>& items, UINT command)
{
    for (const pxr9::glossa::MenuItem& item : items) {
        if (item.kind == pxr9::glossa::MenuItemKind::Command && item.commandId == command)
            return item.text;
        if (const CString inner = MenuItemText(item.children, command); !inner.IsEmpty())
            return inner;
    }
    return {};
}

TEST(ToolbarLayout, ANarrowToolbarHidesNothing)
{
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 100}, {2, 100}}), 225);
    EXPECT_FALSE(result.active);
    EXPECT_EQ((std::vector<bool>{false, false}), result.hidden);
}

TEST(ToolbarLayout, EveryButtonFromTheFirstThatPassesTheRoomIsHidden)
{
    // Room: 600 - 225 = 375; rights 100, 200, 300, 400: the fourth passes (400 + 30 > 375) and
    // no caption fits back (64 + 30 + 30 >= 375 - 300).
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 100}, {2, 100}, {3, 100}, {4, 100}}), 600);
    EXPECT_TRUE(result.active);
    EXPECT_EQ((std::vector<bool>{false, false, false, true}), result.hidden);
    // Still 300 + 30 fits with 355 of room: nothing hidden.
    EXPECT_FALSE(LayOutToolbar(Items({{1, 100}, {2, 100}, {3, 100}}), 580).active);
}

TEST(ToolbarLayout, HiddenButtonsComeBackInCommandIdOrderWhileTheirCaptionsFit)
{
    // Room 375. Rights 200, 400, 450: the second and third are hidden; fit back by id: id 5 (the
    // third button, caption 14 + 30 + 30 = 74 < 375 - 200) comes back, id 9 (164 + 60 >= 101) not.
    const ToolbarOverflow result = LayOutToolbar(Items({{1, 200}, {9, 200}, {5, 50}}), 600);
    EXPECT_EQ((std::vector<bool>{false, true, false}), result.hidden);
    EXPECT_TRUE(result.active);
}

class ToolbarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CConfig::GetInstance()->Init();
        CLangPublic::GetInstance()->SetLanguage(0);
        frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 42), nullptr, 0);
    }

    void TearDown() override
    {
        foundation::CurrentLogin().m_byEnvironment = 0;
        toolbar.DestroyWindow();
        frame.DestroyWindow();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        CConfig::ReleaseInstance();
    }

    void Click(CPoint point)
    {
        QWidget* widget = toolbar.GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(point.x, point.y),
                          widget->mapToGlobal(QPointF(point.x, point.y)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point.x, point.y),
                            widget->mapToGlobal(QPointF(point.x, point.y)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        pxr9::gui::MessagePump::ProcessPending();
    }

    [[nodiscard]] const CQKToolBar::Button* Find(UINT id) const
    {
        for (const CQKToolBar::Button& button : toolbar.Buttons())
            if (button.commandId == id)
                return &button;
        return nullptr;
    }

    testing::ShellTestFolder folder_{"pxr9-toolbar"};
    struct CommandWnd : CWnd
    {
        std::vector<UINT> commands;
        BOOL OnCommand(WPARAM wParam, LPARAM) override
        {
            commands.push_back(LOWORD(wParam));
            return TRUE;
        }
    } frame;
    CQKToolBar toolbar;
};

TEST_F(ToolbarTest, TheButtonsComeFromTheBrandsSettingsAndAClickSendsItsCommand)
{
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
    ASSERT_GE(toolbar.Buttons().size(), 6u);
    EXPECT_EQ(51056u, toolbar.Buttons()[0].commandId);
    EXPECT_EQ(CString(L"存款"), CQKToolBar::CaptionOf(toolbar.Buttons()[0]));
    EXPECT_NE(nullptr, toolbar.Buttons()[0].image) << "the dark picture of the brand folder";
    // The online service button waits for the first rebuild.
    ASSERT_NE(nullptr, Find(CQKToolBar::kHiddenAtStartCommand));
    EXPECT_TRUE(Find(CQKToolBar::kHiddenAtStartCommand)->hidden);
    toolbar.RebuildButtons();
    EXPECT_FALSE(Find(CQKToolBar::kHiddenAtStartCommand)->hidden);

    const CRect settings = Find(32933)->rect;
    Click(settings.CenterPoint());
    EXPECT_EQ((std::vector<UINT>{32933}), frame.commands);
}

// The brand's captions come in each interface's script: simplified Chinese, traditional Chinese and
// English, so no interface shows another one's script beside its own menus. The first button runs
// the deposit command (it opens the customer centre's deposit page and takes the deposit item's place
// in the Trade menu): it reads as the menus name the deposit.
TEST_F(ToolbarTest, EachInterfaceShowsTheBrandsCaptionsInItsOwnScript)
{
    constexpr UINT kMainMenu = 129;
    constexpr UINT kDepositItem = 33712;
    constexpr UINT kSettingsButton = 32933;
    struct Case
    {
        int language;
        const wchar_t* deposit;
        const wchar_t* settings;
    };
    const Case cases[] = {{0, L"存款", L"系统设置"}, {1, L"存款", L"系統設置"}, {2, L"Deposit", L"Options"}};
    ASSERT_TRUE(toolbar.Init(&frame));
    ASSERT_FALSE(toolbar.Buttons().empty());
    const CQKToolBar::Button& deposit = toolbar.Buttons()[0];
    ASSERT_EQ(51056u, deposit.commandId);
    const CQKToolBar::Button* settings = Find(kSettingsButton);
    ASSERT_NE(nullptr, settings);
    for (const Case& c : cases) {
        SCOPED_TRACE("language " + std::to_string(c.language));
        CLangPublic::GetInstance()->SetLanguage(c.language);
        EXPECT_EQ(CString(c.deposit), CQKToolBar::CaptionOf(deposit));
        const auto menu = CTextRes::GetInstance()->LoadMenuFromId(kMainMenu);
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(MenuItemText(menu->items, kDepositItem), CQKToolBar::CaptionOf(deposit));
        EXPECT_EQ(CString(c.settings), CQKToolBar::CaptionOf(*settings));
        for (const CQKToolBar::Button& button : toolbar.Buttons()) {
            const CString caption = CQKToolBar::CaptionOf(button);
            EXPECT_FALSE(caption.IsEmpty()) << button.commandId;
            if (c.language == 1)
                EXPECT_EQ(std::wstring(), pxr9::testing::SimplifiedOnlyCharacters(caption)) << caption.ToUtf8();
            if (c.language == 2)
                EXPECT_EQ(std::wstring(), pxr9::testing::HanCharacters(caption)) << caption.ToUtf8();
        }
    }
}

// A toolbar button is left out by its own buttonshow value only: the brand's live-room button stays
// whatever the brand's live-room switch ("mn_living", which takes one menu item out) says, after a
// rebuild as well, and goes when its buttonshow is 0.
TEST_F(ToolbarTest, TheLiveRoomButtonIsLeftOutOnlyByItsShowValue)
{
    constexpr UINT kLiveRoomButton = 51058;
    const CString clientSettings =
        foundation::CompanyFile(foundation::CurrentLogin().GetCompanyId(), L"config/qkclt.ini");
    const CString serverSettings = CConfig::GetInstance()->GetServerIniPath();
    ASSERT_EQ(kLiveRoomButton,
              static_cast<UINT>(CClientConfig::GetInstance()->GetEnvServerIniInt(L"COMMONTOOLBAR", L"buttonid6")))
        << "the brand's toolbar names the live room";
    ASSERT_TRUE(toolbar.Init(&frame));
    const struct
    {
        const wchar_t* liveRoomSwitch;
        const wchar_t* shown; // buttonshow6
        bool offered;
    } cases[] = {{L"0", nullptr, true}, {nullptr, nullptr, true}, {L"1", nullptr, true},
                 {L"0", L"1", true},    {L"1", L"0", false},      {L"0", L"0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("mn_living ") +
                     (c.liveRoomSwitch == nullptr ? "unset" : CString(c.liveRoomSwitch).ToUtf8()) + ", buttonshow6 " +
                     (c.shown == nullptr ? "unset" : CString(c.shown).ToUtf8()));
        WritePrivateProfileString(L"FUNCCTL", L"mn_living", c.liveRoomSwitch, clientSettings);
        WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonshow6", c.shown, serverSettings);
        toolbar.RebuildButtons();
        toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
        EXPECT_EQ(c.offered, Find(kLiveRoomButton) != nullptr);
        ASSERT_NE(nullptr, Find(32933)) << "the other buttons stay";
        EXPECT_FALSE(Find(32933)->rect.IsRectEmpty());
    }
}

// A brand that gives no traditional caption of a button shows the simplified one there, never the
// English one.
TEST_F(ToolbarTest, WithoutItsTraditionalCaptionAButtonReadsInSimplifiedChinese)
{
    WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonnamet2", nullptr, CConfig::GetInstance()->GetServerIniPath());
    CLangPublic::GetInstance()->SetLanguage(1);
    ASSERT_TRUE(toolbar.Init(&frame));
    ASSERT_GE(toolbar.Buttons().size(), 3u);
    EXPECT_EQ(CString(L"系统设置"), CQKToolBar::CaptionOf(toolbar.Buttons()[1]));
    EXPECT_EQ(CString(L"熱鍵"), CQKToolBar::CaptionOf(toolbar.Buttons()[2])) << "the others keep their own";
}

// Regression: a button whose picture was missing shifted the pictures of every later button.
TEST_F(ToolbarTest, AMissingPictureLeavesItsOwnSlotEmpty)
{
    WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonimage_black2", L"missing.png",
                              CConfig::GetInstance()->GetServerIniPath());
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
    ASSERT_GE(toolbar.Buttons().size(), 3u);
    EXPECT_EQ(nullptr, toolbar.Buttons()[1].image);
    EXPECT_NE(nullptr, toolbar.Buttons()[0].image);
    EXPECT_NE(nullptr, toolbar.Buttons()[2].image);
    EXPECT_EQ(toolbar.Buttons()[1].rect.right, toolbar.Buttons()[2].rect.left) << "the slot keeps its place";
}

// While the mouse button is held on a toolbar button, the button shows the theme's pressed face:
// the picture's rim on its left and right edges and along its top two pixels below the button's top,
// and the picture's face inside, over the whole of a button wider than the picture.
TEST_F(ToolbarTest, APressedButtonShowsTheThemesPressedPictureCutToItsWidth)
{
    struct ThemeCase
    {
        int theme;
        QColor rim;
        QColor face; // the picture's face about halfway down
    };
    const ThemeCase cases[] = {
        {CColorManager::kDarkTheme, QColor(80, 80, 80), QColor(59, 59, 63)},
        {CColorManager::kLightTheme, QColor(185, 196, 203), QColor(216, 228, 237)},
    };
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.MoveWindow(0, 0, 1280, CQKToolBar::kHeight);
    const CQKToolBar::Button& button = toolbar.Buttons()[0];
    const CRect rect = button.rect;
    ASSERT_GT(rect.Width(), 8);
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 &&
               std::abs(a.blue() - b.blue()) <= 6;
    };
    for (const ThemeCase& c : cases) {
        SCOPED_TRACE(c.theme);
        CColorManager::GetInstance()->SetTheme(c.theme);
        QWidget* widget = toolbar.GetWidget();
        const QPointF at(rect.CenterPoint().x, rect.CenterPoint().y);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        toolbar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const QImage picture = pxr9::gui::GrabWindow(toolbar);
        ASSERT_FALSE(picture.isNull());
        const qreal ratio = picture.devicePixelRatio();
        const auto pixel = [&](int x, int y) {
            return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        const int middle = rect.top + 2 + (rect.Height() - 2) / 2;
        EXPECT_EQ(pixel(rect.left, middle), c.rim) << "left rim";
        EXPECT_EQ(pixel(rect.right - 1, middle), c.rim) << "right rim";
        EXPECT_EQ(pixel(rect.right - 20, rect.top + 2), c.rim) << "top rim";
        for (const int x : {rect.left + 2, rect.right - 3})
            EXPECT_TRUE(near(pixel(x, middle), c.face)) << x << ": " << pixel(x, middle).name().toStdString();
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
        pxr9::gui::MessagePump::ProcessPending();
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

TEST_F(ToolbarTest, ANarrowFrameSendsTheRestBehindTheOverflowButton)
{
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.RebuildButtons();
    toolbar.MoveWindow(0, 0, 500, CQKToolBar::kHeight);
    ASSERT_TRUE(toolbar.IsOverflowActive());
    EXPECT_TRUE(toolbar.Buttons().back().hidden);
    EXPECT_FALSE(toolbar.Buttons().front().hidden);
    Click(toolbar.OverflowRect().CenterPoint());
    EXPECT_EQ((std::vector<UINT>{CQKToolBar::kOverflowCommand}), frame.commands);
    toolbar.MoveWindow(0, 0, 1600, CQKToolBar::kHeight);
    EXPECT_FALSE(toolbar.IsOverflowActive());
}

// The overflow menu lists the hidden buttons in ascending command-id order, not in toolbar order,
// each with the button's picture of the current theme beside it whether checked or not; a button
// whose picture is missing shows none. The chosen item's command reaches the frame.
TEST_F(ToolbarTest, TheOverflowMenuListsTheHiddenButtonsByCommandIdWithTheirPictures)
{
    constexpr UINT kLookupButton = 32967; // the ninth button: its dark picture is missing
    WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonimage_black9", L"missing.png",
                              CConfig::GetInstance()->GetServerIniPath());
    ASSERT_TRUE(toolbar.Init(&frame));
    toolbar.RebuildButtons();
    toolbar.MoveWindow(0, 0, 500, CQKToolBar::kHeight);
    ASSERT_TRUE(toolbar.IsOverflowActive());
    std::vector<UINT> inToolbarOrder;
    for (const CQKToolBar::Button& button : toolbar.Buttons())
        if (button.hidden && button.commandId != CQKToolBar::kLearnMoreSlotCommand)
            inToolbarOrder.push_back(button.commandId);
    std::vector<UINT> byCommandId = inToolbarOrder;
    std::sort(byCommandId.begin(), byCommandId.end());
    ASSERT_NE(inToolbarOrder, byCommandId) << "the shipped buttons tell the two orders apart";
    ASSERT_NE(byCommandId.end(), std::find(byCommandId.begin(), byCommandId.end(), kLookupButton));

    // What the menu holds, item by item, as the presenter is asked to show it.
    struct Item
    {
        UINT id = 0;
        HBITMAP unchecked = nullptr;
        HBITMAP checked = nullptr;
        QImage shown; // the picture beside the item in the pop-up
    };
    for (const int theme : {0, 1}) {
        SCOPED_TRACE(theme == 1 ? "light theme" : "dark theme");
        toolbar.ApplySkin(theme);
        std::vector<Item> items;
        pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) -> UINT {
            const CMenu& menu = *request.menu;
            pxr9::gui::detail::PopupMenuView view(menu, frame);
            const QList<QAction*> actions = view.actions();
            for (int i = 0; i < menu.GetMenuItemCount() && i < actions.size(); ++i) {
                const UINT id = menu.GetMenuItemID(i);
                const QIcon icon = actions[i]->icon();
                items.push_back({id, menu.GetMenuItemBitmap(id, MF_BYCOMMAND, FALSE),
                                 menu.GetMenuItemBitmap(id, MF_BYCOMMAND, TRUE),
                                 icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage()});
            }
            return kLookupButton;
        });
        frame.commands.clear();
        toolbar.ShowOverflowMenu(&frame);
        pxr9::gui::MessagePump::ProcessPending();
        std::vector<UINT> listed;
        for (const Item& item : items)
            listed.push_back(item.id);
        EXPECT_EQ(byCommandId, listed);
        for (const Item& item : items) {
            const CQKToolBar::Button* button = Find(item.id);
            ASSERT_NE(nullptr, button) << item.id;
            if (theme == 0 && item.id == kLookupButton) {
                EXPECT_EQ(nullptr, button->image);
                EXPECT_EQ(nullptr, item.unchecked);
                EXPECT_EQ(nullptr, item.checked);
                EXPECT_TRUE(item.shown.isNull());
                continue;
            }
            ASSERT_NE(nullptr, button->image) << item.id;
            EXPECT_EQ(static_cast<HBITMAP>(*button->image), item.unchecked) << item.id;
            EXPECT_EQ(static_cast<HBITMAP>(*button->image), item.checked) << item.id;
            // The trader sees the picture of the theme's own file.
            const CString file = theme == 1 ? button->lightImagePath : button->darkImagePath;
            const QImage expected =
                QImage(QString::fromWCharArray(file.GetString())).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_FALSE(expected.isNull()) << item.id;
            EXPECT_TRUE(expected == item.shown.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << "the picture beside " << item.id;
        }
        EXPECT_EQ((std::vector<UINT>{kLookupButton}), frame.commands) << "the chosen item's command";
    }
}

class LearnMoreTest : public ToolbarTest
{
protected:
    void Build()
    {
        ASSERT_TRUE(toolbar.Init(&frame));
        toolbar.RebuildButtons();
        toolbar.MoveWindow(0, 0, 1600, CQKToolBar::kHeight);
    }

    // The brand's tip texts, the traditional one when asked for.
    static void WriteTipTexts(bool traditional)
    {
        const CString settings = GetAppDir() + L"config/qkclt.ini";
        WritePrivateProfileString(L"wx", L"tooltip-text", L"扫码领取交易回赠", settings);
        if (traditional)
            WritePrivateProfileString(L"wx", L"tooltip-text1", L"掃碼領取交易回贈", settings);
        WritePrivateProfileString(L"wx", L"tooltip-text2", L"Scan to claim your rebate", settings);
    }

    [[nodiscard]] CRect LearnMoreRect() const
    {
        CRect rect;
        toolbar.LearnMoreButton().GetWindowRect(&rect);
        toolbar.ScreenToClient(&rect);
        return rect;
    }
};

TEST_F(LearnMoreTest, TheButtonLiesDisabledOverItsSlotAndAClickThereSendsNothing)
{
    Build();
    const CQKToolBar::Button* slot = Find(CQKToolBar::kLearnMoreSlotCommand);
    ASSERT_NE(nullptr, slot) << "the brand's toolbar has the learn-more slot";
    ASSERT_FALSE(slot->hidden);
    const CSkinButton& button = toolbar.LearnMoreButton();
    EXPECT_EQ(CQKToolBar::kLearnMoreButtonId, static_cast<UINT>(button.GetDlgCtrlID()));
    EXPECT_TRUE(button.IsWindowVisible());
    EXPECT_FALSE(button.IsWindowEnabled());
    CRect expected = slot->rect;
    expected.OffsetRect(0, 2);
    EXPECT_EQ(expected, LearnMoreRect());
    CString caption;
    button.GetWindowText(caption);
    EXPECT_EQ(CString(L"    知道更多"), caption);

    Click(slot->rect.CenterPoint());
    Click(CPoint(slot->rect.left + 4, slot->rect.top));
    EXPECT_TRUE(frame.commands.empty()) << "the slot carries no command";
}

TEST_F(LearnMoreTest, TheCaptionReadsInTheInterfacesLanguageAndFollowsItsChange)
{
    const auto caption = [this] {
        CString text;
        toolbar.LearnMoreButton().GetWindowText(text);
        return text;
    };
    const std::pair<int, const wchar_t*> kCases[] = {
        {0, L"    知道更多"}, {2, L"    Learn more"}, {0, L"    知道更多"}};
    CLangPublic::GetInstance()->SetLanguage(2);
    Build();
    EXPECT_EQ(CString(L"    Learn more"), caption()) << "made in English";
    for (const auto& [language, expected] : kCases) {
        CLangPublic::GetInstance()->SetLanguage(language);
        toolbar.RefreshCaptions();
        EXPECT_EQ(CString(expected), caption()) << "language " << language;
    }
}

TEST_F(LearnMoreTest, TheTipShowsTheScanCodePictureBesideTheBrandsTextOfTheLanguage)
{
    struct Case
    {
        const char* name;
        bool brandTexts;      // [wx] of the root client settings written
        bool traditionalText; // with a traditional text of its own
        int language;
        const wchar_t* shown;
        const wchar_t* notShown;
    };
    const Case cases[] = {
        {"brand text in Chinese", true, true, 0, L"扫码领取交易回赠", L"掃碼"},
        {"brand text in English", true, true, 2, L"Scan to claim your rebate", L"扫码领取交易回赠"},
        {"brand text in traditional Chinese", true, true, 1, L"掃碼領取交易回贈", L"扫码"},
        {"no traditional text: the simplified one", true, false, 1, L"扫码领取交易回赠", L"Scan to claim"},
        {"the built-in text without the brand's", false, false, 0, L"更多精彩，扫码自动绑定微信即享", L"扫码领取"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePrivateProfileString(L"wx", nullptr, nullptr, GetAppDir() + L"config/qkclt.ini");
        if (c.brandTexts)
            WriteTipTexts(c.traditionalText);
        CLangPublic::GetInstance()->SetLanguage(c.language);
        Build();
        const CString html = toolbar.LearnMoreTipHtml();
        EXPECT_NE(-1, html.Find(c.shown));
        EXPECT_EQ(-1, html.Find(c.notShown));
        EXPECT_NE(-1, html.Find(L"<bmp file=demo.bmp>"));
        // What the display shows: the picture of the program's img/ folder, which is there.
        const QString tip = toolbar.LearnMoreButton().GetWidget()->toolTip();
        EXPECT_TRUE(tip.contains(QString::fromStdWString((GetAppDir() + L"img/demo.bmp").Str()))) << tip.toStdString();
        EXPECT_TRUE(pxr9::core::FileExists(GetAppDir() + L"img/demo.bmp"));
        toolbar.DestroyWindow();
    }
}

// The tip as the program ships: the traditional interface reads it in traditional characters, the
// English one without Chinese.
TEST_F(LearnMoreTest, TheShippedTipReadsInTheInterfacesScript)
{
    for (const int language : {1, 2}) {
        SCOPED_TRACE("language " + std::to_string(language));
        CLangPublic::GetInstance()->SetLanguage(language);
        Build();
        const CString html = toolbar.LearnMoreTipHtml();
        ASSERT_FALSE(html.IsEmpty());
        EXPECT_EQ(std::wstring(), pxr9::testing::SimplifiedOnlyCharacters(html)) << html.ToUtf8();
        EXPECT_EQ(language == 1, !pxr9::testing::HanCharacters(html).empty()) << html.ToUtf8();
        toolbar.DestroyWindow();
    }
}

TEST_F(LearnMoreTest, ThePictureIsTheBrandsOwnOutsideTheDemoEnvironment)
{
    struct Case
    {
        const char* name;
        bool demo;
        bool brandPicture; // the login's binding picture wx2.bmp lies in the program folder
        const wchar_t* file;
        const wchar_t* shown; // the file the tip shows, under the program folder
    };
    const Case cases[] = {
        {"real, with the brand's picture", false, true, L"<bmp file=wx2.bmp>", L"wx2.bmp"},
        {"demo, with the brand's picture", true, true, L"<bmp file=demo.bmp>", L"img/demo.bmp"},
        {"real, without it", false, false, L"<bmp file=demo.bmp>", L"img/demo.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::CurrentLogin().m_byEnvironment = c.demo ? 1 : 0;
        // Where the login's picture thread leaves it.
        const std::filesystem::path brand = (GetAppDir() + L"wx2.bmp").ToUtf8();
        if (c.brandPicture)
            std::filesystem::copy_file((GetAppDir() + L"img/demo.bmp").ToUtf8(), brand,
                                       std::filesystem::copy_options::overwrite_existing);
        else
            std::filesystem::remove(brand);
        Build();
        EXPECT_NE(-1, toolbar.LearnMoreTipHtml().Find(c.file));
        const CString shown = GetAppDir() + c.shown;
        EXPECT_NE(-1, SuperTooltipDisplayHtml(toolbar.LearnMoreTipHtml()).Find(L"src=\"" + shown + L"\""));
        EXPECT_TRUE(std::filesystem::exists(shown.ToUtf8()));
        toolbar.DestroyWindow();
    }
    std::filesystem::remove((GetAppDir() + L"wx2.bmp").ToUtf8());
}

TEST_F(LearnMoreTest, WithoutItsSlotTheButtonStaysHiddenAndHasNoTip)
{
    WritePrivateProfileString(L"COMMONTOOLBAR", L"buttonid8", L"0", CConfig::GetInstance()->GetServerIniPath());
    Build();
    EXPECT_EQ(nullptr, Find(CQKToolBar::kLearnMoreSlotCommand));
    EXPECT_FALSE(toolbar.LearnMoreButton().IsWindowVisible());
    EXPECT_TRUE(toolbar.LearnMoreTipHtml().IsEmpty());
}

TEST_F(LearnMoreTest, AnOverflowingSlotHidesTheButtonUntilItFitsAgain)
{
    Build();
    toolbar.MoveWindow(0, 0, 500, CQKToolBar::kHeight);
    ASSERT_TRUE(Find(CQKToolBar::kLearnMoreSlotCommand)->hidden);
    EXPECT_FALSE(toolbar.LearnMoreButton().IsWindowVisible());
    toolbar.MoveWindow(0, 0, 1600, CQKToolBar::kHeight);
    EXPECT_TRUE(toolbar.LearnMoreButton().IsWindowVisible()) << "it comes back with its slot";
}

} // namespace
} // namespace pxr9::app
