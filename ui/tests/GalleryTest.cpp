// Paints every control of the toolkit in both themes and writes the pictures to gallery/ beside
// the test program (the build folder), for a person to look at. It checks only that each picture
// was written and is not blank.

#include "foundation/ColorManager.h"
#include "platform/core/Paths.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/Screenshot.h"
#include "ui/BaseSkinDialog.h"
#include "ui/ButtonEx.h"
#include "ui/GifImage.h"
#include "ui/GifPlayer.h"
#include "ui/MySkinRadioButton.h"
#include "ui/PageWnd.h"
#include "ui/PngButton2.h"
#include "ui/PngButtonEx.h"
#include "ui/PngCheckBox.h"
#include "ui/PngImage.h"
#include "ui/PopMenuWnd.h"
#include "ui/PublicDraw.h"
#include "ui/RadioEx.h"
#include "ui/SkinButtonEx.h"
#include "ui/SkinImage.h"
#include "ui/TabCtlBarEx.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeSkin.h"
#include "ui/VirtualBorderWnd.h"
#include "ui/VirtualButton.h"
#include "ui/VirtualScreen.h"
#include "ui/VirtualSplitterWnd.h"
#include "ui/tests/WindowTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

struct Palette
{
    const wchar_t* folder;
    COLORREF window;
    COLORREF text;
    COLORREF control;
    COLORREF accent;
};

constexpr Palette kDark{L"black", RGB(26, 26, 26), RGB(214, 214, 214), RGB(42, 42, 43), RGB(255, 80, 80)};
// Entries of the configuration's colour table: light grey and black.
constexpr int kLightConfigColour = 4;
constexpr int kDarkConfigColour = 16;

constexpr Palette kLight{L"white", RGB(241, 246, 249), RGB(51, 51, 51), RGB(255, 255, 255), RGB(65, 133, 236)};

// A frame that paints its background in the theme's window colour and draws a few shared
// resources: the icon strip and texts in the public fonts.
class GalleryFrame : public TopLevelFrame
{
public:
    explicit GalleryFrame(const Palette& palette) : m_palette(palette) {}

    CGifPlayer* gif = nullptr;
    CBitmap* menuIcons[2] = {nullptr, nullptr};

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, m_palette.window);
        CDC strip;
        strip.CreateCompatibleDC(&dc);
        CBitmap* previous = strip.SelectObject(CPublicDraw::GetInstance()->GetIconStrip());
        dc.TransparentBlt(560, 470, 128, 16, &strip, 0, 0, 128, 16, RGB(255, 0, 255));
        strip.SelectObject(previous);
        for (int i = 0; i < 2; ++i) {
            DrawPngImage(&dc, menuIcons[i], 10 + i * 30, 400);
        }
        if (gif != nullptr) {
            gif->DrawTarget(GetSafeHwnd(), &dc);
        }
        for (int kind = 0; kind < 6; ++kind) {
            PublicTextItem item;
            item.text = L"Public text 公共文字";
            item.rect = CRect(560, 500 + kind * 20, 860, 520 + kind * 20);
            item.fontKind = kind;
            DrawPublicText(item, m_palette.text, &dc);
        }
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    Palette m_palette;
};

// The backdrop of the windowless host: added last, so it paints first, under everything.
class Backdrop : public CVirtualWnd
{
public:
    void OnCreate(CVirtualScreen*, int width, int height) override { size = CSize(width, height); }
    void OnPaint(int layerId, CDC* pDC) override
    {
        if (layerId == 0) {
            pDC->FillSolidRect(0, 0, size.cx, size.cy, colour);
        }
    }
    COLORREF colour = RGB(0, 0, 0);
    CSize size;
};

class Gallery
{
public:
    explicit Gallery(const Palette& palette) : m_palette(palette), m_frame(palette) {}

    QImage Build()
    {
        const CString images = GetAppDir() + L"img/" + m_palette.folder + L"/";
        EXPECT_TRUE(m_frame.Create(CRect(0, 0, 900, 640)));
        BuildWindowless();
        BuildStripAndTabs();
        BuildButtons(images);
        BuildPictures(images);
        m_frame.Invalidate();
        m_frame.UpdateWindow();
        Pump();
        // The splitter is shown while dragged (no pumping after the press: the drag lasts).
        m_host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(262, 100));
        m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(262, 100));
        m_host.UpdateWindow();
        QImage picture = pxr9::gui::GrabWindow(m_frame);
        PasteDialogAndMenu(picture);
        return picture;
    }

