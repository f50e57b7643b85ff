/*
 * Defines the request counter; starting at 1 keeps 0 meaning none.
 */
#include "marketdata/DataRequestInfo.h"

std::atomic<std::int32_t> s_nRequestID{1};
