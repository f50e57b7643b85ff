#pragma once
// CPageWnd: the page strip under the quote board: a row of 59-pixel page tabs (one per block of
// symbols), two scroll buttons at its ends when the tabs do not fit, and per-page storage for the
// quote board (sort state by page id, and for each of the first twenty positions the grid
// position and symbol it had there). A click on a tab makes it current and posts
// WM_PAGEWND_SELECT to the parent.
//
// Page ids are the quote board's block ids: three bytes packed into an integer; the middle byte
// plays no part in matching pages.

#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/Font.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/Wnd.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>

// To the parent: wParam = position of the page that became current, lParam 0.
inline constexpr UINT WM_PAGEWND_SELECT = WM_USER + 200;

// A page: its caption, a spare value and its id.
struct PageInfo
{
    CString caption;
    int spare = 0;
    int pageId = -1;
};

// The sort state the quote board keeps for a page id.
struct PageAttribute
{
    int pageId = 0;
    int firstValue = 0;  // sort field
    int secondValue = 1; // sort direction
};

// What the quote board remembers of a page position.
struct PageSlot
{
    int row = 1;
    int symbol = 0;
    bool saved = false;
};

class CPageWnd : public CWnd, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kControlId = 40022;
    static constexpr UINT kLeftButtonId = 10001;
    static constexpr UINT kRightButtonId = 10002;
    static constexpr UINT kLeftScrollMessage = WM_USER + 20;
    static constexpr UINT kRightScrollMessage = WM_USER + 21;
    static constexpr int kTabWidth = 59;
    static constexpr int kSlotCount = 20;
    static constexpr int kWatchListPageId = 255;

    CPageWnd();
    ~CPageWnd() override;

    virtual bool Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* pParentWnd);
    using CWnd::Create;

    void AddPage(int position, const CString& caption, int pageId);
    void RemoveAllPages();
    [[nodiscard]] bool HasPage(const CString& caption) const;
    [[nodiscard]] PageInfo GetCurPage() const;
    [[nodiscard]] int GetCurPosition() const { return m_nCurrent; }
    void SetCurPage(int position);
    void SelectPage(const CString& caption, int key);
    void SelectById(const CString& caption);
    void SetPageAttr(int pageId, const PageAttribute& record);
    PageAttribute& GetPageAttr(PageAttribute& record, int pageId) const;
    // The caption at a position; empty outside the pages.
    [[nodiscard]] CString GetPageText(int position) const;
    // The storage of a position; null from the twenty-first position on.
    [[nodiscard]] PageSlot* GetPageSlot(int position);
    void LoadSkinBitmaps();
    void RecalcLayout();

    [[nodiscard]] int GetPageCount() const { return m_nPageCount; }
    // A copy of the pages by position (the column editor works on it).
    [[nodiscard]] std::map<int, PageInfo> GetPageMap() const { return m_pages; }
    [[nodiscard]] int GetFirstVisible() const { return m_nFirstVisible; }
    [[nodiscard]] bool IsScrolling() const { return m_bScrolling; }
    [[nodiscard]] CSkinButton& GetLeftButton() { return m_leftButton; }
    [[nodiscard]] CSkinButton& GetRightButton() { return m_rightButton; }
    // IPaintedTexts: the captions of the tabs shown, each in its tab.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

private:
    // Gives a page id seen for the first time its default sort; true when it did (a page id
    // already known keeps its sort, also across a rebuild of the strip).
    bool AddPageAttr(int pageId);
    void DrawBackground(CDC& dc, const CRect& client);
    void DrawPages(CDC& dc, const CRect& area);
    void DrawPageText(CDC& dc, const CRect& tab, int position);
    [[nodiscard]] pxr9::gui::PaintedCaption PageCaption(const CRect& tab, int position) const;
    // The strip's area inside its border, where the tabs lie.
    [[nodiscard]] CRect TabArea() const;
    // Whether the tab at the position is whole in the strip's area (inside its border).
    [[nodiscard]] bool IsTabShown(const CRect& area, int position) const;
    [[nodiscard]] CRect TabRect(const CRect& area, int position) const;
    // A tab is kTabWidth wide, wider when its caption in the bold font needs more.
    [[nodiscard]] int TabWidth(int position) const;
    // The width of the tabs from `first` to the last.
    [[nodiscard]] int TabsWidthFrom(int first) const;
    void RedrawNow();
    void ScrollLeft();
    void ScrollRight();
    void ShowScrollButtons(bool show);

    CFont m_normalFont;
    CFont m_boldFont;
    CSkinButton m_leftButton;
    CSkinButton m_rightButton;
    CBitmap m_leftBitmap;
    CBitmap m_rightBitmap;
    std::vector<CString> m_captions; // in order of addition
    std::map<int, PageInfo> m_pages; // position -> page
    std::list<CString> m_captionList;
    std::map<int, std::unique_ptr<PageAttribute>> m_attributes; // page id -> sort state
    std::array<PageSlot, kSlotCount> m_slots{};
    std::array<int, kSlotCount> m_widths{};
    std::vector<int> m_tabWidths; // by position
    int m_nCurrent = 0;
    int m_nFirstVisible = 0;
    int m_nPageCount = 0;
    bool m_bScrolling = false;
};
