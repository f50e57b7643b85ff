/*
 * Runs a depth-limited JsonCpp reader and turns both of its ways of failing, a false result and an
 * exception, into one false return.
 */
#include "foundation/JsonParse.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace pxr9 {

bool ParseJson(std::string_view text, Json::Value& root, std::string* error)
{
    // This frees the old tree before parsing, so the text must not view a string held by the same
    // root.
    root = Json::Value();
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = kJsonMaxDepth;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return true;
        }
    } catch (const std::exception& exception) {
        errors = exception.what();
    }
    // A failed parse may have filled part of the tree, which callers must not see.
    root = Json::Value();
    if (error) {
        *error = errors.empty() ? std::string("malformed JSON") : errors;
    }
    return false;
}

} // namespace pxr9
