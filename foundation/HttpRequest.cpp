/*
 * Gives each constructed request its number; the atomic increment keeps numbers distinct across
 * threads.
 */
#include "foundation/HttpRequest.h"

#include <atomic>

namespace {
std::atomic<int> g_requestCounter{0};
}

CHttpRequest::CHttpRequest(int kind) : m_kind(kind), m_number(++g_requestCounter) {}
