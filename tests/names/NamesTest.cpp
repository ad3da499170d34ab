#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <type_traits>

#include "app/Modules.h"
#include "moduleLobby/home/LobbySceneCtrller.h"
#include "moduleTable/logics/GameLogic.h"
#include "moduleTable/views/ChatLayer.h"
#include "names/LobbyFolders.h"
#include "names/RealNames.h"
#include "qapFW/logic/Services.h"
#include "qapFW/ui/BasePage.h"
#include "support/RecordingAppController.h"

namespace {

using names::Reasons;

// The lobby's show operations whose page is not built yet, with the work that
// builds it. An entry goes when its page is registered.
const Reasons kNotBuilt = {
    // Offered by the router, opened by no screen, and described nowhere
    // further than their route: they stay unbuilt.
    {"showLoadingScene", "the mini-game loading page"},
    {"showMiniGameList", "the mini-game list"},
    {"showGaoGaoLayer", "the login announcement"},
    {"showNewbieGuide", "the newbie guide"},
    {"showGameList", "the code-built game list"},
};

// Events heard that nothing raises yet, with what raises them.
const Reasons kHeardNotRaised = {
    {"MSG_DEMO_INFO", "whoever drives the page demo: its line shows the text sent to it"},
};

// Events raised that nothing hears yet, with what hears them.
const Reasons kRaisedNotHeard = {
    {"MSG_HTTP_ShopDataVip", "the shop's VIP packs (not built yet)"},
    {"MSG_BUY_ONCELIBAO", "the first-recharge and one-time pack pop-ups (not built yet)"},
    {"MSG_HTTP_HelpDesk", "a page that shows the help desk's contacts as they arrive; the pages read them when built"},
    {"MSG_Socket_pt_lc_send_friend_msg_not", "a mail mark; the lobby scene shows none"},
    {"MSG_PLUGIN_ASSET_PROGRESS", "the mini-game packages (not built yet)"},
    {"MSG_PLUGIN_ASSET_SUCCESS", "the mini-game packages (not built yet)"},
    {"MSG_PLUGIN_ASSET_ERROR", "the mini-game packages (not built yet)"},
    {"MSG_RES_LAZY_DOWNLOAD", "a page that waits for a lazy download; none does"},
    {"MSG_MAINGAME_LOADING", "a loading text while the game server logs in; no page shows it"},
    {"MSG_Socket_CreateTable", "a table-creation screen; no game has one"},
    {"MSG_Socket_pt_lc_match_round_avoid_notf", "the match pages, which are stand-ins"},
    {"MSG_Socket_pt_lc_match_round_end_notf", "the match pages, which are stand-ins"},
    {"msgEnterBack", "pages that react to the background; none does"},
    {"msgEnterFore", "pages that react to the foreground; none does (the table hears msgEnterForeground)"},
};

std::string lines(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += "  " + p + "\n";
  return out;
}

TEST(RouterNames, EveryOperationOpensARegisteredPageOrIsListedAsNotBuilt) {
  auto problems = names::routerProblems(names::clientRouter(kNotBuilt));
  qap::reset();
  EXPECT_TRUE(problems.empty()) << lines(problems);
}

TEST(EventNames, EveryEventHeardIsRaisedAndEveryEventRaisedIsHeard) {
  const auto& scan = names::clientSources();
  EXPECT_TRUE(scan.unresolved.empty()) << lines(scan.unresolved);
  auto problems = names::eventProblems(scan, {kHeardNotRaised, kRaisedNotHeard, names::clientPackets()});
  EXPECT_TRUE(problems.empty()) << lines(problems);
}

// Without their entries, the event heard from a page not built and the event
// raised for pages not built are reported, each at its file.
TEST(EventNames, AnEventWithoutItsEntryIsReported) {
  names::EventRules rules{kHeardNotRaised, kRaisedNotHeard, names::clientPackets()};
  rules.heardNotRaised.erase("MSG_DEMO_INFO");
  rules.raisedNotHeard.erase("MSG_HTTP_ShopDataVip");
  auto problems = names::eventProblems(names::clientSources(), rules);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "MSG_DEMO_INFO: heard (app/PageDemo.cpp) but never raised",
                          "MSG_HTTP_ShopDataVip: raised (moduleLobby/core/LobbyShop.cpp) but never heard"}));
}

