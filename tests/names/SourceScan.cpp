/*
 * Finds the event, handler and operation names in C++ sources by reading tokens, without parsing
 * the language. scanSources first tokenizes the .cpp and .h files and collects the string
 * constants of all of them, because a call in one file may name a constant of another. It then
 * runs a FileScan over each file: calls() records names written in the call itself, tableLoops()
 * those a range-for takes from a table or list, and both add to one shared SourceScan. A loop or
 * table that is recognised but cannot be read goes to unresolved.
 */
#include "names/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace names {

namespace {

// Punct also stands in for numbers, as "0", and character literals, as "'", so that they still
// take a place in an argument list.
struct Token {
  enum Kind { Str, Id, Punct } kind;
  std::string text;  // a literal's contents; an identifier's last component after "::"
};

using Tokens = std::vector<Token>;

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Comments go; literals, identifiers (A::B kept as B) and single punctuation
// characters stay. Adjacent literals ("a" "b") are one literal, as in C++.
Tokens tokenize(const std::string& s) {
  // Operators come out one character at a time: -> is "-" then ">", and == is two "=" tokens,
  // which the pattern NAME = value then does not match.
  Tokens out;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      while (i < n && s[i] != '\n') ++i;
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      i = e == std::string::npos ? n : e + 2;
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
      // The text between the quote and the "(" is the delimiter: R"x(a)x" ends at )x" and yields
      // a. With no "(" the scan of the file stops; with no end mark the literal runs to the end of
      // the text.
      size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t e = s.find(close, open + 1);
      if (e == std::string::npos) e = n;
      out.push_back({Token::Str, s.substr(open + 1, e - open - 1)});
      i = e == n ? n : e + close.size();
    } else if (c == '"') {
      std::string text;
      ++i;
      while (i < n && s[i] != '"' && s[i] != '\n') {
        // An escape keeps its backslash and takes the next character with it, so \" does not end
        // the literal.
        if (s[i] == '\\' && i + 1 < n) {
          text += s[i];
          ++i;
        }
        text += s[i++];
      }
      ++i;
      if (!out.empty() && out.back().kind == Token::Str)
        out.back().text += text;
      else
        out.push_back({Token::Str, text});
    } else if (c == '\'') {
      // The contents are skipped so that '"' cannot open a string literal.
      ++i;
      while (i < n && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
      ++i;
      out.push_back({Token::Punct, "'"});
    } else if (identStart(c)) {
      size_t b = i;
      // For logic::LogicEvent, b moves past each "::", leaving LogicEvent; a "::" not followed by
      // a name ends the identifier.
      while (i < n && (identChar(s[i]) || (s.compare(i, 2, "::") == 0 && i + 2 < n && identStart(s[i + 2])))) {
        if (s[i] == ':') {
          i += 2;
          b = i;
        } else {
          ++i;
        }
      }
      out.push_back({Token::Id, s.substr(b, i - b)});
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i < n && (identChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
      // The digits were read with their separators: the ' in 1'000 would otherwise start a
      // character literal.
      out.push_back({Token::Punct, "0"});
    } else {
      out.push_back({Token::Punct, std::string(1, c)});
      ++i;
    }
  }
  return out;
}

bool isPunct(const Token& t, const char* p) { return t.kind == Token::Punct && t.text == p; }
bool opens(const Token& t) { return t.kind == Token::Punct && (t.text == "(" || t.text == "{" || t.text == "["); }
bool closes(const Token& t) { return t.kind == Token::Punct && (t.text == ")" || t.text == "}" || t.text == "]"); }

// The index of the bracket closing the one at i (the last token when unbalanced).
size_t closing(const Tokens& t, size_t i) {
  // One depth serves all three kinds of bracket, so the source is taken to be well nested; < and >
  // do not count.
  int depth = 0;
  for (size_t j = i; j < t.size(); ++j) {
    if (opens(t[j])) ++depth;
    if (closes(t[j]) && --depth == 0) return j;
  }
  return t.empty() ? 0 : t.size() - 1;
}

// The arguments of the bracket at i as [begin, end) token ranges.
std::vector<std::pair<size_t, size_t>> arguments(const Tokens& t, size_t i) {
  // (a, {b, c}, g(d, e)) gives three ranges, since commas inside inner brackets are skipped. A
  // trailing comma adds no empty range, and () gives none.
  std::vector<std::pair<size_t, size_t>> out;
  const size_t end = closing(t, i);
  size_t begin = i + 1;
  int depth = 0;
  for (size_t j = i + 1; j < end; ++j) {
    if (opens(t[j])) ++depth;
    else if (closes(t[j])) --depth;
    else if (depth == 0 && isPunct(t[j], ",")) {
      out.emplace_back(begin, j);
      begin = j + 1;
    }
  }
  if (begin < end) out.emplace_back(begin, end);
  return out;
}

// LogicEvent is listed as well as the dispatch calls: in dispatchLogicEvent(LogicEvent{"X", m})
// the outer argument has no value of its own, and the inner brace records X.
const std::set<std::string> kRaise = {"dispatchLogicEvent",  "dispatchEventToCache",  "LogicEvent",       "raise",
                                      "dispatchLobbyEvent", "dispatchLobbyEventNow", "dispatchToUpdater"};
const std::set<std::string> kListen = {"listen", "listenRow", "addLogicEvent", "addEventListener"};
// Calls that listen to every row of a table of event rows, the event first
// in each row (the table controllers' EventRow).
const std::set<std::string> kRowListen = {"listenRows"};
const std::set<std::string> kHandler = {"addHandler", "addPacketHandler"};
const std::set<std::string> kOperation = {"show", "openRoute", "lobbyRoute"};

using Constants = std::map<std::string, std::string>;

// NAME = "text" followed by ; or , (constants and initialised fields).
void collectConstants(const Tokens& t, Constants& into) {
  // emplace keeps the first text found for a name, so in the global table the first file in path
  // order wins.
  for (size_t i = 0; i + 3 < t.size(); ++i) {
    if (t[i].kind == Token::Id && isPunct(t[i + 1], "=") && t[i + 2].kind == Token::Str &&
        (isPunct(t[i + 3], ";") || isPunct(t[i + 3], ",")))
      into.emplace(t[i].text, t[i + 2].text);
  }
}

// One file's view of the scan. It owns nothing: the tokens, constant tables and result must
// outlive it, and out is written for each file in turn.
struct FileScan {
  const Tokens& t;
  const Constants& local;
  const Constants& global;
  const std::string& file;
  SourceScan& out;

