#pragma once
// Distribution switches: what differs between the channels a build serves.
// One table per process, made from the built-in defaults on first use and
// then overlaid by the package's config.plist, the online parameters and a
// few run-time changes. A later config.plist load overlays the current
// values; it does not restore the defaults.
//
// Truthiness (the contract with the packages' configuration files):
//  - in general a switch is on when it is set to anything but false (a text
//    from the file such as "true" or "2" counts as on);
//  - the keys of kTrueOnlySwitches are on only when they hold the boolean true;
//  - the keys of kFalseOnlySwitches are off only when they hold the boolean false
//    (so an absent key counts as on).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

// The 77 built-in defaults.
Json distributionDefaults();

// The process's table (the defaults on first use).
Json& distributionTable();
// Puts the defaults back into the table, in place, so that managers keep
// referring to the same object (the updater before it starts downloaded
// scripts; tests).
void resetDistributionTable();

// How a key is tested for truth.
enum class SwitchRule { SetNotFalse, TrueOnly, FalseOnly };
SwitchRule switchRule(std::string_view key);

// The key's truth under its rule.
bool switchOn(const Json& table, std::string_view key);
// Raw tests, for readers that need the other reading of a key (`share`).
bool switchSetNotFalse(const Json& table, std::string_view key);  // set and not false
bool switchIsTrue(const Json& table, std::string_view key);       // holds boolean true
bool switchIsFalse(const Json& table, std::string_view key);      // holds boolean false
// A value read as a number (a number, or a text holding one; true, which the
// file makes of "1", reads as 1); no value otherwise (false included).
std::optional<int64_t> switchNumber(const Json& table, std::string_view key);
// A value as text ("" when absent).
std::string switchText(const Json& table, std::string_view key);

// A text that reads as a number (decimal, with a fraction or exponent, or
// hexadecimal "0x.."), surrounding spaces allowed; no value otherwise.
std::optional<double> textAsNumber(std::string_view text);

// Overlays one config.plist "config" dictionary onto the table: every value
// as text; texts reading as 1 / 0 become true / false, except the three text
// keys whose derived entries (textstr, trumpetFilterWords, serverFliterWords)
// are rebuilt from the file alone.
void overlayConfigPlist(Json& table, const Json& config);

// "a:b|c:d" -> {"a":"b","c":"d"}: chunks without a target are skipped, empty
// chunks too, text after a second ':' is ignored.
Json parseReplacePairs(std::string_view text);
// "a|b" -> ["a","b"], empty chunks skipped.
Json splitWords(std::string_view text);
