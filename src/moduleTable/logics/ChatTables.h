#pragma once
// The table chat: the quick phrases, the face and paid-expression pictures
// and the paid-expression animations, read from res/tables/chat_tables.json
// into the global tables; and the chat text that travels in the chat
// packet: an 8-byte kind tag followed by a decimal number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Json.h"

// Lists of texts (phrases) and picture names (faces, paid expressions);
// entry n is number n + 1. Empty until loadChatTables has run.
extern Json phrasetable;
extern Json facetable;
extern Json paytable;

// Reads the chat tables once per process (and fills anipaytable); false
// (logged) when the file is missing or malformed, leaving the tables empty.
bool loadChatTables();
// Forgets the loaded tables (tests).
void resetChatTables();

// Quick phrase n (1..10); none without an entry.
std::optional<std::string> chatPhrase(int number);
// The picture of face n (1..18) and of paid expression n (1..6); "" without one.
std::string faceImage(int number);
std::string payImage(int number);
int faceCount();
int payCount();

// The kind tags; "┃" is three bytes, so each tag is 8 bytes.
inline constexpr std::string_view kChatTagFace = "<A┃┃";
inline constexpr std::string_view kChatTagPhrase = "<B┃┃";
inline constexpr std::string_view kChatTagInput = "<C┃┃";
inline constexpr std::string_view kChatTagPayAni = "<D┃┃";
inline constexpr size_t kChatTagBytes = 8;

std::string chatText(std::string_view tag, int number);

// The seat's chat kinds (Player's CHAT_TYPE_*).
inline constexpr int kChatKindFace = 3, kChatKindPhrase = 4, kChatKindInput = 5, kChatKindPayAni = 6;

// The chat kind of a received text by the tag at its very start; none for a
// text that begins with no known tag.
std::optional<int> chatKindOf(std::string_view text);

// A received chat text that the table can show: its kind and number. None
// (logged with the text cut by whole characters) when the text has no known
// tag, no decimal number after it, or a number that its table lacks. Typed
// text (kind 5) carries no number.
struct ChatNotice {
  int kind = 0;
  int number = 0;
};
std::optional<ChatNotice> readChatText(std::string_view text);
// A received paid expression: its number when index_ is the expression
// parcel's and amount_ names an entry of the paid table; none (logged) otherwise.
std::optional<int> readChatProp(const Json& packet, int parcelIndex);

// At most `chars` whole UTF-8 characters of an outside text, for a log line
// or a bubble: a character is never split and bytes that are no UTF-8 are
// shown as "?".
std::string clipChatText(std::string_view text, size_t chars = 24);
