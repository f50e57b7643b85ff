/*
 * Maps menu captions and page codes to web pages and picks the window or browser that shows them.
 * A caption becomes a code for OpenWebPage, which starts a sign-on or a news page in a report
 * window; after a sign-on, OpenPortalPage builds the final address from the register data.
 * Addresses with a token go to the program's own window, the others to the desktop's browser, and
 * both routes check for a web address first.
 */
#include "trading/session/WebPageActions.h"

#include "foundation/ClientConfig.h"
#include "foundation/Config.h"
#include "foundation/Md5.h"
#include "foundation/TextConvert.h"
#include "platform/gui/DesktopBrowser.h"
#include "trading/TradeData.h"

#include <array>
#include <utility>

namespace pxr9::trading::session {

namespace {

// Also the border in OpenWebPage: codes below it are news pages or the negative special cases,
// codes from it on need a sign-on, except 600.
constexpr int kIncomePage = 100;
constexpr int kLiveRoomPage = 801;

// A customer-centre page: its path and the client settings' web page appended to it (0: none).
struct CustomerPage
{
    int code;
    const wchar_t* path;
    int webPageId;
};

// Each code is one above its caption's code in kCaptionPages, for example 201 for 200. A code
// without a row here falls back to kIndexPage.
constexpr std::array<CustomerPage, 5> kCustomerPages{{
    {201, L"fundDrawings.do", 16},
    {301, L"updatePassWord.do", 17},
    {401, L"personaInfo.do", 18},
    {601, L"recommendActivity.do", 20},
    {701, L"couponsRecord.do", 0},
}};
// Kept out of the table because its suffix also carries the session digest, which DepositSuffix
// adds.
constexpr CustomerPage kDepositPage{101, L"fundDepositOnline.do", 15};
constexpr CustomerPage kIndexPage{0, L"index.do", 14};

struct CaptionPage
{
    const wchar_t* caption;
    int code;
};

constexpr std::array<CaptionPage, 9> kCaptionPages{{
    {L"\u5B58\u6B3E", 100},                         // 存款
    {L"\u53D6\u6B3E", 200},                         // 取款
    {L"\u66F4\u6539\u5BC6\u7801", 300},             // 更改密码
    {L"\u66F4\u6539\u4E2A\u4EBA\u8D44\u6599", 400}, // 更改个人资料
    {L"\u5BA2\u6237\u4E2D\u5FC3", 500},             // 客户中心
    {L"\u63A8\u8350\u597D\u53CB", 600},             // 推荐好友
    {L"\u65B0\u4EBA\u5238", 700},                   // 新人券
    {L"\u76F4\u64AD\u95F4", 800},                   // 直播间
    {L"\u6D88\u606F\u4E2D\u5FC3", 900},             // 消息中心
}};
constexpr const wchar_t* kOnlineServiceCaption = L"\u5728\u7EBF\u5BA2\u670D"; // 在线客服
// This and the two numbers below are pages for GetPageUrl, a different numbering from the codes
// OpenWebPage takes.
constexpr int kOnlineServicePage = 12;
constexpr int kLiveRoomWebPage = 11;
constexpr int kDomainPageOfCode600 = 23;

CString UrlEncoded(const CString& text)
{
    std::string encoded;
    UrlEncodeUtf8(text, encoded);
    return CString(encoded);
}

// Removes every trailing ch, so "live//" becomes "live" and the caller can add its own separator
// without doubling it.
CString TrimRight(CString text, wchar_t ch)
{
    while (!text.IsEmpty() && text[text.GetLength() - 1] == ch)
        text = text.Left(text.GetLength() - 1);
    return text;
}

CString DepositSuffix()
{
    // The configured part may be empty, in which case the session parameter has to open the query
    // with '?'. A non-empty part is taken to have opened it already, so the parameter joins with
    // '&'.
    CString suffix = CClientConfig::GetInstance()->GetWebUrl(kDepositPage.webPageId);
    const CString session = Md5HexW(CTradeData::GetInstance()->GetSessionToken());
    if (!session.IsEmpty())
        suffix += (suffix.IsEmpty() ? L"?AccountSessionID=" : L"&AccountSessionID=") + session;
    // The whole suffix is encoded because PortalPageUrl appends it inside the value of the service
    // parameter.
    return UrlEncoded(suffix);
}

} // namespace

void WebPageActions::OpenWebPage(int code)
{
    // Must come before the range test, which would otherwise take -2 for a news page in the third
    // window.
    if (code == -2) {
        m_web.OpenSignOnPage(kReportFirst, 0);
    } else if (code < kIncomePage) {
        // Code 4 has the second window to itself; the remaining codes below 100, such as 5, share
        // the third.
        if (code == 4)
            m_web.OpenNewsPage(kReportSecond, 4);
        else if (code == -1)
            m_web.OpenDefaultPage(kReportThird);
        else
            m_web.OpenNewsPage(kReportThird, code);
    } else if (code == 600) {
        OpenPageUrl(kDomainPageOfCode600);
    } else {
        if (code == kIncomePage)
            m_report("RiskControl", "ClickIncomeMoney", "1", "");
        m_web.OpenSignOnPage(kReportFirst, code);
    }
}

void WebPageActions::OpenWebIndexUrl()
{
    // A web index the settings do not name opens nothing.
    const CString url = m_web.GetWebIndexUrl();
    if (IsWebAddress(url))
        m_web.OpenInBrowser(url);
}

CString WebPageActions::PortalPageUrl(int pageCode) const
{
    const CString token = CConfig::GetInstance()->GetWebRegisterData();
    // The pages' language follows the address mode of the interface language: simplified Chinese
    // for the simplified mode, traditional Chinese for the others.
    const CString language =
        CClientConfig::GetInstance()->GetUrlMode() == CClientConfig::kUrlModeSimplified ? L"zh_CN" : L"zh_TW";
    const CString service = m_web.GetRedirectReportUrl();
    // Without register data there is nothing to sign on with. OpenPortalPage tests the same data
    // to choose the browser, so the two conditions must stay alike.
    if (token.IsEmpty())
        return service;
    if (pageCode == kLiveRoomPage) {
        const CString page = m_web.GetPageUrl(kLiveRoomWebPage);
        const int demo = CConfig::GetInstance()->IsDemo() ? 1 : 0;
        CString url;
        // The address may already hold a query. "live/" becomes "live/?lang=...", while
        // "live?a=1&" becomes "live?a=1&lang=...", so there is one '?' and no doubled separator.
        if (page.Find(L'?') < 0)
            url.Format(L"%s/?lang=%s&platform=pxtc&pageType=normal&token=%s&isdemo=%d",
                       TrimRight(page, L'/').GetString(), language.GetString(), UrlEncoded(token).GetString(), demo);
        else
            url.Format(L"%s&lang=%s&platform=pxtc&pageType=normal&token=%s&isdemo=%d",
                       TrimRight(page, L'&').GetString(), language.GetString(), UrlEncoded(token).GetString(), demo);
        return url;
    }
    CString url;
    // The service parameter has to stay last and end in a slash: the page path and its encoded
    // query are appended to the finished string and become part of its value.
    url.Format(L"%s/rgsLogin.rgs?lang=%s&platform=PXR9&pageType=normal&token=%s&service=%s/", service.GetString(),
               language.GetString(), UrlEncoded(token).GetString(), service.GetString());
    if (pageCode == kDepositPage.code)
        return url + kDepositPage.path + DepositSuffix();
    // Starting from the index page gives codes without a row, such as 501, a valid target.
    CustomerPage page = kIndexPage;
    for (const CustomerPage& entry : kCustomerPages)
        if (entry.code == pageCode)
            page = entry;
    url += page.path;
    // The page's query is part of the service value: encoded, as the deposit page's is, or the
    // address would carry a second '?' that web servers refuse.
    if (page.webPageId != 0)
        url += UrlEncoded(CClientConfig::GetInstance()->GetWebUrl(page.webPageId));
    return url;
}

void WebPageActions::OpenPortalPage(int code)
{
    OpenSigned(PortalPageUrl(code), !CConfig::GetInstance()->GetWebRegisterData().IsEmpty());
}

void WebPageActions::OpenSigned(const CString& url, bool carriesToken)
{
    // An address with a token goes to the program's own window: the desktop's browser would show
    // it in its address bar and keep it in its history.
    if (!carriesToken)
        Open(url);
    else if (IsWebAddress(url))
        m_web.OpenSignedPage(url);
    else
        gui::TellPageHasNoAddress();
}

// Captions are compared exactly, and the first match ends the search. The online service has no
// page code, so it is handled after the table, with its own page number and usage event.
void WebPageActions::OpenCustomerPageByCaption(const CString& caption)
{
    for (const CaptionPage& entry : kCaptionPages)
        if (caption == entry.caption) {
            OpenWebPage(entry.code);
            return;
        }
    if (caption == kOnlineServiceCaption) {
        OpenPageUrl(kOnlineServicePage);
        m_report("Advisory", "Begin", "", "Live800");
    }
}

void WebPageActions::OpenPageUrl(int page)
{
    Open(m_web.GetPageUrl(page));
}

void WebPageActions::Open(const CString& url)
{
    if (IsWebAddress(url))
        m_web.OpenInBrowser(url);
    else
        gui::TellPageHasNoAddress();
}

} // namespace pxr9::trading::session
