#pragma once
// The broker's web replies are JSON written compactly, as the terminal's peers write them.

#include <json/value.h>

#include <string>

namespace pxr9::sim {

[[nodiscard]] std::string CompactJson(const Json::Value& value);

} // namespace pxr9::sim
