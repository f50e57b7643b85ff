#include "foundation/CurlEasy.h"

#include "foundation/HttpTrust.h"

namespace pxr9::foundation::detail {

void EnsureCurlInitialised()
{
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_ALL);
    (void)initialised;
}

CurlEasy::CurlEasy(std::stop_token stop) : m_stop(std::move(stop))
{
    EnsureCurlInitialised();
    m_handle = curl_easy_init();
    if (!m_handle)
        return;
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(m_handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const std::string caFile = GetHttpCaFile(); !caFile.empty())
        curl_easy_setopt(m_handle, CURLOPT_CAINFO, caFile.c_str()); // libcurl copies the text
    curl_easy_setopt(m_handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for DNS time-outs
    curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, &CurlEasy::AppendBody);
    curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, this);
    if (m_stop.stop_possible()) {
        curl_easy_setopt(m_handle, CURLOPT_XFERINFOFUNCTION, &CurlEasy::CheckStop);
        curl_easy_setopt(m_handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(m_handle, CURLOPT_NOPROGRESS, 0L);
    }
}

CurlEasy::~CurlEasy()
{
    if (m_handle)
        curl_easy_cleanup(m_handle); // writes the cookie jar, when one is set
    curl_slist_free_all(m_headers);
}

void CurlEasy::SetHeaders(const std::vector<std::string>& lines)
{
    curl_slist_free_all(m_headers);
    m_headers = nullptr;
    for (const std::string& line : lines) {
        curl_slist* appended = curl_slist_append(m_headers, line.c_str());
        if (!appended)
            break;
        m_headers = appended;
    }
    curl_easy_setopt(m_handle, CURLOPT_HTTPHEADER, m_headers);
}

CURLcode CurlEasy::Perform(const std::string& url)
{
    m_body.clear();
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
    return curl_easy_perform(m_handle);
}

long CurlEasy::ResponseCode() const
{
    long code = 0;
    curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

std::size_t CurlEasy::AppendBody(char* data, std::size_t size, std::size_t count, void* self)
{
    static_cast<CurlEasy*>(self)->m_body.append(data, size * count);
    return size * count;
}

int CurlEasy::CheckStop(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CurlEasy*>(self)->m_stop.stop_requested() ? 1 : 0;
}

} // namespace pxr9::foundation::detail
