// The name checks on small made-up tables and sources (real files in a
// temporary folder), one case for each way names can fail to meet.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "names/LobbyFolders.h"
#include "names/NameChecks.h"
#include "platform/TempDir.h"

namespace {

using names::Reasons;

// Matches on a part of a problem, so the cases below need to give just enough of the text to tell
// one problem from another.
bool mentions(const std::vector<std::string>& problems, const std::string& part) {
  for (const auto& p : problems)
    if (p.find(part) != std::string::npos) return true;
  return false;
}

std::string lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += "  " + p + "\n";
  return out;
}

// Three operations: one opens a registered page, one a page not built, one is code only.
names::RouterTables smallRouter() {
  // showShop's page is unregistered but listed in notBuilt, and goBack opens no page, so the
  // untouched tables give no problem. named stays empty until a case fills it.
  names::RouterTables t;
  t.operations = {"showHome", "showShop", "goBack"};
  t.pageOf = [](const std::string& op) -> std::optional<std::string> {
    if (op == "showHome") return "HomePage";
    if (op == "showShop") return "ShopPage";
    return std::nullopt;
  };
  t.registered = [](const std::string& page) { return page == "HomePage"; };
  t.notBuilt = {{"showShop", "the shop"}};
  return t;
}

TEST(RouterNameCheck, AcceptsTheTablesAsTheyAre) {
  auto problems = names::routerProblems(smallRouter());
  EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST(RouterNameCheck, ReportsEachMismatch) {
  struct Case {
    const char* what;
    std::function<void(names::RouterTables&)> change;
    const char* expected;
  };
  // Each change breaks one rule. For instance, with every page registered, showHome was registered
  // before and goBack opens no page, so just the entry for showShop is reported.
  const Case cases[] = {
      {"a page missing and not listed", [](auto& t) { t.notBuilt.clear(); },
       "showShop: page ShopPage is not registered and not listed"},
      {"a listed page that is registered now (the list must shrink)",
       [](auto& t) { t.registered = [](const std::string&) { return true; }; }, "showShop: page ShopPage is registered now"},
      {"a listed name the router does not have", [](auto& t) { t.notBuilt["showGifts"] = "gifts"; },
       "showGifts: listed as not built but the router has no such operation"},
      {"a listed operation that opens no page", [](auto& t) { t.notBuilt["goBack"] = "?"; },
       "goBack: listed as not built but it opens no page"},
      {"a call naming an unknown operation", [](auto& t) { t.named["showHelp"].insert("a/File.cpp"); },
       "showHelp: named (a/File.cpp) but the router has no such operation"},
  };
  for (const auto& c : cases) {
    auto t = smallRouter();
    c.change(t);
    auto problems = names::routerProblems(t);
    EXPECT_EQ(problems.size(), 1u) << c.what << "\n" << lines(problems);
    EXPECT_TRUE(mentions(problems, c.expected)) << c.what << "\n" << lines(problems);
  }
}

// A source folder with every form the scan reads.
class EventNameCheck : public ::testing::Test {
 protected:
  // The three files are read as text and never compiled. Together they hold names that all find
  // their match or an entry in rules(), so a case can break one of them and expect one problem.
  void SetUp() override {
    // MSG_READY is defined here and raised from Bus.cpp, which tests constants shared between
    // files. The name inside raise() is a parameter with no known text, so it records nothing.
    write("logic/Bus.h", R"(
      struct Bus {
        static constexpr const char* MSG_READY = "MSG_READY";
        void raise(const char* name, const Json& m) { dispatchLogicEvent(LogicEvent{name, m}); }
      };)");
    // Things that must not count stand beside those that must: the listen in the comment and the
    // title inside Json. "MSG_SOCK_" + name gives a prefix. The loop reaches its event through the
    // copy ev of the bound name event, the second column of plain, whose cell MSG_READY_TABLE is a
    // constant defined further down.
    write("logic/Bus.cpp", R"(
      // listen("MSG_IN_A_COMMENT", ...) is no listener
      void Bus::onPacket(const Json& p) {
        if (handlers_.run(name, p)) return;
        dispatchLogicEvent("MSG_SOCK_" + name, p);
      }
      void Bus::start() {
        addHandler("pt_login_ack", &Bus::onLogin);
        dispatchEvent(LogicEvent{"MSG_Login", Json{{"title", "not an event"}}});
        raise(MSG_READY, {});
        raise("MSG_ROW_TABLE", {});
        raise("MSG_ROW_TEMPLATE", {});
        dispatchEventToCache("MSG_ONLY_RAISED", {});
        show("showShop");
        const std::pair<const char*, const char*> plain[] = {{"pt_ready_not", MSG_READY_TABLE}};
        for (const auto& [name, event] : plain) {
          std::string ev = event;
          addHandler(name, [this, ev](const Json& p) { dispatchLogicEvent(LogicEvent{ev, p}); });
        }
      }
      const char* MSG_READY_TABLE = "MSG_TableReady";)");
    // msg_login is spelled in lower case to meet MSG_Login by its folded key, and shown(...) is no
    // listening call. The names come by several routes: directly, after the logic object, from the
    // struct field event, from a list in the loop head, through listenRows and through the
    // template call listenRow<Page>.
    write("view/Page.cpp", R"(
      void Page::run() {
        listen("msg_login", [this](const LogicEvent& e) { shown("MSG_NOT_HEARD"); });
        listen(bus, "MSG_READY", fn);
        struct Row {
          const char* event;
          const char* handler;
        };
        const Row rows[] = {{"MSG_SOCK_pt_chat_not", "onChat"}, {"MSG_TableReady", "onReady"}};
        for (const Row& r : rows) listen(logic, r.event, bind(r.handler));
        logic->addLogicEvent("MSG_ONLY_HEARD", fn, *this);
        for (const char* name : {"MSG_READY", "MSG_Login"}) listen(name, fn);
        static const EventRow<Page> table[] = {{"MSG_ROW_TABLE", false, &Page::on, "on"}};
        listenRows(table);
        listenRow<Page>(true, "MSG_ROW_TEMPLATE", &Page::on, "on");
      })");
  }
  // Creates the missing folders and replaces the file's text. The stream is a temporary, closed at
  // the end of its statement, so the text is written out before a scan reads it.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(tmp.file(name)).parent_path());
    std::ofstream(tmp.file(name)) << text;
  }
  names::EventRules rules() const {
    // In the order of EventRules: heard but not raised, raised but not heard, packets. pt_chat_not
    // has to be a packet for MSG_SOCK_pt_chat_not to count as raised.
    return {{{"MSG_ONLY_HEARD", "raised by a page not built"}},
            {{"MSG_ONLY_RAISED", "heard by a page not built"}},
            {"pt_chat_not", "pt_login_ack", "pt_ready_not"}};
  }
  testutil::TempDir tmp;
};

