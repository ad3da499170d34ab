/*
 * Gives seats default edition switches and quick phrases, loading the chat tables before each
 * phrase lookup.
 */
#include "moduleTable/logics/SeatHost.h"

#include "moduleTable/logics/ChatTables.h"
#include "qapFW/logic/Services.h"

bool SeatHost::distribution(const std::string& name) { return qap::plugins().distribution(name); }

std::optional<std::string> SeatHost::chatPhrase(int number) {
  loadChatTables();
  return ::chatPhrase(number);
}
