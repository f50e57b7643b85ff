#pragma once
// The request record the web-service clients fill before a call: the address, a kind given at
// construction, a number taken from one process-wide counter (informational; the first request is
// number 1) and the extra header lines.

#include <string>
#include <vector>

class CHttpRequest
{
public:
    explicit CHttpRequest(int kind = 0);

    // Empties the header lines.
    void Clear() { m_headers.clear(); }

    std::string m_url;
    int m_kind;
    int m_number;
    std::vector<std::string> m_headers;
};