  // A literal, or an identifier naming a string constant (this file's first).
  std::optional<std::string> value(size_t i) const {
    if (t[i].kind == Token::Str) return t[i].text;
    if (t[i].kind != Token::Id) return std::nullopt;
    if (auto it = local.find(t[i].text); it != local.end()) return it->second;
    if (auto it = global.find(t[i].text); it != global.end()) return it->second;
    return std::nullopt;
  }

  // Callers compare the returned pointer with &out.raised or &out.heard to learn the kind of call;
  // null means a call of no interest.
  Sites* sitesOf(const std::string& callee) const {
    if (kRaise.count(callee)) return &out.raised;
    if (kListen.count(callee)) return &out.heard;
    if (kHandler.count(callee)) return &out.handled;
    if (kOperation.count(callee)) return &out.operations;
    return nullptr;
  }

  // The function named before the opening at i: `name(` or `name<...>(`;
  // "" when no name stands there.
  std::string calleeBefore(size_t i) const {
    // i must be at least 1. For listenRow<Page>( the walk goes back from > to its matching < and
    // then to listenRow.
    size_t k = i - 1;
    if (isPunct(t[k], ">")) {
      for (int depth = 0; k > 0; --k) {
        if (isPunct(t[k], ">")) ++depth;
        if (isPunct(t[k], "<") && --depth == 0) break;
      }
      if (k == 0) return "";
      --k;
    }
    return t[k].kind == Token::Id ? t[k].text : "";
  }

