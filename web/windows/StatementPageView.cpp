/*
 * Wraps a CExplorer browser control as an IStatementPage and registers a maker for it with
 * CDlgTradeMZSM, which gets a new view from each call.
 */
#include "web/windows/StatementPageView.h"

#include "platform/browser/Explorer.h"
#include "trading/session/DlgTradeMZSM.h"

#include <memory>

namespace pxr9::web {

namespace {

// The browser window over the dialog's page area.
class StatementPageView final : public IStatementPage
{
public:
    // The view starts with an empty rectangle and covers no area until Place gives it one.
    StatementPageView(CWnd& dialog, UINT id) { m_view.Create(L"page", WS_VISIBLE, CRect(0, 0, 0, 0), &dialog, id); }

    void Navigate(const CString& path) override
    {
        // Location() returns this requested path, not an address the browser moved on to.
        m_location = path;
        m_view.Navigate(path);
    }
    void Place(const CRect& rect) override { m_view.MoveWindow(rect); }
    [[nodiscard]] CString Location() const override { return m_location; }
    [[nodiscard]] bool IsLoading() const override { return m_view.GetBusy() != FALSE; }

private:
    CExplorer m_view;
    CString m_location;
};

} // namespace

void InstallStatementPageView()
{
    CDlgTradeMZSM::SetPageMaker([](CWnd& dialog, UINT id) -> std::unique_ptr<IStatementPage> {
        return std::make_unique<StatementPageView>(dialog, id);
    });
}

} // namespace pxr9::web