private:
    void BuildWindowless()
    {
        LoadImageFromFile(GetAppDir() + L"img/" + m_palette.folder + L"/tool_button.png", m_toolButtonImage);
        m_host.CreateHost(CRect(10, 10, 540, 150), &m_frame, 1);
        for (int layer = 0; layer < 3; ++layer) {
            m_host.CreateLayer(layer);
        }
        m_host.AddChild(&m_border, nullptr, TRUE, CRect(0, 60, 530, 62));
        const wchar_t* captions[] = {L"1分", L"5分", L"日线", L"周线"};
        for (int i = 0; i < 4; ++i) {
            auto button = std::make_unique<CVirtualButton>();
            button->m_strText = captions[i];
            button->m_pImage = m_toolButtonImage.get();
            button->m_nTextColorIndex = m_palette.folder == kDark.folder ? kLightConfigColour : kDarkConfigColour;
            m_host.AddChild(button.get(), nullptr, TRUE, CRect(10 + i * 125, 10, 130 + i * 125, 41));
            button->m_bSelected = i == 2;
            m_buttons.push_back(std::move(button));
        }
        m_splitter.m_crDrag = m_palette.accent;
        m_host.AddChild(&m_splitter, nullptr, TRUE, CRect(260, 70, 266, 140));
        m_background.colour = m_palette.control;
        m_host.AddChild(&m_background, nullptr, TRUE, CRect(0, 0, 530, 140));

    }

    void BuildStripAndTabs()
    {
        m_strip.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 160, 540, 184), &m_frame);
        for (const wchar_t* caption : {L"自选", L"贵金属", L"外汇", L"指数", L"原油"}) {
            m_strip.AddPage(-1, caption, 0x010000 + m_strip.GetPageCount());
        }
        m_strip.SetCurPage(1);

        for (int style : {CTabCtlBarEx::kStyleUnderline, CTabCtlBarEx::kStyleRounded}) {
            auto bar = std::make_unique<CTabCtlBarEx>();
            bar->m_nStyle = style;
            bar->m_crBackground = m_palette.window;
            bar->m_crText = m_palette.text;
            bar->m_crSelectedText = style == CTabCtlBarEx::kStyleRounded ? RGB(51, 51, 51) : m_palette.accent;
            bar->m_crSelectedFill = m_palette.control;
            bar->m_crUnderline = m_palette.accent;
            bar->m_crLine = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kSeparator);
            const int top = style == CTabCtlBarEx::kStyleUnderline ? 194 : 228;
            bar->Create(nullptr, L"", CPngButtonEx::kStyle, CRect(10, top, 540, top + 28), &m_frame, 20 + style);
            bar->AddTab(L"持仓");
            bar->AddTab(L"挂单");
            bar->AddTab(L"成交");
            bar->SetCurSel(0);
            m_tabs.push_back(std::move(bar));
        }
    }

    void BuildButtons(const CString& images)
    {
        m_skinBitmap.LoadBitmap(497);
        m_skinButton.Create(L"登录", CRect(10, 270, 110, 300), &m_frame);
        m_plainSkinButton.Create(L"取消", CRect(120, 270, 220, 300), &m_frame);
        m_skinButton.SetSkinBitmap(static_cast<HBITMAP>(static_cast<void*>(m_skinBitmap.GetSafeHandle())));
        m_buttonEx.Create(L"交易登录", CRect(230, 270, 360, 300), &m_frame, 30);

        m_pngButton.Create(L"确定", CRect(10, 310, 90, 336), &m_frame, 31, WM_USER + 1);
        m_pngButton.SetImage(images + L"button_states.png", 3, CImageObj::kStacked);
        m_pngButton.m_crBk = m_palette.window;
        m_pngButton.m_crText = m_palette.text;
        m_arrowButton.Create(L"周期", CRect(100, 310, 190, 336), &m_frame, 32, WM_USER + 1);
        m_arrowButton.SetImage(images + L"button_states.png", 3, CImageObj::kStacked);
        m_arrowButton.m_bArrow = TRUE;
        m_arrowButton.m_bBorder = TRUE;
        m_arrowButton.m_crBk = m_palette.control;
        m_arrowButton.m_crText = m_palette.text;
        m_swatch.Create(L"", CRect(200, 310, 260, 336), &m_frame, 33, WM_USER + 1);
        m_swatch.m_bColorSwatch = TRUE;
        m_swatch.m_bArrow = TRUE;
        m_swatch.m_crBk = m_palette.control;
        m_swatch.m_crSwatch = m_palette.accent;
        for (int i = 0; i < 2; ++i) {
            auto choice = std::make_unique<CPngCheckBox>();
            choice->Create(i == 0 ? L"K线模式" : L"分时模式", CRect(300 + i * 110, 380, 400 + i * 110, 442), &m_frame,
                           34 + i, WM_USER + 1);
            choice->SetImage(images + L"choice_states.png", 4, CImageObj::kStacked);
            choice->m_crBk = m_palette.window;
            choice->m_crText = m_palette.text;
            choice->m_nTextTop = 37;
            choice->m_bChecked = i == 0;
            m_choices.push_back(std::move(choice));
        }

        m_png2.Create(L"最小化", CRect(10, 346, 90, 372), &m_frame, 35);
        m_png2.SetImage(images + L"button_states.png", 3, CPngButton2::kStacked);
        m_png2.m_crText = m_palette.text;
        for (int i = 0; i < 2; ++i) {
            auto radio = std::make_unique<CRadioEx>();
            radio->Create(i == 0 ? L"市价" : L"挂单", CRect(100 + i * 100, 346, 190 + i * 100, 372), &m_frame, 36 + i);
            radio->m_crBk = m_palette.control;
            radio->m_crText = m_palette.text;
            radio->m_bChecked = i == 0;
            m_radios.push_back(std::move(radio));
        }
        m_skinRadio.Create(L"真实账户", CRect(310, 346, 430, 372), &m_frame, 38, WM_USER + 2);
        m_skinRadio.m_crBk = m_palette.control;
        m_skinRadio.m_crText = m_palette.text;
        m_skinRadio.SetCheck(TRUE);
    }

    void BuildPictures(const CString& images)
    {
        LoadImageFromFile(images + L"main_icon.png", m_menuIcons[0]);
        LoadImageFromFile(images + L"exit_icon.png", m_menuIcons[1]);
        m_frame.menuIcons[0] = m_menuIcons[0].get();
        m_frame.menuIcons[1] = m_menuIcons[1].get();
        m_spinner.LoadImage(images + L"linking.gif");
        m_spinner.Create(m_frame.GetSafeHwnd(), 80, 396, 0, 0);
        m_gif.Load(images + L"load.gif");
        m_gif.m_bStretch = true;
        m_gif.m_targets.push_back({m_frame.GetSafeHwnd(), CRect(120, 390, 184, 454)});
        m_gif.Play();
        m_frame.gif = &m_gif;
    }

    void PasteDialogAndMenu(QImage& picture)
    {
        class Dialog : public IBaseSkinDialog
        {
        public:
            Dialog() : IBaseSkinDialog(901)
            {
                DialogTemplate layout;
                layout.size = CSize(300, 170);
                layout.caption = L"下单 XAUUSD";
                layout.style = WS_POPUP;
                SetDialogTemplate(layout);
            }
        } dialog;
        LoadTradeSkinResources();
        dialog.Create(901, &m_frame);
        dialog.ShowWindow(SW_SHOW);
        dialog.UpdateWindow();
        const QImage dialogPicture = pxr9::gui::GrabWindow(dialog);

        CPopMenuWnd menu;
        menu.Create(&m_frame, 90);
        menu.m_pOwnerWnd = &m_frame;
        menu.m_crBk = RGB(255, 255, 255);
        menu.m_crHot = RGB(237, 237, 237);
        menu.m_crText = RGB(85, 85, 85);
        menu.m_crFrame = RGB(140, 204, 199);
        for (const wchar_t* caption : {L"简体", L"繁體", L"English"}) {
            menu.AddItem(caption, FALSE, nullptr);
        }
        menu.ShowAt(TRUE, 0, 0);
        menu.UpdateWindow();
        const QImage menuPicture = pxr9::gui::GrabWindow(menu);
        menu.ShowAt(FALSE, 0, 0);
        ReleaseTradeSkinResources();

        QPainter painter(&picture);
        painter.drawImage(QPoint(570, 10), dialogPicture);
        painter.drawImage(QPoint(570, 200), menuPicture);
    }

    Palette m_palette;
    GalleryFrame m_frame;
    CVirtualScreen m_host;
    CVirtualBorderWnd m_border;
    Backdrop m_background;
    CVirtualSplitterWnd m_splitter;
    std::unique_ptr<CBitmap> m_toolButtonImage;
    std::vector<std::unique_ptr<CVirtualButton>> m_buttons;
    CPageWnd m_strip;
    std::vector<std::unique_ptr<CTabCtlBarEx>> m_tabs;
    CBitmap m_skinBitmap;
    CSkinButtonEx m_skinButton;
    CSkinButtonEx m_plainSkinButton;
    CButtonEx m_buttonEx;
    CPngButtonEx m_pngButton;
    CPngButtonEx m_arrowButton;
    CPngButtonEx m_swatch;
    std::vector<std::unique_ptr<CPngCheckBox>> m_choices;
    CPngButton2 m_png2;
    std::vector<std::unique_ptr<CRadioEx>> m_radios;
    CMySkinRadioButton m_skinRadio;
    std::unique_ptr<CBitmap> m_menuIcons[2];
    CGifImage m_spinner;
    CGifPlayer m_gif;
};

TEST(Gallery, WritesEveryControlInBothThemes)
{
    std::filesystem::create_directories("gallery");
    for (const auto& [theme, palette] : {std::pair{CColorManager::kDarkTheme, kDark},
                                         std::pair{CColorManager::kLightTheme, kLight}}) {
        CColorManager::GetInstance()->SetTheme(theme);
        Gallery gallery(palette);
        const QImage picture = gallery.Build();
        ASSERT_FALSE(picture.isNull());
        const std::string path = std::string("gallery/ui-") + (theme == CColorManager::kDarkTheme ? "dark" : "light") +
                                 ".png";
        EXPECT_TRUE(picture.save(QString::fromStdString(path)));
        EXPECT_NE(picture.pixel(20, 20), picture.pixel(899, 639)) << "a blank picture";
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

} // namespace