TEST_F(EventNameCheck, ReadsEachFormOfRaisingAndHearing) {
  auto scan = names::scanSources(tmp.path());
  EXPECT_TRUE(scan.unresolved.empty()) << lines(scan.unresolved);
  std::set<std::string> raised, heard;
  for (const auto& [n, f] : scan.raised) raised.insert(n);
  for (const auto& [n, f] : scan.heard) heard.insert(n);
  EXPECT_EQ(raised, (std::set<std::string>{"MSG_Login", "MSG_READY", "MSG_ONLY_RAISED", "MSG_TableReady", "MSG_ROW_TABLE",
                                           "MSG_ROW_TEMPLATE"}));
  // The scan keeps spellings as written, so heard holds both msg_login and MSG_Login; folding
  // comes later, in eventProblems.
  EXPECT_EQ(heard, (std::set<std::string>{"msg_login", "MSG_Login", "MSG_READY", "MSG_SOCK_pt_chat_not", "MSG_TableReady",
                                          "MSG_ONLY_HEARD", "MSG_ROW_TABLE", "MSG_ROW_TEMPLATE"}));
  EXPECT_EQ(scan.prefixes.count("MSG_SOCK_"), 1u);
  EXPECT_EQ(scan.handled.count("pt_login_ack"), 1u);
  EXPECT_EQ(scan.operations.count("showShop"), 1u);
  EXPECT_EQ(scan.heard.at("MSG_TableReady"), (std::set<std::string>{"view/Page.cpp"}));

  auto problems = names::eventProblems(scan, rules());
  EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST_F(EventNameCheck, ReportsEachUnmatchedName) {
  // change edits the sources and changeRules the rules; a case leaves the one it does not need
  // empty.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void(names::EventRules&)> changeRules;
    const char* expected;
  };
  // In the handler case, addHandler puts pt_chat_not among the handled packets, so the prefix no
  // longer delivers MSG_SOCK_pt_chat_not and the heard name is left without a raise.
  const Case cases[] = {
      {"heard, never raised, not allowed", [] {}, [](auto& r) { r.heardNotRaised.clear(); },
       "MSG_ONLY_HEARD: heard (view/Page.cpp) but never raised"},
      {"raised, never heard, not allowed", [] {}, [](auto& r) { r.raisedNotHeard.clear(); },
       "MSG_ONLY_RAISED: raised (logic/Bus.cpp) but never heard"},
      {"heard under the packet prefix, no such packet", [] {}, [](auto& r) { r.packets.erase("pt_chat_not"); },
       "MSG_SOCK_pt_chat_not: heard (view/Page.cpp) but never raised: no packet pt_chat_not"},
      {"heard under the packet prefix, the packet has a handler",
       [this] { write("logic/Chat.cpp", R"(void f() { addHandler("pt_chat_not", h); })"); }, [](auto&) {},
       "packet pt_chat_not has a handler of its own"},
      {"an allowed name that is raised now", [this] { write("logic/More.cpp", R"(void f() { raise("MSG_ONLY_HEARD", {}); })"); },
       [](auto&) {}, "MSG_ONLY_HEARD: allowed as never raised but it is raised now"},
      {"an allowed name that is heard now",
       [this] { write("logic/More.cpp", R"(void f() { listen("MSG_ONLY_RAISED", fn); })"); }, [](auto&) {},
       "MSG_ONLY_RAISED: allowed as never heard but it is heard now"},
      {"an allowed name nothing hears any more", [] {}, [](auto& r) { r.heardNotRaised["MSG_GONE"] = "?"; },
       "MSG_GONE: allowed as heard but nothing hears it"},
      {"a loop over names read at run time",
       [this] { write("view/Rows.cpp", R"(void f() { for (const auto& name : namesFromAFile) listen(name, fn); })"); },
       [](auto&) {}, "a loop names events from namesFromAFile"},
      {"a row of a listen table with no raise",
       [this] { write("view/Rows.cpp", R"(
          struct Row { const char* event; int n; };
          void f() { const Row rows[] = {{"MSG_ROW_ONLY", 1}}; for (const Row& r : rows) listen(r.event, fn); })"); },
       [](auto&) {}, "MSG_ROW_ONLY: heard (view/Rows.cpp) but never raised"},
  };
  for (const auto& c : cases) {
    // The folder is shared by all cases of this test, so the files an earlier case may have
    // written go first; removing a file that is not there is no error.
    std::filesystem::remove(tmp.file("logic/Chat.cpp"));
    std::filesystem::remove(tmp.file("logic/More.cpp"));
    std::filesystem::remove(tmp.file("view/Rows.cpp"));
    c.change();
    auto r = rules();
    c.changeRules(r);
    auto scan = names::scanSources(tmp.path());
    auto problems = names::eventProblems(scan, r);
    // The loop over namesFromAFile shows only as an unresolved entry, so these are added before
    // the count.
    problems.insert(problems.end(), scan.unresolved.begin(), scan.unresolved.end());
    EXPECT_EQ(problems.size(), 1u) << c.what << "\n" << lines(problems);
    EXPECT_TRUE(mentions(problems, c.expected)) << c.what << "\n" << lines(problems);
  }
}

}  // namespace

