/*
 * Builds a window full of the toolkit's controls in one palette and returns it as a single
 * picture. Paint creates the frame, fills it section by section, paints and grabs it, then draws
 * separately grabbed dialogs, menus, a tip and a drag picture onto the result. The sections must
 * be built before the pasting starts, since the drag picture is copied from the list grid.
 * Controls and the pictures they point to are members of one object, so they live until the
 * picture is done.
 */
#include "ui/tests/GalleryScene.h"

#include "foundation/ColorManager.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/ServerClock.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/gui/DC.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/PaintDC.h"
#include "platform/gui/PopupMenuView.h"
#include "platform/gui/Screenshot.h"
#include "outside/plinthkit/SkinButton.h"
#include "outside/plinthkit/SkinCheckBox.h"
#include "outside/plinthkit/SkinEdit.h"
#include "ui/BaseSkinDialog.h"
#include "ui/skinned/ButtonEx.h"
#include "ui/CustomListCtrl.h"
#include "ui/DragCellMoveWnd.h"
#include "ui/GifImage.h"
#include "ui/GifPlayer.h"
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridPublic.h"
#include "ui/skinned/MemDCLy.h"
#include "ui/MySkinCheckBox.h"
#include "ui/MySkinRadioButton.h"
#include "ui/NumSpinCtrl.h"
#include "ui/PageWnd.h"
#include "ui/PngButton2.h"
#include "ui/PngButtonEx.h"
#include "ui/PngCheckBox.h"
#include "ui/PngImage.h"
#include "ui/PngMenu.h"
#include "ui/PopMenuWnd.h"
#include "ui/PublicDraw.h"
#include "ui/RadioEx.h"
#include "ui/SelectDayDlg.h"
#include "ui/skinned/SkinButtonEx.h"
#include "ui/SkinImage.h"
#include "ui/TabCtlBarEx.h"
#include "ui/ThemeSlots.h"
#include "ui/TradeCombobox.h"
#include "ui/TradeGridSkin.h"
#include "ui/TradeSkin.h"
#include "ui/VirtualBorderWnd.h"
#include "ui/VirtualButton.h"
#include "ui/VirtualScreen.h"
#include "ui/VirtualSplitterWnd.h"
#include "ui/XSuperTooltip.h"
#include "ui/tests/GalleryLayout.h"
#include "ui/tests/GalleryWindows.h"
#include "testsupport/WindowTestSupport.h"

#include <QLabel>
#include <QPainter>

#include <vector>

namespace pxr9::ui::testing {

namespace {

// The first field is also the name of the folder under img/ from which the pictures are loaded, so
// it has to match that folder.
constexpr GalleryPalette kDark{L"black",           RGB(16, 17, 20),    RGB(26, 28, 32), RGB(52, 56, 64),
                               RGB(214, 217, 222), RGB(128, 135, 146), RGB(40, 43, 49), RGB(255, 80, 80)};
constexpr GalleryPalette kLight{L"white",        RGB(228, 233, 238), RGB(248, 250, 252), RGB(206, 213, 221),
                                RGB(51, 51, 51), RGB(118, 126, 138), RGB(255, 255, 255), RGB(65, 133, 236)};

// Members are destroyed in reverse order of declaration, so the controls go before the frame that
// parents them, and the buttons before the images they point to. Keep that order when adding a
// member.
class Gallery
{
public:
    explicit Gallery(const GalleryPalette& palette)
        : m_palette(palette), m_images(GetAppDir() + L"img/" + palette.folder + L"/"), m_frame(palette)
    {
    }

