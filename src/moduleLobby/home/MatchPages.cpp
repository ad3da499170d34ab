/*
 * Builds the texts of four kinds of match page and handles their two buttons. The kind fixed at
 * construction selects everything: texts() turns the lobby's match state or the page's own
 * parameters into name, rank and info, onInitView puts them into the labels, and the button
 * handlers choose where to go. Without a lobby logic the pages still show fallback texts.
 */
#include "moduleLobby/home/MatchPages.h"

#include "moduleLobby/core/LobbyLogic.h"
#include "qapFW/ui/BaseAudio.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {

// A match's name: the record's own, else the pending notice of that match,
// else the plain word.
std::string matchName(const Json& record, const LobbyLogic* lobby) {
  // The keys are tried in this order and the first non-empty text wins, so match_name_ goes before
  // name and matchName.
  for (const char* key : {"match_name_", "name", "matchName"})
    if (auto n = getString(record, key); !n.empty()) return n;
  if (lobby && lobby->matchData().is_array())
    for (const auto& e : lobby->matchData())
      if (getInt64(e, "match_id_") == getInt64(record, "match_id_"))
        if (auto n = getString(e, "match_name_"); !n.empty()) return n;
  return "比赛";
}

// A rank of 3 gives "第3名"; 0 or below gives an empty text, which callers use as the sign to put
// their own wording.
std::string rankText(const Json& rank) {
  const int64_t r = asInt64(rank);
  return r > 0 ? "第" + std::to_string(r) + "名" : "";
}

}  // namespace

MatchPage::MatchPage(Kind kind, std::string pageName, std::string moduleName, Json initParam)
    : BaseView(std::move(pageName), std::move(moduleName), std::move(initParam)), kind_(kind) {
  declareOutlet("labelName", labelName);
  declareOutlet("labelRank", labelRank);
  declareOutlet("labelInfo", labelInfo);
  declareOutlet("btnNext", btnNext);
  declareOutlet("btnBack", btnBack);
  declareCallback("onPressBack", [this] { onPressBack(); });
  declareCallback("onPressNext", [this] { onPressNext(); });
}

// Works the texts out anew on each call and changes nothing, so it can be used without the layout.
MatchPage::Texts MatchPage::texts() const {
  auto lobby = lobbyLogic();
  Texts t;
  switch (kind_) {
    case Kind::Result: {
      const Json result = lobby ? lobby->matchResult() : Json();
      t.name = matchName(result, lobby.get());
      t.rank = rankText(field(result, "rank_"));
      const std::string award = getString(result, "award_");
      t.info = award.empty() ? "比赛已经结束，感谢参赛！" : "获得奖励：" + award;
      if (t.rank.empty()) t.rank = "比赛结束";
      break;
    }
    case Kind::Loss: {
      t.name = matchName(initParam, lobby.get());
      // noti 1 means the match is still going on; any other value is treated as knocked out.
      if (getInt(initParam, "noti") == 1) {
        t.rank = "比赛还没有结束";
        t.info = "您有一场比赛还在进行，可以回到赛场接着比。";
      } else {
        t.rank = rankText(field(initParam, "rank_"));
        if (t.rank.empty()) t.rank = "很遗憾";
        t.info = "您已被淘汰，下次再接再厉！";
      }
      break;
    }
    case Kind::Hall: {
      t.name = "比赛场";
      // The conditional produces a temporary Json whose life this reference extends to the end of
      // the case.
      const Json& m = lobby ? lobby->matchState().record() : Json();
      const int64_t score = getInt64(m, "current_score_"), rank = getInt64(m, "current_rank_");
      // A positive rank is the sign of a running match: score 120 and rank 3 give "当前积分 120，当前排名
      // 第3名", while rank 0 gives the waiting text whatever the score.
      if (rank > 0) t.info = "当前积分 " + std::to_string(score) + "，当前排名 " + rankText(Json(rank));
      else t.info = "暂时没有正在进行的比赛，请稍后再来。";
      break;
    }
    case Kind::SignUp: {
      const Json& data = field(initParam, "data");
      t.name = matchName(data, lobby.get());
      t.info = "报名成功，比赛开始时会通知您。";
      break;
    }
  }
  return t;
}

void MatchPage::onInitView() {
  const Texts t = texts();
  // Each outlet is tested because a layout may leave it unset.
  if (labelName) labelName->setString(t.name);
  if (labelRank) labelRank->setString(t.rank);
  if (labelInfo) labelInfo->setString(t.info);
  // Only an unfinished match has a next round to go on to.
  if (btnNext) btnNext->setVisible(kind_ == Kind::Loss && getInt(initParam, "noti") == 1);
}

bool MatchPage::onPressBack() {
  baseAudio().playSound("audio_menu");
  if (kind_ == Kind::SignUp) {
    // The sign-up page is a pop-up, so only it is removed and the page beneath stays; the other
    // kinds leave for the lobby.
    if (auto* scenes = SceneManager::current()) scenes->removePopUp(pageName);
    return true;
  }
  if (auto lobby = lobbyLogic()) lobby->work().goBackToMain();
  return true;
}

void MatchPage::onPressNext() {
  baseAudio().playSound("audio_menu");
  auto lobby = lobbyLogic();
  if (!lobby) return;
  // The server answers with the match's state and its next round.
  lobby->pt_cl_match_require_status_req(initParam);
  lobby->work().goBackToMain();
}
