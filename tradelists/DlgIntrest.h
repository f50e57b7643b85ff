#pragma once
// CDlgIntrest: the swap report window. The user picks a date range; the window asks the broker's
// report service for the account's swap records of that range, ten to a page, downloads the XML
// answer into config/RateOfInterest.xml and shows one grid row per record, with the query page
// bar under the grid to move between pages. The trade windows object creates it hidden with the
// trading dialog's windows and shows it centred (ShowInterestCentred). While a query is out the
// window and the bar are busy; an answer, a failure or the 60-second time-out ends that. UI thread;
// the download runs on the download task's worker, which posts its result back.

#include "orders/DlgQueryPage.h"

#include "foundation/HttpTask.h"
#include "outside/plinthkit/SkinButton.h"
#include "platform/gui/DateTimeCtrl.h"
#include "ui/BaseSkinDialog.h"
#include "ui/GridCtrl.h"

#include <functional>

class CDlgIntrest final : public IBaseSkinDialog
{
public:
    static constexpr UINT kTemplateId = 1690;
    static constexpr UINT kBeginDateId = 1350;
    static constexpr UINT kEndDateId = 1351;
    static constexpr UINT kGridId = 46930;
    static constexpr UINT kQueryButtonId = 46931;
    // The query button (wParam 0: a new query from page 1) and the page bar (wParam 1).
    static constexpr UINT kQueryMessage = CDlgQueryPage::kPageMessage;
    static constexpr UINT_PTR kTimeoutTimer = 133;
    static constexpr UINT kTimeoutMs = 60'000;
    // Shows a warning (text, caption) modally.
    using Warning = std::function<void(const CString&, const CString&)>;

    CDlgIntrest();

    // Creates the hidden window with the host as parent.
    BOOL CreateHidden(CWnd* host);
    void ApplyLanguage();
    // Recolours the grid, the bar and the window for the current theme.
    void ApplySkin();
    void SetWarning(Warning warning) { m_warning = std::move(warning); }

    [[nodiscard]] bool IsBusy() const { return m_busy; }
    [[nodiscard]] CDlgQueryPage& PageBar() { return m_pageBar; }
    [[nodiscard]] CGridCtrl& Grid() { return m_grid; }
    [[nodiscard]] CDateTimeCtrl& BeginDate() { return m_begin; }
    [[nodiscard]] CDateTimeCtrl& EndDate() { return m_end; }
    // The address of the last query.
    [[nodiscard]] const CString& LastQuery() const { return m_lastQuery; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Query(bool fromPageBar);
    void OnDownloaded(bool saved);
    void ShowAnswer();
    void EndQuery(UINT statusText);
    void LayOut();
    void SizeColumns();
    void RetitleColumns();
    [[nodiscard]] CString QueryFile() const;

    CGridCtrl m_grid;
    CSkinButton m_query;
    CDateTimeCtrl m_begin;
    CDateTimeCtrl m_end;
    CDlgQueryPage m_pageBar;
    CHttpTask m_download;
    CFont m_boldFont;
    bool m_busy = false;
    CString m_lastQuery;
    Warning m_warning;
};