    QImage Paint()
    {
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns a picture.
        EXPECT_TRUE(m_frame.Create(CRect(0, 0, kCanvas.cx, kCanvas.cy)));
        BuildWindowless();
        BuildStripAndTabs();
        BuildButtons();
        BuildInputsAndPictures();
        BuildGridsAndList();
        // The whole frame is painted and its waiting messages are handled now, since nothing may
        // be pumped once the splitter is pressed.
        m_frame.Invalidate();
        m_frame.UpdateWindow();
        Pump();
        // The splitter shows while it is dragged (no pumping after the press: the drag lasts).
        m_host.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(300, 100));
        // The point (300, 100) is in the host's coordinates and lies inside the splitter's
        // rectangle, x 296 to 302 and y 66 to 136.
        m_host.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(300, 100));
        // Paints at once without going through the message loop, so the drag look is there for the
        // grab below.
        m_host.UpdateWindow();
        QImage picture = pxr9::gui::GrabWindow(m_frame);
        QPainter painter(&picture);
        // These windows are not in the grab of the frame, so each is grabbed by itself and painted
        // at its section's origin.
        PasteDialogs(painter);
        PasteMenus(painter);
        PasteTipAndDrag(painter);
        return picture;
    }

private:
    void BuildWindowless()
    {
        // Loaded before the buttons are made: they share this one picture through a raw pointer
        // and take their size from it.
        LoadImageFromFile(m_images + L"tool_button.png", m_toolButtonImage);
        m_host.CreateHost(At(0, 0, 0, 596, 142), &m_frame, 1);
        for (int layer = 0; layer < 3; ++layer) {
            m_host.CreateLayer(layer);
        }
        m_host.AddChild(&m_border, nullptr, TRUE, CRect(0, 56, 596, 58));
        const wchar_t* captions[] = {L"1分", L"5分", L"日线", L"周线"};
        for (int i = 0; i < 4; ++i) {
            auto button = std::make_unique<CVirtualButton>();
            button->m_strText = captions[i];
            button->m_pImage = m_toolButtonImage.get();
            button->m_nTextColorIndex = m_palette.folder == kDark.folder ? 4 : 16;
            // As wide and high as one frame of its picture, so its right border shows too.
            const CSize size = button->GetImageFrameSize();
            // Each button starts one frame width plus 8 pixels after the last: with frames 40 wide
            // the left edges are 10, 58, 106 and 154.
            m_host.AddChild(button.get(), nullptr, TRUE, CRect(CPoint(10 + i * (size.cx + 8), 12), size));
            // The third button is the selected one, so the row shows both looks.
            button->m_bSelected = i == 2;
            m_buttons.push_back(std::move(button));
        }
        m_splitter.m_crDrag = m_palette.accent;
        m_host.AddChild(&m_splitter, nullptr, TRUE, CRect(296, 66, 302, 136));
        m_background.colour = m_palette.control;
        m_host.AddChild(&m_background, nullptr, TRUE, CRect(0, 0, 596, 142));
    }

    void BuildStripAndTabs()
    {
        m_strip.Create(L"", WS_CHILD | WS_VISIBLE, At(1, 0, 0, 596, 26), &m_frame);
        for (const wchar_t* caption : {L"自选", L"贵金属", L"外汇", L"指数", L"原油", L"全部"}) {
            // The count is read before the page is added, so the six pages get the numbers
            // 0x010000 to 0x010005.
            m_strip.AddPage(-1, caption, 0x010000 + m_strip.GetPageCount());
        }
        m_strip.SetCurPage(1);
        // The bare 3 is the variant with a mark bitmap, which gets its extra setup in the branch
        // below.
        for (int style : {CTabCtlBarEx::kStyleUnderline, CTabCtlBarEx::kStyleRounded, 3}) {
            auto bar = std::make_unique<CTabCtlBarEx>();
            bar->m_nStyle = style;
            bar->m_crBackground = m_palette.panel;
            bar->m_crText = m_palette.text;
            bar->m_crSelectedText = style == CTabCtlBarEx::kStyleRounded ? m_palette.accent : m_palette.accent;
            bar->m_crSelectedFill = m_palette.control;
            bar->m_crRoundedFill = m_palette.control;
            bar->m_crUnderline = m_palette.accent;
            bar->m_crLine = m_palette.line;
            if (style == 3) {
                bar->m_markBitmap.LoadBitmap(51005);
                // Points into the bar itself. That stays valid when the bar moves into m_tabs,
                // because only the unique_ptr moves and not the object.
                bar->m_pMarkBitmap = &bar->m_markBitmap;
                bar->m_nTabWidth = 64; // the caption starts right of the mark
            }
            // Rows are 36 apart below the page strip: a style of 1 gives 36, 2 gives 72 and 3
            // gives 108. With its height of 28 the last bar ends at 136, exactly the bottom of
            // this section, so a fourth row would not fit.
            const int top = 36 + (style == 3 ? 2 : style - 1) * 36;
            bar->Create(nullptr, L"", CPngButtonEx::kStyle, At(1, 0, top, 596, 28), &m_frame, 20 + style);
            for (const wchar_t* caption : {L"持仓", L"挂单", L"成交", L"资金"}) {
                bar->AddTab(caption);
            }
            bar->SetCurSel(0);
            m_tabs.push_back(std::move(bar));
        }
    }

