/*
 * Turns product records into the portfolio JSON, exchanges it with the store over HTTP and turns
 * the reply back into records. A put builds its document on the calling thread, then sends it and
 * judges the reply on a worker; a get does its request and parsing on another worker. Both workers
 * hold copies of their inputs and report by posting to the window, so they read no member of the
 * object that started them.
 */
#include "web/SelectInfoSync.h"

#include "foundation/JsonParse.h"
#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "foundation/WebCall.h"
#include "login/CentreRequest.h"
#include "web/RequestLogText.h"

#include <cjson/cJSON.h>
#include <json/value.h>

#include <memory>
#include <set>

namespace pxr9::web {
namespace {

using JsonDocument = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;
using PrintedText = std::unique_ptr<char, decltype(&cJSON_free)>;

// Leaves the field as it was when the key is absent or not an integer, which is how ParseGetReply
// carries values from one entry to the next.
void TakeInt(const Json::Value& entry, const char* key, int& field)
{
    if (entry[key].isInt())
        field = entry[key].asInt();
}

} // namespace

// An empty watch list still yields {"productlist":[]}, which PutSelectInfo sends; an empty string
// makes it send nothing.
std::string BuildPortfolioDocument(const std::vector<PortfolioProduct>& products, int companyId)
{
    JsonDocument document(cJSON_CreateObject(), &cJSON_Delete);
    if (!document)
        return {};
    cJSON* list = cJSON_AddArrayToObject(document.get(), "productlist");
    std::set<std::uint32_t> written;
    for (const PortfolioProduct& product : products) {
        // insert reports false for a proId already written, so the first of two duplicates keeps
        // its place and its data.
        if (!written.insert(product.proId).second)
            continue;
        cJSON* item = cJSON_CreateObject();
        cJSON_AddNumberToObject(item, "proId", product.proId);
        cJSON_AddNumberToObject(item, "companyId", companyId);
        // A product the dictionary does not know is still written, with these members left out
        // rather than blank.
        if (product.names) {
            cJSON_AddStringToObject(item, "bigName", product.names->big.c_str());
            cJSON_AddStringToObject(item, "enName", product.names->en.c_str());
            cJSON_AddStringToObject(item, "oilName", product.names->en.c_str());
            cJSON_AddStringToObject(item, "gbName", product.names->gb.c_str());
            cJSON_AddNumberToObject(item, "zoneId", product.names->zoneId);
        }
        if (product.precise)
            cJSON_AddNumberToObject(item, "precise", *product.precise);
        if (product.ushPips)
            cJSON_AddNumberToObject(item, "ushPips", *product.ushPips);
        // The list takes ownership of the item, so deleting the document frees the whole tree.
        cJSON_AddItemToArray(list, item);
    }
    const PrintedText text(cJSON_PrintUnformatted(document.get()), &cJSON_free);
    return text ? std::string(text.get()) : std::string();
}

bool ParsePutReply(std::string_view reply)
{
    Json::Value root;
    return ParseJson(reply, root) && root.isObject() && root["code"].isString() && root["code"].asString() == "success";
}

// No value means the reply was refused, malformed or held no entries. An empty vector means that
// entries came but none passed the company filter. Types are checked level by level before
// indexing, because jsoncpp raises an error when a string or number is indexed by key.
std::optional<std::vector<SelectProductItem>> ParseGetReply(std::string_view reply, int companyId)
{
    Json::Value root;
    if (!ParseJson(reply, root) || !root.isObject() || !root["code"].isString() ||
        root["code"].asString() != "success" || !root["data"].isObject() || !root["data"]["productlist"].isArray() ||
        root["data"]["productlist"].empty())
        return std::nullopt;
    std::vector<SelectProductItem> products;
    SelectProductItem working; // reused from entry to entry
    for (const Json::Value& entry : root["data"]["productlist"]) {
        if (!entry.isObject())
            continue;
        // Read before the filter, so an entry without a companyId is judged by the value of the
        // entry before it, even if that one was skipped.
        TakeInt(entry, "companyId", working.companyId);
        // The ids are bit masks: for client 2, an entry with 3 is kept (3 & 2 = 2) and one with 4
        // is skipped (4 & 2 = 0).
        if ((working.companyId & companyId) == 0)
            continue;
        // TakeInt needs an int, so the byte is widened first and cut back to its low eight bits
        // after: 258 is stored as 2.
        int zone = working.zoneId;
        TakeInt(entry, "zoneId", zone);
        working.zoneId = static_cast<std::uint8_t>(zone & 0xFF);
        TakeInt(entry, "precise", working.precise);
        if (entry["ushPips"].isUInt())
            working.ushPips = entry["ushPips"].asUInt();
        if (entry["proId"].isUInt())
            working.proId = entry["proId"].asUInt();
        // Stores a copy, so working still holds these values for the next entry to inherit.
        products.push_back(working);
        if (products.size() == kMaxPortfolioProducts)
            break;
    }
    return products;
}

bool WritePortfolio(const std::string& baseUrl, const std::string& sid, const std::string& document,
                    std::chrono::milliseconds timeout, std::stop_token stop)
{
    const std::string url = baseUrl + "/collections/update?_collection=portfolio&_sid=" + login::CentreValue(sid);
    foundation::WebCallOptions options;
    options.post = true;
    options.body = "_doc=" + login::CentreValue(document);
    options.timeout = timeout;
    options.stop = std::move(stop);
    const foundation::WebCallResult call = foundation::WebCall(url, options);
    // The session id opens the broker's portfolio store to whoever holds it: the log hides it.
    if (IsRunLogWritten(3)) {
        WriteRunLog(3, L"Thread_PutSelectInfo sUrl=%s, nRet=%d, sRet=%s",
                    CString(HideQueryValues(url, {"_sid"})).GetString(), call.ReturnCode(),
                    Utf8StringToCString(call.body).GetString());
    }
    // A completed transfer is not enough: the store must also answer with the success code.
    return call.Ok() && ParsePutReply(call.body);
}

void CSelectInfoSync::PutSelectInfo(const std::vector<PortfolioProduct>& products, const std::string& sid, HWND window)
{
    const std::string document = BuildPortfolioDocument(products, m_companyId);
    if (document.empty())
        return;
    // Assigning over a running worker requests its stop and joins it, so the caller waits here
    // until the earlier write returns.
    m_putWorker =
        std::jthread([base = m_baseUrl, sid, document, window, timeout = m_timeout](const std::stop_token& stop) {
            const bool stored = WritePortfolio(base, sid, document, timeout, stop);
            // A write cancelled by then posts nothing, so its result is not taken for that of its
            // successor.
            if (!stop.stop_requested())
                PostMessage(window, WM_PORTFOLIO_SAVED, 0, stored ? 1 : 0);
        });
}

void CSelectInfoSync::GetSelectInfo(const std::string& sid, HWND window)
{
    const std::string url = m_baseUrl + "/collections/findOne?_collection=portfolio&_sid=" + login::CentreValue(sid);
    m_getWorker = std::jthread([url, window, timeout = m_timeout, companyId = m_companyId](std::stop_token stop) {
        foundation::WebCallOptions options;
        options.timeout = timeout;
        options.stop = stop;
        const foundation::WebCallResult call = foundation::WebCall(url, options);
        if (IsRunLogWritten(3)) {
            WriteRunLog(3, L"GetSelectInfo sUrl=%s, nRet=%d, sRet=%s",
                        CString(HideQueryValues(url, {"_sid"})).GetString(), call.ReturnCode(),
                        Utf8StringToCString(TruncateString(call.body)).GetString());
        }
        // Checked after logging, so a cancelled read still leaves its log line but posts no
        // result.
        if (stop.stop_requested())
            return;
        std::optional<std::vector<SelectProductItem>> products =
            call.Ok() ? ParseGetReply(call.body, companyId) : std::nullopt;
        // The message carries 0 for a failed read, which the window can tell from a list that is
        // merely empty.
        if (!products) {
            PostMessage(window, WM_PORTFOLIO_LOADED, 0, 0);
            return;
        }
        core::PostPayload(window, WM_PORTFOLIO_LOADED, 0,
                          std::make_unique<std::vector<SelectProductItem>>(std::move(*products)));
    });
}

} // namespace pxr9::web
