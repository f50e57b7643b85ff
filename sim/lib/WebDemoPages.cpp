/*
 * Builds simple HTML pages in three languages from a fixed table and registers a route for each. A
 * request's language text becomes an index through PageLanguage, and that index picks the title,
 * the intro and the labels from arrays that share one order. Page looks the name up and renders
 * it, while Mount connects the same table to the server, so a new table row is enough to get a new
 * page.
 */
#include "sim/lib/WebDemoPages.h"

#include "sim/lib/WebPageMark.h"

#include <array>

namespace pxr9::sim {
namespace {

// A demo page: its name under "/pages/" and its title in simplified Chinese, traditional Chinese
// and English.
struct DemoPage
{
    std::string_view name;
    std::array<std::string_view, 3> titles;
};

// The size has to match the rows: with a larger number the remaining rows would have empty names
// and Mount would register them as "/pages/".
constexpr std::array<DemoPage, 23> kDemoPages{{
    {"register-real", {"开立真实账户", "開立真實賬戶", "Open a live account"}},
    {"register-demo", {"开立模拟账户", "開立模擬賬戶", "Open a demo account"}},
    {"forget-password", {"找回密码", "找回密碼", "Reset your password"}},
    {"login-banner", {"PXR9 模拟经纪商", "PXR9 模擬經紀商", "PXR9 demo broker"}},
    {"faq", {"常见问题", "常見問題", "Frequently asked questions"}},
    {"service", {"在线客服", "在線客服", "Online service"}},
    {"service-chat", {"客服对话", "客服對話", "Chat with the service desk"}},
    {"customer-centre", {"客户中心", "客戶中心", "Customer centre"}},
    {"deposit", {"存款", "存款", "Deposit"}},
    {"withdraw", {"取款", "取款", "Withdraw"}},
    {"change-password", {"更改密码", "更改密碼", "Change password"}},
    {"change-profile", {"更改个人资料", "更改個人資料", "Change your profile"}},
    {"report", {"账户报表", "賬戶報表", "Account reports"}},
    {"invite", {"推荐好友", "推薦好友", "Invite a friend"}},
    {"data", {"数据中心", "數據中心", "Data centre"}},
    {"referral", {"推荐奖励", "推薦獎勵", "Referral rewards"}},
    {"messages", {"消息中心", "消息中心", "Message centre"}},
    {"bind-bank", {"绑定银行卡", "綁定銀行卡", "Bind a bank card"}},
    // The advertisements' and the notices' links.
    {"live", {"开立真实账户", "開立真實賬戶", "Open a live account"}},
    {"gold", {"黄金周", "黃金週", "Gold week"}},
    {"demo", {"模拟交易", "模擬交易", "Demo trading"}},
    {"contest", {"交易大赛", "交易大賽", "Trading contest"}},
    {"notice", {"公告", "公告", "Notice"}},
}};

// This array and the two below are indexed by PageLanguage, so their entries keep the order of the
// titles: simplified Chinese, traditional Chinese, English.
constexpr std::array<std::string_view, 3> kHtmlLang{"zh-CN", "zh-TW", "en"};
constexpr std::array<std::string_view, 3> kIntro{"这是 PXR9 模拟经纪商的演示页面。", "這是 PXR9 模擬經紀商的演示頁面。",
                                                 "This is a demonstration page of the PXR9 demo broker."};
constexpr std::array<std::string_view, 3> kAccountLabel{"账户", "賬戶", "Account"};

// Null for an unknown name, which Page turns into an empty string. The pointer leads into the
// constant table and stays valid for the whole run.
const DemoPage* FindPage(std::string_view name)
{
    for (const DemoPage& page : kDemoPages)
        if (page.name == name)
            return &page;
    return nullptr;
}

// Titles and labels are constants of this code and go in as they are; the account comes from the
// request, so it is escaped. Without an account the paragraph is left out.
std::string PageOf(const DemoPage& page, const DemoPageRequest& request)
{
    const std::size_t language = PageLanguage(request.lang);
    const std::string title(page.titles[language]);
    std::string html = "<!DOCTYPE html>\n<html lang=\"" + std::string(kHtmlLang[language]) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
                       "</title>\n<style>\n"
                       "body { margin: 0; font: 15px \"Noto Sans CJK SC\", \"Liberation Sans\", sans-serif; "
                       "color: #1d2330; background: #f4f6fa; }\n"
                       "header { background: #1f3a60; color: #ffffff; padding: 14px 24px; min-height: 60px; }\n"
                       "header h1 { margin: 0; font-size: 22px; }\n"
                       "main { padding: 16px 24px; }\n"
                       "</style>\n</head>\n<body>\n<header><h1>" +
                       title + "</h1></header>\n<main>\n<p>" + std::string(kIntro[language]) + "</p>\n";
    if (!request.account.empty())
        html +=
            "<p id=\"account\">" + std::string(kAccountLabel[language]) + ": " + EscapeHtml(request.account) + "</p>\n";
    return html + "</main>\n</body>\n</html>\n";
}

} // namespace

// Works in one pass, so the '&' of an inserted entity is not escaped again. Both quote characters
// are replaced too, which makes the result fit for attribute values as well as text. The bytes of
// multi-byte UTF-8 characters match none of the cases and pass through unchanged.
std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}

// The match is exact: "en" gives 2, but "EN", "zh-CN" and an empty text all give 0, simplified
// Chinese. The result is thus a valid index for each three-language array.
std::size_t PageLanguage(std::string_view lang)
{
    if (lang == "zh-TW")
        return 1;
    if (lang == "en")
        return 2;
    return 0;
}

std::string_view HtmlLang(std::size_t language)
{
    // at() throws for an index above 2 instead of reading past the array.
    return kHtmlLang.at(language);
}

std::vector<std::string> WebDemoPages::Names()
{
    std::vector<std::string> names;
    for (const DemoPage& page : kDemoPages)
        names.emplace_back(page.name);
    return names;
}

std::string WebDemoPages::Page(std::string_view name, const DemoPageRequest& request)
{
    const DemoPage* page = FindPage(name);
    return page != nullptr ? PageOf(*page, request) : std::string();
}

void WebDemoPages::Mount(httplib::Server& server)
{
    // One exact path a page: the other "/pages/..." routes (the news pages, the live room, the phone
    // account) stay theirs.
    for (const DemoPage& page : kDemoPages) {
        const std::string name(page.name);
        // The handler runs long after this loop, so it holds its own copy of the name. httplib
        // reads the route as a pattern, so a page name should keep to letters and hyphens.
        server.Get("/pages/" + name, [name](const httplib::Request& request, httplib::Response& response) {
            // A parameter that is not in the query comes back empty, which leads to the simplified
            // Chinese page without an account line.
            const DemoPageRequest values{request.get_param_value("lang"), request.get_param_value("account")};
            ServeMarkedPage(request, response, Page(name, values));
        });
    }
}

} // namespace pxr9::sim