// The lobby's folder rule on a made-up tree: each crossing is reported, and
// includes of the core, the shared folder, the folder itself and the
// lobby's header for games are not.
TEST(LobbyFolderCheck, ReportsEachIncludeAcrossFolders) {
  testutil::TempDir tmp;
  auto write = [&](const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(tmp.file(name)).parent_path());
    std::ofstream(tmp.file(name)) << text;
  };
  write("core/Logic.cpp", "#include \"moduleLobby/core/Logic.h\"\n#include \"moduleLobby/shop/Shop.h\"\n");
  write("core/Views.h", "#include \"moduleLobby/shared/Picture.h\"\n");
  write("shared/Picture.cpp", "#include \"moduleLobby/core/Logic.h\"\n#include \"moduleLobby/home/Scene.h\"\n");
  write("shop/Shop.cpp",
        "#include \"moduleLobby/shop/Shop.h\"\n#include \"moduleLobby/GameLobby.h\"\n"
        "#include \"moduleLobby/shared/Picture.h\"\n  #  include \"moduleLobby/rewards/Rules.h\"\n");
  // A file directly in the lobby folder belongs to no subfolder and is not read, so this include
  // is absent from the result.
  write("LobbyPages.cpp", "#include \"moduleLobby/shop/ShopPages.h\"\n");
  EXPECT_EQ(names::lobbyFolderCrossings(tmp.path()),
            (std::vector<std::string>{"core/Logic.cpp:2 -> shop", "core/Views.h:1 -> shared",
                                      "shared/Picture.cpp:2 -> home", "shop/Shop.cpp:4 -> rewards"}));
}
