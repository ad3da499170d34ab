#pragma once
// The request-template table of the current server environment. URL is the
// same object as DEFAULT.URL (Config.h): getURL() rewrites its entries in
// place, so every holder of the table sees a rebuilt environment.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Json.h"

// The table: template key -> template text (plus "DEFAULT_FACE").
extern Json& URL;

// Writes the 56 templates of PLUGIN_ENV into DEFAULT.URL and returns it.
Json& getURL();

// The template of a key; empty (with an error line) when the table lacks it.
std::string urlTemplate(std::string_view key);

// Fills a URL template: every value is percent-encoded first, then inserted
// as supplant() does. This is the one way request addresses are filled, so
// that a typed gift code, nickname or phone number cannot change what the
// request says.
std::string supplantUrl(std::string_view tmpl, const std::vector<std::string>& names, const Json& values);
// The same with the names taken from the values' own keys.
std::string supplantUrl(std::string_view tmpl, const Json& values);