    void BuildButtons()
    {
        // Kept in a member because the skin button only borrows the bitmap whose handle it is
        // given.
        m_skinBitmap.LoadBitmap(497);
        m_skinButton.Create(L"登录", At(2, 0, 0, 100, 30), &m_frame);
        m_skinButton.SetSkinBitmap(static_cast<HBITMAP>(static_cast<void*>(m_skinBitmap.GetSafeHandle())));
        // Gets no skin on purpose of contrast: it shows the plain face that CSkinButtonEx draws
        // when it has no bitmap.
        m_plainSkinButton.Create(L"取消", At(2, 110, 0, 100, 30), &m_frame);
        m_buttonEx.Create(L"交易登录", At(2, 220, 0, 130, 30), &m_frame, 30);
        m_plinthButton.Create(L"关闭", At(2, 360, 0, 90, 30), &m_frame, 39, WM_USER + 3);
        m_plinthButton.m_crBk = m_palette.control;
        m_plinthButton.m_crText = m_palette.text;

        m_pngButton.Create(L"确定", At(2, 0, 44, 90, 26), &m_frame, 31, WM_USER + 1);
        m_pngButton.SetImage(m_images + L"button_states.png", 3, CImageObj::kStacked);
        m_pngButton.m_crBk = m_palette.panel;
        m_pngButton.m_crText = m_palette.text;
        m_arrowButton.Create(L"周期", At(2, 100, 44, 90, 26), &m_frame, 32, WM_USER + 1);
        // The same three-state picture as the button before it, now with the arrow and border
        // switched on, so the two can be compared.
        m_arrowButton.SetImage(m_images + L"button_states.png", 3, CImageObj::kStacked);
        m_arrowButton.m_bArrow = TRUE;
        m_arrowButton.m_bBorder = TRUE;
        m_arrowButton.m_crBk = m_palette.control;
        m_arrowButton.m_crText = m_palette.text;
        m_swatch.Create(L"", At(2, 200, 44, 60, 26), &m_frame, 33, WM_USER + 1);
        // Shows a colour instead of a caption, here the palette's accent.
        m_swatch.m_bColorSwatch = TRUE;
        m_swatch.m_bArrow = TRUE;
        m_swatch.m_crBk = m_palette.control;
        m_swatch.m_crSwatch = m_palette.accent;
        m_png2.Create(L"最小化", At(2, 270, 44, 80, 26), &m_frame, 35);
        m_png2.SetImage(m_images + L"button_states.png", 3, CPngButton2::kStacked);
        m_png2.m_crText = m_palette.text;

        for (int i = 0; i < 2; ++i) {
            auto radio = std::make_unique<CRadioEx>();
            radio->Create(i == 0 ? L"市价" : L"挂单", At(2, i * 100, 86, 90, 26), &m_frame, 36 + i);
            radio->m_crBk = m_palette.control;
            radio->m_crText = m_palette.text;
            // Just the first of the pair is checked, so both looks are visible; the next group
            // does the same through SetCheck.
            radio->m_bChecked = i == 0;
            m_radios.push_back(std::move(radio));
        }
        for (int i = 0; i < 2; ++i) {
            auto radio = std::make_unique<CMySkinRadioButton>();
            radio->Create(i == 0 ? L"真实账户" : L"模拟账户", At(2, 210 + i * 130, 86, 120, 26), &m_frame, 40 + i,
                          WM_USER + 2);
            radio->m_crBk = m_palette.panel;
            radio->m_crText = m_palette.text;
            radio->m_crTextChecked = m_palette.text;
            radio->SetCheck(i == 0);
            m_skinRadios.push_back(std::move(radio));
        }
        // Fills m_checkImages, to which the check box below is given only a pointer.
        LoadCheckImages();
        m_skinCheck.Create(L"不再提示", At(2, 470, 86, 110, 26), &m_frame, 2001, WM_USER + 707, FALSE);
        m_skinCheck.m_pImageList = &m_checkImages;
        m_skinCheck.m_bImageLeft = TRUE;
        m_skinCheck.m_bChecked = TRUE;
        m_skinCheck.m_crBk = m_palette.panel;
        m_skinCheck.m_crText = m_palette.text;

        for (int i = 0; i < 2; ++i) {
            auto choice = std::make_unique<CPngCheckBox>();
            choice->Create(i == 0 ? L"K线模式" : L"分时模式", At(2, i * 110, 126, 100, 62), &m_frame, 34 + i,
                           WM_USER + 1);
            choice->SetImage(m_images + L"choice_states.png", 4, CImageObj::kStacked);
            choice->m_crBk = m_palette.panel;
            choice->m_crText = m_palette.text;
            // Places the caption 37 pixels down the 62-pixel-high button.
            choice->m_nTextTop = 37;
            choice->m_bChecked = i == 0;
            m_choices.push_back(std::move(choice));
        }
    }