  // The name argument of a call: the first argument (a listen call may name
  // its logic first). A literal followed by + is a prefix.
  void calls() {
    for (size_t i = 1; i < t.size(); ++i) {
      if (!(isPunct(t[i], "(") || isPunct(t[i], "{"))) continue;
      const std::string callee = calleeBefore(i);
      const auto args = arguments(t, i);
      if (kRowListen.count(callee)) {
        if (args.size() == 1 && args[0].second - args[0].first == 1 && t[args[0].first].kind == Token::Id)
          rows(t[args[0].first].text, i, 0, out.heard);
        continue;
      }
      Sites* sites = sitesOf(callee);
      if (!sites) continue;
      // In listen(bus, "MSG_READY", fn) the first argument has no string value, so the second is
      // tried; the other calls name theirs first.
      const size_t candidates = sites == &out.heard ? 2 : 1;
      for (size_t a = 0; a < std::min(candidates, args.size()); ++a) {
        auto [b, e] = args[a];
        auto v = value(b);
        if (!v) continue;
        // "MSG_SOCK_" + name records the prefix MSG_SOCK_ for raises; for other calls a joined
        // name records nothing.
        if (e - b >= 2 && isPunct(t[b + 1], "+")) {
          if (sites == &out.raised) out.prefixes[*v].insert(file);
        } else if (e - b == 1) {
          (*sites)[*v].insert(file);
        }
        // The first argument with a value settles the call, so a later string is never taken for a
        // name.
        break;
      }
    }
  }

  // The column that a loop's call takes its name from: `row.field` (the
  // field's place in the row struct of this file) or a bound name of
  // `[a, b]`, also through one copy (`std::string ev = b;`).
  std::optional<size_t> column(size_t headBegin, size_t headEnd, size_t bodyBegin, size_t call,
                               std::pair<size_t, size_t> arg) const {
    auto [b, e] = arg;
    std::vector<std::string> head;
    for (size_t k = headBegin; k < headEnd; ++k) head.push_back(t[k].text);
    if (e - b == 3 && isPunct(t[b + 1], ".")) {
      const std::string var = t[b].text, field = t[b + 2].text;
      // for (const Row& r : rows): the type is two tokens before the name.
      auto at = std::find(head.begin(), head.end(), var);
      if (at == head.end() || at - head.begin() < 2) return std::nullopt;
      const std::string type = *(at - 2);
      for (size_t k = 0; k + 2 < t.size(); ++k) {
        if (!(t[k].kind == Token::Id && t[k].text == "struct" && t[k + 1].text == type && isPunct(t[k + 2], "{")))
          continue;
        std::vector<std::string> members;
        // The last identifier before each ; is taken as the member's name: struct Row { const
        // char* event; int n; } gives event, n, so r.event is column 0.
        std::string last;
        const size_t end = closing(t, k + 2);
        for (size_t m = k + 3; m < end; ++m) {
          if (t[m].kind == Token::Id) last = t[m].text;
          if (isPunct(t[m], ";")) members.push_back(last);
        }
        auto f = std::find(members.begin(), members.end(), field);
        if (f != members.end()) return size_t(f - members.begin());
      }
      return std::nullopt;
    }
    if (e - b != 1 || t[b].kind != Token::Id) return std::nullopt;
    // With [name, event] bound and std::string ev = event; in the body, a call on ev is followed
    // back to event, which is column 1.
    std::string name = t[b].text;
    for (size_t k = bodyBegin; k + 2 < call; ++k)
      if (t[k].kind == Token::Id && t[k].text == name && isPunct(t[k + 1], "=") && t[k + 2].kind == Token::Id)
        name = t[k + 2].text;
    auto open = std::find(head.begin(), head.end(), "[");
    if (open == head.end()) return std::nullopt;
    std::vector<std::string> bound;
    for (auto k = open + 1; k != head.end() && *k != "]"; ++k)
      if (*k != ",") bound.push_back(*k);
    auto f = std::find(bound.begin(), bound.end(), name);
    if (f == bound.end()) return std::nullopt;
    return size_t(f - bound.begin());
  }