// The pages of the registry whose controller does not take the view made
// with it, or whose view does not take that controller: a typed controller
// or view given the other half of another kind would drive or read nothing.
std::vector<std::string> pairingProblems(const PageRegistry& pages) {
  std::vector<std::string> out;
  for (const auto& [module, page] : pages.pages()) {
    const std::string name = module + "." + page;
    auto view = pages.makeView(module, page, Json::object());
    auto ctrller = pages.makeCtrller(module, page, Json::object());
    if (!view || !ctrller) {
      out.push_back(name + ": no view or no controller");
      continue;
    }
    if (!ctrller->bindView(view)) out.push_back(name + ": the controller drives another kind of view");
    if (!view->bindCtrller(ctrller)) out.push_back(name + ": the view reads another kind of controller");
  }
  return out;
}

// Each registered page's controller drives the view registered with it, and
// each view reads the controller registered with it.
TEST(PageNames, EachRegisteredControllerTakesItsRegisteredView) {
  qap::reset();
  qap::services().app = std::make_shared<testutil::RecordingAppController>();
  registerModules();
  ASSERT_FALSE(PageRegistry::instance().pages().empty());
  auto problems = pairingProblems(PageRegistry::instance());
  EXPECT_TRUE(problems.empty()) << lines(problems);

  // Pairings that only a cast could join, registered past the typed add's
  // compile-time check: each half of another kind is reported.
  auto& pages = PageRegistry::instance();
  auto make = [](auto tag) {
    using T = typename decltype(tag)::type;
    return [](const std::string& p, const std::string& m, const Json& i) { return std::make_shared<T>(p, m, i); };
  };
  pages.add("testModule", "ChatWithLobbyCtrller", make(std::type_identity<ChatLayer>{}),
            make(std::type_identity<LobbySceneCtrller>{}));
  pages.add("testModule", "PlainViewOfChatCtrller", make(std::type_identity<BaseView>{}),
            make(std::type_identity<ChatLayerCtrller>{}));
  pages.add("testModule", "ChatWithPlainCtrller", make(std::type_identity<ChatLayer>{}),
            make(std::type_identity<BaseCtrller>{}));
  problems = pairingProblems(pages);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "testModule.ChatWithLobbyCtrller: the controller drives another kind of view",
                          "testModule.ChatWithLobbyCtrller: the view reads another kind of controller",
                          "testModule.ChatWithPlainCtrller: the view reads another kind of controller",
                          "testModule.PlainViewOfChatCtrller: the controller drives another kind of view"}))
      << lines(problems);
  qap::reset();
}

// Casts to a controller or a logic kind in the modules' views and
// controllers, as "file:line"; each half of a page reaches the other and its
// logic typed (TypedView, TypedCtrller) instead.
std::vector<std::string> halfCasts(const std::filesystem::path& src) {
  static const std::regex cast(R"((dynamic_cast|dynamic_pointer_cast|static_cast|static_pointer_cast)<\s*(\w+::)*\w*(Ctrller|Logic)\b)");
  std::vector<std::string> out;
  // A module's pages are in its views/ and ctrllers/; the lobby's in its
  // feature folders, every folder beside its core.
  std::vector<std::filesystem::path> dirs;
  for (const auto& module : std::filesystem::directory_iterator(src))
    for (const char* half : {"views", "ctrllers"}) dirs.push_back(module.path() / half);
  for (const auto& feature : std::filesystem::directory_iterator(src / "moduleLobby"))
    if (feature.is_directory() && feature.path().filename() != "core") dirs.push_back(feature.path());
  for (const auto& dir : dirs) {
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(file.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n)
        if (std::regex_search(line, cast))
          out.push_back(std::filesystem::relative(file.path(), src).string() + ":" + std::to_string(n));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(PageNames, NoViewOrControllerCastsToAControllerOrALogic) {
  std::vector<std::string> casts = halfCasts(std::filesystem::path(DDZ_SOURCE_DIR) / "src");
  EXPECT_TRUE(casts.empty()) << lines(casts);
}

// The lobby's feature folders stay apart: no include runs from one feature
// into another, nor from the core into a feature.
TEST(LobbyFolders, NoFeatureIncludesAnotherAndTheCoreIncludesNone) {
  const auto lobby = std::filesystem::path(DDZ_SOURCE_DIR) / "src" / "moduleLobby";
  ASSERT_TRUE(std::filesystem::is_directory(lobby / "core"));
  const std::vector<std::string> crossings = names::lobbyFolderCrossings(lobby.string());
  EXPECT_TRUE(crossings.empty()) << lines(crossings);
}

}  // namespace