    // The skinned check box's images: unchecked and checked, 13 x 13 from the grid's strip.
    void LoadCheckImages()
    {
        m_checkImages.Create(13, 13, ILC_COLOR32 | ILC_MASK, 0, 2);
        CBitmap strip;
        strip.LoadBitmap(219);
        CBitmap ordered;
        // Room for two 13 x 13 images side by side, which Add later splits by the list's image
        // width.
        ordered.CreateBitmap(26, 13, 1, 32, nullptr);
        CDC source;
        source.CreateCompatibleDC(nullptr);
        CDC target;
        target.CreateCompatibleDC(nullptr);
        CBitmap* oldSource = source.SelectObject(&strip);
        CBitmap* oldTarget = target.SelectObject(&ordered);
        // The strip has the checked image first, at x 0, and the unchecked one at x 13. The two
        // copies swap them, so that image 0 of the list is unchecked and image 1 checked.
        target.BitBlt(0, 0, 13, 13, &source, 13, 0, SRCCOPY); // unchecked
        target.BitBlt(13, 0, 13, 13, &source, 0, 0, SRCCOPY); // checked
        // Both bitmaps are taken out of their device contexts first, as GDI does not let a bitmap
        // be used freely while it is selected, and Add has to read this one.
        source.SelectObject(oldSource);
        target.SelectObject(oldTarget);
        // Magenta pixels become the transparent part of the images.
        m_checkImages.Add(&ordered, RGB(255, 0, 255));
    }