  // for (... : TABLE) whose body raises or listens under a name taken from
  // the row: the rows of TABLE's initialiser give the names.
  void tableLoops() {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      if (!(t[i].kind == Token::Id && t[i].text == "for" && isPunct(t[i + 1], "("))) continue;
      const size_t headEnd = closing(t, i + 1);
      if (headEnd < 3) continue;
      // for (const char* name : {"A", "B"}): the list in place of a table.
      std::optional<size_t> inlineList;
      // The last token before ) is the table's name and the one before it must be the colon; a
      // longer expression such as obj.rows fails that test and is left alone.
      size_t colon = headEnd - 2;
      if (isPunct(t[headEnd - 1], "}")) {
        // Walks back from the } to its {, which takes the table's place; the colon then stands
        // just before it.
        size_t open = headEnd - 1;
        for (int depth = 0; open > i; --open) {
          if (closes(t[open])) ++depth;
          if (opens(t[open]) && --depth == 0) break;
        }
        if (open <= i + 2) continue;
        inlineList = open;
        colon = open - 1;
      } else if (t[headEnd - 1].kind != Token::Id) {
        continue;
      }
      if (!isPunct(t[colon], ":")) continue;
      const std::string table = inlineList ? "" : t[headEnd - 1].text;
      std::set<std::string> bound;
      for (size_t k = i + 2; k < colon; ++k)
        if (t[k].kind == Token::Id) bound.insert(t[k].text);
      size_t bodyEnd = headEnd + 1;
      if (bodyEnd < t.size() && isPunct(t[bodyEnd], "{")) {
        bodyEnd = closing(t, bodyEnd);
      } else {
        while (bodyEnd < t.size() && !isPunct(t[bodyEnd], ";")) ++bodyEnd;
      }
      for (size_t j = headEnd + 1; j + 1 < bodyEnd; ++j) {
        if (t[j].kind != Token::Id || !(isPunct(t[j + 1], "(") || isPunct(t[j + 1], "{"))) continue;
        Sites* sites = sitesOf(t[j].text);
        if (sites != &out.raised && sites != &out.heard) continue;
        const auto args = arguments(t, j + 1);
        for (size_t a = 0; a < std::min<size_t>(2, args.size()); ++a) {
          if (value(args[a].first)) break;  // a name written out: calls() has it
          if (inlineList && args[a].second - args[a].first == 1 && bound.count(t[args[a].first].text)) {
            for (auto [b, e] : arguments(t, *inlineList))
              if (auto v = value(b)) (*sites)[*v].insert(file);
            // The first call that names its event from the row settles the whole loop.
            goto nextLoop;
          }
          auto col = inlineList ? std::nullopt : column(i + 2, colon, headEnd + 1, j, args[a]);
          if (col) {
            rows(table, i, *col, *sites);
            goto nextLoop;
          }
          // The loop's own variable as the name, in a form not read above.
          const size_t width = args[a].second - args[a].first;
          // An argument unrelated to the loop, like a logic object, falls through to the next
          // argument.
          if ((width == 1 || (width == 3 && isPunct(t[args[a].first + 1], "."))) && bound.count(t[args[a].first].text)) {
            out.unresolved.push_back(file + ": a loop names events from " + (inlineList ? "a list" : table));
            goto nextLoop;
          }
        }
      }
      continue;
    nextLoop:;
    }
  }

  void rows(const std::string& table, size_t before, size_t col, Sites& sites) {
    // Searches upward from the use, so the nearest definition above it wins over one further up
    // with the same name.
    for (size_t q = before; q-- > 0;) {
      if (!(t[q].kind == Token::Id && t[q].text == table && q + 1 < t.size() &&
            (isPunct(t[q + 1], "[") || isPunct(t[q + 1], "="))))
        continue;
      size_t b = q + 1;
      while (b < before && !isPunct(t[b], "{")) ++b;
      if (b >= before) break;
      for (auto [rb, re] : arguments(t, b)) {
        if (!isPunct(t[rb], "{")) continue;
        const auto cells = arguments(t, rb);
        if (col < cells.size())
          if (auto v = value(cells[col].first)) sites[*v].insert(file);
      }
      return;
    }
    out.unresolved.push_back(file + ": table " + table);
  }
};

}  // namespace

std::string lower(std::string s) {
  // ASCII only, whatever the locale, so keys are the same on every machine.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

SourceScan scanSources(const std::string& folder) {
  namespace fs = std::filesystem;
  // Ordered by path, so constants and unresolved entries come out in the same order whatever order
  // the directory gives.
  std::map<std::string, Tokens> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files[fs::relative(entry.path(), folder).generic_string()] = tokenize(text.str());
  }
  Constants global;
  std::map<std::string, Constants> local;
  for (const auto& [file, tokens] : files) {
    collectConstants(tokens, local[file]);
    collectConstants(tokens, global);
  }
  SourceScan out;
  for (const auto& [file, tokens] : files) {
    FileScan scan{tokens, local[file], global, file, out};
    scan.calls();
    scan.tableLoops();
  }
  return out;
}

}  // namespace names
