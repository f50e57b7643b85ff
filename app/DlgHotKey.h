#pragma once
// CDlgHotKey: the modal dialog in which the user redefines the hot keys. The first tab lists every
// hot key in a grid (command, key); the user double-clicks a key cell and types the key as text,
// which is checked and normalised when the edit ends. The second tab shows the help page of the
// interface language in an embedded page; its web links open in the desktop's browser. OK writes the keys into the
// configuration's records, which the keyboard handling uses at once; Cancel and the close box leave every record as it
// was. UI thread only.

#include "platform/browser/CjrlView.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"
#include "ui/GridCtrl.h"
#include "ui/PngButtonEx.h"

#include <functional>

struct HotKeyRecord;

namespace pxr9::app {

class CDlgHotKey final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 182;
    static constexpr UINT kGridId = 33464;
    static constexpr UINT kHelpId = 2034;
    static constexpr UINT WM_HOTKEY_OK = WM_USER + 111;
    static constexpr UINT WM_HOTKEY_CANCEL = WM_USER + 112;
    static constexpr int kTabList = 0;
    static constexpr int kTabHelp = 1;

    explicit CDlgHotKey(CWnd* parent);

    BOOL OnInitDialog() override;

    // The help page of a language (0 simplified, 1 traditional, 2 English, 3 Vietnamese; any
    // other: the simplified page) in the theme's colours, relative to the program's folder.
    [[nodiscard]] static CString HelpPagePath(int language, bool lightTheme);
    // Shows a refusal to the user; tests answer instead of a message box.
    void SetRefusalSink(std::function<void(UINT textId)> sink) { m_refuse = std::move(sink); }

    [[nodiscard]] CGridCtrl& Grid() { return m_grid; }
    [[nodiscard]] CCjrlView& HelpView() { return m_help; }
    [[nodiscard]] int CurrentTab() const { return m_nCurrentTab; }
    [[nodiscard]] const CRect& TabHeader(int tab) const { return m_tabHeaders[tab == kTabHelp ? 1 : 0]; }
    // The end of a cell edit as the grid reports it: 0 keeps the cell's text, -1 restores it.
    LRESULT OnEndLabelEdit(int row, int column);
    void SaveKeys();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnOK() override;

private:
    void SetUpGrid();
    void FillGrid();
    void CreateHelpView();
    void ShowTab(int tab);
    void SkinButton(CPngButtonEx& button, UINT textId, UINT id, UINT message);

    CGridCtrl m_grid;
    CCjrlView m_help;
    CPngButtonEx m_ok;
    CPngButtonEx m_cancel;
    CFont m_font;
    CRect m_tabHeaders[2];
    CRect m_content;
    int m_nHotTab = -1;
    int m_nCurrentTab = kTabList;
    std::function<void(UINT)> m_refuse;
};

} // namespace pxr9::app