    void BuildInputsAndPictures()
    {
        m_spinEdit.Create(WS_CHILD | WS_VISIBLE, At(3, 0, 0, 90, 24), &m_frame, 50);
        m_spinEdit.SetColors(m_palette.control, m_palette.text, m_palette.line);
        // Placed at x 90, directly against the right side of the 90-pixel edit that becomes its
        // buddy. That edit must exist before SetBuddy names it.
        m_spin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS, At(3, 90, 0, 18, 24), &m_frame, 51);
        m_spin.SetBuddy(&m_spinEdit);
        // Set before the value, so that 1.25 is given to a control that already knows its limits
        // and its step of 0.01.
        m_spin.SetRangeAndStep(0, 100, 0.01);
        m_spin.SetValue(1.25);
        m_combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, At(3, 130, 0, 120, 24), &m_frame, 52);
        m_combo.SetSkinned(true);
        m_combo.SetColors(m_palette.control, m_palette.text, m_palette.line);
        for (const wchar_t* lots : {L"0.01", L"0.10", L"1.00"}) {
            m_combo.AddString(lots);
        }
        // The index counts from zero, so this picks 1.00.
        m_combo.SetCurSel(2);
        m_edit.Create(WS_CHILD | WS_VISIBLE, At(3, 270, 0, 170, 24), &m_frame, 53);
        m_edit.SetColors(m_palette.control, m_palette.text, m_palette.line);
        m_edit.SetWindowText(L"XAUUSD");

        const CRect spinner = At(3, 0, 44, 64, 64);
        m_spinner.LoadImage(m_images + L"linking.gif");
        // Only the corner of the rectangle is used; its 64 x 64 size is not passed on.
        m_spinner.Create(m_frame.GetSafeHwnd(), spinner.left, spinner.top, 0, 0);
        m_gif.Load(m_images + L"load.gif");
        m_gif.m_bStretch = true;
        // Can be asked only after Load. The target rectangle takes this size, so stretching to it
        // leaves the picture's proportions as they are.
        const CSize gifSize = m_gif.GetImageSize();
        m_gif.m_targets.push_back({m_frame.GetSafeHwnd(), At(3, 80, 44, gifSize.cx, gifSize.cy)});
        m_gif.Play();
        m_frame.gif = &m_gif;
        // An empty rectangle, used just to turn section coordinates into a position in the frame.
        const CRect logo = At(3, 240, 44, 0, 0);
        m_logo.LoadImage(m_images + L"main_icon.png");
        m_logo.Create(m_frame.GetSafeHwnd(), logo.left, logo.top, 0, 0); // in the picture's own size
    }

    void BuildGridsAndList()
    {
        CGridPublic::GetInstance()->LoadResources();
        const CRect listRect = At(5, 0, 0, 290, 180);
        m_listGrid.Create(listRect, &m_frame, 60);
        // Chosen before any row is inserted, so that the cells made from here on have this type.
        m_listGrid.SetDefaultCellType<CGridCell>();
        CGridPublic::GetInstance()->InitGrid({L"代码", L"名称", L"最新价"}, &m_listGrid);
        m_listGrid.SetGridLineColor(CColorManager::GetInstance()->GetColor(theme::kGridLine));
        const wchar_t* rows[][3] = {{L"XAUUSD", L"伦敦金", L"2345.67"},
                                    {L"XAGUSD", L"伦敦银", L"29.815"},
                                    {L"USDX", L"美元指数", L"104.52"},
                                    {L"HK50", L"恒生指数", L"18230"}};
        for (const auto& row : rows) {
            // Inserting the row already sets the text of column 0, which is why the loop below
            // starts at column 1.
            const int index = m_listGrid.InsertRow(row[0]);
            for (int column = 1; column < 3; ++column) {
                m_listGrid.SetItemText(index, column, row[column]);
            }
            for (int column = 0; column < 3; ++column) {
                // The last column, the price, stands out in the accent colour.
                m_listGrid.SetItemFgColour(index, column, column == 2 ? m_palette.accent : m_palette.text);
                m_listGrid.SetItemBkColour(index, column,
                                           CColorManager::GetInstance()->GetColor(theme::kGridRowBackground));
            }
            m_listGrid.SetRowHeight(index, 24);
        }

        // Paired with the ReleaseTradeSkinResources call in PaintGallery.
        LoadTradeSkinResources();
        m_tradeGrid.Create(At(5, 300, 0, 296, 180), &m_frame, 61);
        m_tradeGrid.SetDefaultCellType<CGridCell>();
        // Four rows: row 0 for the titles and three for the orders, whose texts therefore go to
        // row + 1.
        InitTradeGrid(&m_tradeGrid, 4, 4, 0);
        const wchar_t* titles[] = {L"订单", L"品种", L"手数", L"盈亏"};
        const wchar_t* cells[][4] = {{L"10231", L"XAUUSD", L"1.00", L"+236.50"},
                                     {L"10232", L"XAGUSD", L"2.00", L"-41.20"},
                                     {L"10233", L"USDX", L"0.50", L"+8.75"}};
        for (int column = 0; column < 4; ++column) {
            m_tradeGrid.SetItemText(0, column, titles[column]);
            for (int row = 0; row < 3; ++row) {
                m_tradeGrid.SetItemText(row + 1, column, cells[row][column]);
            }
        }
        // Applied before the profit colours, so that the loop below has the last word on column 3.
        ApplyTradeGridColours(&m_tradeGrid, false);
        // Profits and losses in the rise and fall colours of the user's colour convention.
        const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
        for (int row = 1; row <= 3; ++row) {
            const CColorManager& colours = *CColorManager::GetInstance();
            // The first character of the text decides: +236.50 takes the rise colour and -41.20
            // the fall colour. The grid row is one ahead of the array because of the title row.
            m_tradeGrid.SetItemFgColour(
                row, 3, cells[row - 1][3][0] == L'+' ? colours.GetUpColor(redRises) : colours.GetDownColor(redRises));
        }
        m_tradeGrid.StretchColumnsToFit();

        // LVS_SHOWSELALWAYS keeps the selection visible although the list never gets the focus
        // here. The columns take 90 + 130 = 220 of its 240 pixels.
        m_matches.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS,
                         At(6, 356, 0, 240, 120), &m_frame, 62);
        m_matches.InsertColumn(0, L"代码", LVCFMT_LEFT, 90);
        m_matches.InsertColumn(1, L"名称", LVCFMT_LEFT, 130);
        const wchar_t* matches[][2] = {{L"XAUUSD", L"伦敦金"}, {L"XAGUSD", L"伦敦银"}, {L"XAUCNH", L"人民币金"}};
        for (const auto& match : matches) {
            // Using the current count as the index appends the row at the end.
            const int row = m_matches.InsertItem(m_matches.GetItemCount(), match[0]);
            m_matches.SetItemText(row, 1, match[1]);
        }
        // The state and its mask are both needed: the mask names the bit to change, the state
        // gives its new value. This selects the second row.
        m_matches.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    }

    void PasteDialogs(QPainter& painter)
    {
        OrderDialog order;
        order.Create(OrderDialog::kTemplateId, &m_frame);
        order.ShowWindow(SW_SHOW);
        // Makes the dialog paint now, as no message loop runs before it is grabbed.
        order.UpdateWindow();
        const CPoint dialogAt = ContentOrigin(4);
        painter.drawImage(QPoint(dialogAt.x, dialogAt.y), pxr9::gui::GrabWindow(order));

        // Replaces the real time while the date picker is made and painted, so its picture does
        // not depend on the day the gallery is run.
        pxr9::core::ManualClock clock;
        // The server's time is set to the same start as the manual clock, so the two agree about
        // today.
        pxr9::marketdata::SetQuoteServerTime(static_cast<std::uint32_t>(pxr9::core::ManualClock::kDefaultWallStart));
        CSelectDayDlg day;
        // Five days before that start: 5 x 86400 = 432000 seconds, which keeps the chosen day
        // apart from today.
        day.m_day = pxr9::core::ManualClock::kDefaultWallStart - 5 * 86400;
        day.Create(CSelectDayDlg::kTemplateId, &m_frame);
        day.ShowWindow(SW_SHOW);
        day.UpdateWindow();
        const QImage dayPicture = pxr9::gui::GrabWindow(day);
        painter.drawImage(QPoint(dialogAt.x + 306, dialogAt.y), dayPicture);
    }

    void PasteMenus(QPainter& painter)
    {
        CPopMenuWnd chooser;
        chooser.Create(&m_frame, 90);
        chooser.m_pOwnerWnd = &m_frame;
        chooser.m_crBk = m_palette.control;
        chooser.m_crHot = m_palette.line;
        chooser.m_crText = m_palette.text;
        chooser.m_crFrame = m_palette.line;
        for (const wchar_t* caption : {L"简体", L"繁體", L"English"}) {
            chooser.AddItem(caption, FALSE, nullptr);
        }
        // Where it opens does not matter, because its grabbed picture is what gets placed in the
        // section.
        chooser.ShowAt(TRUE, 0, 0);
        chooser.UpdateWindow();
        const QImage chooserPicture = pxr9::gui::GrabWindow(chooser);
        // Closed again once its picture is taken.
        chooser.ShowAt(FALSE, 0, 0);
        const CPoint origin = ContentOrigin(6);
        painter.drawImage(QPoint(origin.x, origin.y), chooserPicture);

        CPngMenu tray;
        tray.CreatePopupMenu();
        tray.AddItem(0, MF_BYPOSITION | MF_STRING, 501, L"主界面");
        tray.AddItem(1, MF_BYPOSITION | MF_STRING, 502, L"设置");
        tray.AddItem(2, MF_BYPOSITION | MF_STRING | MF_GRAYED, 503, L"更新");
        tray.AddItem(3, MF_BYPOSITION | MF_STRING, 504, L"退出");
        // Set after the four items are added, as GetItem can return the first and the last only
        // when they exist.
        tray.m_pFirstItem = tray.GetItem(0);
        tray.m_pLastItem = tray.GetItem(3);
        LoadImageFromFile(m_images + L"main_icon.png", tray.GetItem(0)->pImage);
        LoadImageFromFile(m_images + L"exit_icon.png", tray.GetItem(3)->pImage);
        // Shows the menu's contents without opening it, so no menu loop waits for input. The view
        // refers to the menu and the frame, and both outlive it here.
        pxr9::gui::detail::PopupMenuView view(tray, m_frame);
        // Marks the second item as if the mouse were on it, so the highlight is visible too.
        view.setActiveAction(view.actions().at(1));
        painter.drawImage(QPoint(origin.x + 100, origin.y), view.grab().toImage());
    }

    void PasteTipAndDrag(QPainter& painter)
    {
        CXSuperTooltip tip;
        SuperTooltipInfo info;
        info.toolWindow = &m_pngButton;
        info.header = L"一键平仓";
        info.body = L"平掉全部持仓\n按当前市价成交";
        info.footer = L"F8";
        info.separatorAfterHeader = TRUE;
        info.separatorBeforeFooter = TRUE;
        // The text is built by the tip itself but shown in a plain label, so no mouse has to rest
        // on the button and no delay has to pass.
        const CString html = tip.BuildHtml(info);
        QLabel label;
        label.setTextFormat(Qt::RichText);
        label.setText(QString::fromStdWString(SuperTooltipDisplayHtml(html).Str()));
        // The width is fixed before adjustSize, so the label wraps its text to it and grows only
        // in height.
        label.setFixedWidth(tip.GetStyle().width);
        label.setWordWrap(true);
        label.setStyleSheet(
            QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
                           "stop:0.5 #f2f2f6, stop:1 #d4d4e0); border: 1px solid #767676; "
                           "border-radius: 2px; padding: 4px 6px; }"));
        label.adjustSize();
        const CPoint origin = ContentOrigin(7);
        painter.drawImage(QPoint(origin.x, origin.y), label.grab().toImage());

        CDragCellMoveWnd drag;
        drag.Create(&m_frame);
        // A quote row being dragged: its picture, taken from the grid.
        CRect row;
        // Finds the row through its first cell, then widens the rectangle to 290 pixels, the width
        // of the whole list.
        m_listGrid.GetCellRect(1, 0, &row);
        row.right = row.left + 290;
        // The drag window is made as large as the row, so the copied picture fits it without being
        // cut.
        drag.MoveWindow(0, 0, row.Width(), row.Height());
        CDC* gridDC = m_listGrid.GetDC();
        // Copies from the grid's own surface, which is why the grid has to be painted before this
        // method runs.
        drag.SetImage(gridDC, row);
        m_listGrid.ReleaseDC(gridDC);
        drag.ShowWindow(SW_SHOW);
        drag.UpdateWindow();
        // The grabbed picture is painted with the drag window's opacity here. Dividing by 255.0
        // keeps the fraction that integer division would turn into 0 for an alpha below 255.
        painter.setOpacity(pxr9::ui::DragPictureWnd::kAlpha / 255.0);
        painter.drawImage(QPoint(origin.x + 280, origin.y + 20), pxr9::gui::GrabWindow(drag));
        // Back to full opacity, so that later drawing with the same painter is not faded.
        painter.setOpacity(1.0);
    }

    GalleryPalette m_palette;
    CString m_images;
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
    CSkinButton m_plinthButton;
    CPngButtonEx m_pngButton;
    CPngButtonEx m_arrowButton;
    CPngButtonEx m_swatch;
    CPngButton2 m_png2;
    std::vector<std::unique_ptr<CRadioEx>> m_radios;
    std::vector<std::unique_ptr<CMySkinRadioButton>> m_skinRadios;
    CImageList m_checkImages;
    CMySkinCheckBox m_skinCheck;
    std::vector<std::unique_ptr<CPngCheckBox>> m_choices;
    CSkinEdit m_spinEdit;
    CNumSpinCtrl m_spin;
    CTradeCombobox m_combo;
    CSkinEdit m_edit;
    CGifImage m_spinner;
    CGifPlayer m_gif;
    CSkinImage m_logo;
    CGridCtrl m_listGrid;
    CGridCtrl m_tradeGrid;
    CCustomListCtrl m_matches;
};

} // namespace

// Returns a reference to a constant with static lifetime, so callers may keep it.
const GalleryPalette& DarkGalleryPalette()
{
    return kDark;
}

const GalleryPalette& LightGalleryPalette()
{
    return kLight;
}

// The palette sets the colours handed to the controls here, while the grids also take some from
// CColorManager's current theme. A caller has to choose the two to match, or the picture mixes
// both themes.
QImage PaintGallery(const GalleryPalette& palette)
{
    Gallery gallery(palette);
    QImage picture = gallery.Paint();
    // Called after the last painting is done; the returned picture holds its own pixels and needs
    // none of these resources.
    ReleaseTradeSkinResources();
    return picture;
}

} // namespace pxr9::ui::testing
