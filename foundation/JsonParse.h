#pragma once
// One way to read JSON text from outside (web replies, push notices, settings, peers): the nesting
// depth is bounded and every parser failure, including the parser's own exceptions, comes back as a
// value, so hostile text can never abort the process or exhaust its stack.

#include <json/value.h>

#include <string>
#include <string_view>

namespace pxr9 {

// Deepest nesting of arrays and objects accepted; real replies use fewer than ten levels.
inline constexpr int kJsonMaxDepth = 64;

// Parses `text` into `root`. On failure returns false, leaves `root` null and, when `error` is given,
// says why.
[[nodiscard]] bool ParseJson(std::string_view text, Json::Value& root, std::string* error = nullptr);

} // namespace pxr9
