/*
 * Serialises a JSON value to text through a jsoncpp writer built afresh for each call.
 */
#include "sim/lib/WebJson.h"

#include <json/writer.h>

namespace pxr9::sim {

std::string CompactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace pxr9::sim
