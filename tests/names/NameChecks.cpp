/*
 * Compares tables of names by string and answers a line of text for each mismatch. The router
 * check runs both ways: from the router's operations to the registered pages, and from the
 * not-built list and the named operations back to the router. The event check folds the spellings
 * to lower-case keys first, then matches raised against heard through those keys, with the packet
 * prefixes as a second way to be raised. Both also report entries of the allowed lists that no
 * longer hold.
 */
#include "names/NameChecks.h"

namespace names {

namespace {

// Gives " (a.cpp, b.cpp)" for a name with sites and "" for a name without, so the result can go
// straight into a message.
std::string where(const Sites& sites, const std::string& name) {
  auto it = sites.find(name);
  if (it == sites.end()) return "";
  std::string out;
  for (const auto& file : it->second) out += (out.empty() ? " (" : ", ") + file;
  return out + ")";
}

// Names by their case-folded key, as the event dispatcher matches them.
std::map<std::string, std::string> byKey(const Sites& sites) {
  std::map<std::string, std::string> out;
  // emplace keeps the first spelling: MSG_Login and msg_login share one key, and MSG_Login, which
  // sorts first, is the name reported and looked up in the allowed lists.
  for (const auto& [name, files] : sites) out.emplace(lower(name), name);
  return out;
}

std::map<std::string, std::string> byKey(const std::set<std::string>& names) {
  std::map<std::string, std::string> out;
  for (const auto& name : names) out.emplace(lower(name), name);
  return out;
}

}  // namespace

std::vector<std::string> routerProblems(const RouterTables& t) {
  std::vector<std::string> out;
  const std::set<std::string> operations(t.operations.begin(), t.operations.end());
  for (const auto& op : t.operations) {
    auto page = t.pageOf(op);
    // An operation that opens no page needs no registration.
    if (!page || t.registered(*page)) continue;
    if (!t.notBuilt.count(op)) out.push_back(op + ": page " + *page + " is not registered and not listed as not built");
  }
  for (const auto& [op, reason] : t.notBuilt) {
    if (!operations.count(op)) {
      out.push_back(op + ": listed as not built but the router has no such operation");
      continue;
    }
    auto page = t.pageOf(op);
    if (!page) out.push_back(op + ": listed as not built but it opens no page");
    else if (t.registered(*page)) out.push_back(op + ": page " + *page + " is registered now; take it off the list");
  }
  for (const auto& [op, files] : t.named)
    if (!operations.count(op)) out.push_back(op + ": named" + where(t.named, op) + " but the router has no such operation");
  return out;
}

std::vector<std::string> eventProblems(const SourceScan& scan, const EventRules& rules) {
  std::vector<std::string> out;
  const auto raised = byKey(scan.raised);
  const auto heard = byKey(scan.heard);
  const auto packets = byKey(rules.packets);
  const auto handled = byKey(scan.handled);

  // A name "PREFIX" + packet that the per-packet raise delivers; a reason
  // when it cannot (no such packet, or the packet has a handler instead).
  auto perPacket = [&](const std::string& key, std::string& why) {
    for (const auto& [prefix, files] : scan.prefixes) {
      const std::string p = lower(prefix);
      if (key.size() <= p.size() || key.compare(0, p.size(), p) != 0) continue;
      // Key "msg_sock_pt_chat_not" under prefix "MSG_SOCK_" leaves packet "pt_chat_not". A packet
      // that fails here only sets why; the loop goes on, as another prefix may still fit.
      const std::string packet = key.substr(p.size());
      if (!packets.count(packet)) {
        why = "no packet " + packet + " in the packet tables";
      } else if (handled.count(packet)) {
        why = "packet " + handled.at(packet) + " has a handler of its own, so it is never raised as " + prefix + "...";
      } else {
        return true;
      }
    }
    return false;
  };

  for (const auto& [key, name] : heard) {
    if (raised.count(key)) continue;
    std::string why;
    if (perPacket(key, why)) continue;
    if (rules.heardNotRaised.count(name)) continue;
    out.push_back(name + ": heard" + where(scan.heard, name) + " but never raised" + (why.empty() ? "" : ": " + why));
  }
  for (const auto& [key, name] : raised) {
    if (heard.count(key) || rules.raisedNotHeard.count(name)) continue;
    out.push_back(name + ": raised" + where(scan.raised, name) + " but never heard");
  }
  // The allowed lists only shrink: an entry whose name now matches goes.
  for (const auto& [name, reason] : rules.heardNotRaised) {
    // An entry must be spelled as the sources spell the name to excuse it above, but here it is
    // matched by its folded key.
    const std::string key = lower(name);
    std::string why;
    if (!heard.count(key)) out.push_back(name + ": allowed as heard but nothing hears it; take it off the list");
    else if (raised.count(key) || perPacket(key, why)) out.push_back(name + ": allowed as never raised but it is raised now; take it off the list");
  }
  for (const auto& [name, reason] : rules.raisedNotHeard) {
    const std::string key = lower(name);
    if (!raised.count(key)) out.push_back(name + ": allowed as raised but nothing raises it; take it off the list");
    else if (heard.count(key)) out.push_back(name + ": allowed as never heard but it is heard now; take it off the list");
  }
  return out;
}

}  // namespace names
