/*
 * Carries the results of background work to the UI thread, where they decide about an update and
 * keep the watch list in step with the web session. HandleMessage takes each posted result and
 * passes it to its handler, and three timers bring work back later: the periodic domain list, one
 * version retry and the delayed upload. Version answers arrive through OnVersionIniDownFinish,
 * which judges one of them for good and then leads to OfferUpdate. The web session is optional, so
 * handlers check it before use.
 */
#include "login/DlgDomainUpdateMgr.h"

#include "foundation/Config.h"
#include "foundation/RunLog.h"
#include "foundation/WatchListDefaults.h"
#include "outside/glossa/TextRes.h"

namespace pxr9::login {
namespace {

constexpr UINT kQuestionText = 12790;
constexpr UINT kForcedText = 12794;
constexpr UINT kCaptionText = 12786;
constexpr UINT kVersionLabelText = 26936;

CString LangText(UINT id)
{
    return CTextRes::GetInstance()->LoadStringW(id);
}

} // namespace

// Members are initialised in the order of their declaration, so the references and settings are in
// place before this object is registered as a message target.
CDlgDomainUpdateMgr::CDlgDomainUpdateMgr(DomainService& domain, IUpdateHost& host, UpdateWindowSettings settings)
    : m_domain(domain), m_host(host), m_settings(std::move(settings)), m_hWnd(core::RegisterWindow(this))
{
}

CDlgDomainUpdateMgr::~CDlgDomainUpdateMgr()
{
    core::UnregisterWindow(m_hWnd);
}

// Null only drops the pointer here; the earlier session is not told.
void CDlgDomainUpdateMgr::SetWebSession(IWebSession* session)
{
    m_web = session;
    if (m_web != nullptr)
        m_web->SetReplyWindow(m_hWnd);
}

// The version query does not wait for the domain list; a list that names another host starts it
// again. The timer is set even when no run is due now, because OnTimer asks ShouldRun afresh at
// each tick.
void CDlgDomainUpdateMgr::Start()
{
    StartVersionCheck();
    if (m_domain.ShouldRun())
        m_domain.StartRequest(m_hWnd);
    SetTimer(m_hWnd, kListTimer, kListPeriodMs);
}

void CDlgDomainUpdateMgr::StartVersionCheck()
{
    m_domain.StartVersionCheck(m_hWnd, m_settings.newsUrl, m_settings.companyId);
}

LRESULT CDlgDomainUpdateMgr::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DOWNLOAD_DONE:
        // A finished transfer of another kind is dropped here; only the version query's reply is
        // fetched and judged.
        if (const auto result = core::TakePayload<foundation::HttpTaskResult>(lParam);
            result && result->param == kVersionQueryKind)
            OnVersionIniDownFinish(TakeVersionReply(wParam));
        return 0;
    case WM_DOMAIN_LIST_DONE:
        WriteRunLog(1, L"DomainUpdate run state=%d, domain=%s", static_cast<int>(wParam),
                    m_domain.SelectedDomain().GetString());
        // The list names the version query's host: the query starts again there (an answer already
        // judged stays judged).
        if (lParam != 0 && !m_handled) {
            // A retry still waiting would send a second query on top of this one. The spent retry
            // is not given back: m_retryLeft stays false.
            KillTimer(m_hWnd, kRetryTimer);
            StartVersionCheck();
        }
        return 0;
    case WM_LOGINAPI_REPLY:
        // The payload is taken before the session is checked, so it is released even when there is
        // no session to receive it.
        if (auto reply = core::TakePayload<std::string>(lParam); reply && m_web != nullptr)
            m_web->OnLoginApiReply(static_cast<int>(wParam), *reply);
        return 0;
    case WM_LOGINAPI_RESULT:
        OnGetTokenDo(static_cast<int>(wParam), lParam != 0);
        return 0;
    case WM_PORTFOLIO_LOADED:
        OnProductList(IWebSession::ProductList::Portfolio, core::TakePayload<SelectProductList>(lParam));
        return 0;
    case WM_SELECTED_LIST_LOADED:
        OnProductList(IWebSession::ProductList::Selected, core::TakePayload<SelectProductList>(lParam));
        return 0;
    case WM_PORTFOLIO_SAVED:
        if (m_web != nullptr)
            m_web->OnPortfolioSaved(lParam != 0);
        // A refused write goes again in a minute, under a new session.
        if (lParam == 0) {
            KillTimer(m_hWnd, kUploadTimer);
            SetTimer(m_hWnd, kUploadTimer, kUploadRetryMs);
        }
        return 0;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    default:
        return 0;
    }
}

// The retry and upload timers are meant to fire once, and since a timer repeats until it is
// killed, each is killed before its work starts. The list timer keeps running and merely skips
// ticks on which no run is due.
void CDlgDomainUpdateMgr::OnTimer(UINT_PTR id)
{
    if (id == kListTimer) {
        if (m_domain.ShouldRun()) {
            WriteRunLog(1, L"timer: start domain request");
            m_domain.StartRequest(m_hWnd);
        }
    } else if (id == kRetryTimer) {
        KillTimer(m_hWnd, kRetryTimer);
        StartVersionCheck();
    } else if (id == kUploadTimer) {
        KillTimer(m_hWnd, kUploadTimer);
        PutSelectInfo();
    }
}

