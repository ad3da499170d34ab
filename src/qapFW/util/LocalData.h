#pragma once
// Values kept between runs under hashed key names in the user defaults, with
// Base64-encoded values, so that they are not read at sight. The key of a
// name is the first 10 hex digits of MD5(name + MD5hex(PUBLIC_KEY)) (lower
// case). A name with nothing stored reads as the number -1; a stored text
// that does not decode reads as no value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

// The stored key of a name.
std::string localDataKey(std::string_view name);

// Stores Base64(JSON text of value); a value that cannot be written as JSON
// is not stored (what was there stays). True when stored.
bool setLocalData(std::string_view name, const Json& value);
// The stored value; Json(-1) when nothing is stored; no value when the
// stored text is not Base64 of JSON.
std::optional<Json> getLocalData(std::string_view name);

// Stores Base64(text); a number is stored as its decimal text.
void setSingleLocalData(std::string_view name, std::string_view text);
void setSingleLocalData(std::string_view name, int64_t number);
// The decoded text as a Json text; Json(-1) when nothing is stored; no value
// when the stored text is not Base64.
std::optional<Json> getSingleLocalData(std::string_view name);