// Other session kinds are left alone without a log line. A portfolio read starts at once but needs
// a login token, while an upload only starts its countdown.
void CDlgDomainUpdateMgr::OnGetTokenDo(int kind, bool ok)
{
    if (kind != IWebSession::kKindReadPortfolio && kind != IWebSession::kKindUploadWatchList)
        return;
    WriteRunLog(1, L"OnGetTokenDo nType=%d, bOK=%d", kind, ok ? 1 : 0);
    if (!ok || m_web == nullptr)
        return;
    if (kind == IWebSession::kKindReadPortfolio) {
        if (m_web->HasLoginToken())
            m_web->StartPortfolioRead();
    } else {
        m_web->OnUploadScheduled();
        // Starting the countdown again merges requests that come close together: sessions granted
        // at 0 and 1.5 seconds lead to one upload, at 3.5 seconds.
        KillTimer(m_hWnd, kUploadTimer);
        SetTimer(m_hWnd, kUploadTimer, kUploadDelayMs);
    }
}

void CDlgDomainUpdateMgr::PutSelectInfo()
{
    if (m_web == nullptr)
        return;
    // An empty result means the session gave no count to report, so nothing is logged.
    if (const std::optional<int> codes = m_web->PutSelectInfo())
        WriteRunLog(1, L"PutSelectInfo lsZixuan=%d", *codes);
}

void CDlgDomainUpdateMgr::OnProductList(IWebSession::ProductList which, std::unique_ptr<SelectProductList> list)
{
    if (!list || m_web == nullptr)
        return;
    // The session gets the new list first, because LoadSelectInfo is handed no list and follows
    // from the one just read back.
    m_web->ReplaceProductList(which, std::move(*list));
    // The portfolio read back fills the default watch-list block once the main window is up.
    const foundation::IAppStateLink* app = CConfig::GetInstance()->GetLinks().appState;
    if (which == IWebSession::ProductList::Portfolio && app != nullptr && app->IsLoggedIn())
        LoadSelectInfo();
}

// Judges a version answer once. With no answer, no update entry to offer and the retry unused, it
// waits 10 seconds and leaves m_handled false; a second silence then closes the matter. An answer
// that arrived but cannot be read is not retried.
void CDlgDomainUpdateMgr::OnVersionIniDownFinish(const std::optional<std::string>& answer)
{
    if (m_handled)
        return;
    VersionOffer offer;
    const VersionAnswer read = answer ? ReadVersionAnswer(*answer, offer) : VersionAnswer::Unreadable;
    const UpdateDecision decision = DecideUpdate(read, offer, m_settings.installedVersion, m_domain.UpdateEntry());
    if (read == VersionAnswer::Offered) {
        WriteRunLog(1, L"OnVersionIniDownFinish ok!");
    } else {
        WriteRunLog(1, L"OnVersionIniDownFinish error!");
        KillTimer(m_hWnd, kRetryTimer);
        // Nothing came back at all: one more try, unless the domain list already asks for an update.
        // A retry keeps the answer open, so its own answer is judged.
        if (!answer && !decision.offer && m_retryLeft) {
            m_retryLeft = false;
            SetTimer(m_hWnd, kRetryTimer, kRetryDelayMs);
            return;
        }
    }
    // Set before the user is asked, so an answer that comes in while the question is open cannot
    // raise a second one. It also stays set after a refusal, so this object does not ask again.
    m_handled = true;
    if (!decision.offer)
        return;
    // The updater shows the notes page its arguments name: written for the version offered, with the
    // answer's notes, or without notes when the domain list forces the update after a failed answer
    // (a page of an earlier offer must not stand for it).
    const CString notes = read == VersionAnswer::Offered ? offer.comment : CString();
    // A page that cannot be written is only logged; the offer goes ahead.
    if (!WriteUpdateNotesPage(LangText(kVersionLabelText), decision.version, notes))
        WriteRunLog(1, L"OnVersionIniDownFinish: the update notes page could not be written");
    OfferUpdate(decision);
}

// For a forced update the reply to the message is ignored and the updater starts regardless. The
// terminal ends only after the updater has started, so a failed start leaves the user with a
// running program.
void CDlgDomainUpdateMgr::OfferUpdate(const UpdateDecision& decision)
{
    const CString text = m_settings.mainTitle + L" " + LangText(decision.forced ? kForcedText : kQuestionText);
    const bool agreed = m_host.AskToUpdate(text, LangText(kCaptionText), decision.forced);
    if (!agreed && !decision.forced)
        return;
    // The name is appended directly, so programFolder has to end with a path separator.
    const CString program = m_settings.programFolder + kUpdaterName;
    const std::vector<std::string> arguments =
        UpdaterArguments(m_host.LanguageId(), m_host.Theme(), decision, m_settings.ownFileName);
    if (!m_host.StartUpdater(program, arguments)) {
        WriteRunLog(1, L"The updater %s could not be started.", program.GetString());
        return;
    }
    m_host.EndTerminal();
}

} // namespace pxr9::login
