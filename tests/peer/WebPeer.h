#pragma once
// The web half of the local server: the mall, the login gateway, the
// static-content service and the activity service on one loopback HTTP
// server, answering with JSON fixtures and checking the signatures of the
// signed requests with the client's signing keys (res/settings/keys.json).
// Each service lives under its own folder: /login/, /pay/, /web/, /activity/;
// pointUrlTable() points the client's request templates at them.
//
// A payment notice (POST /pay/order/notify with uid and boxId, as a payment
// provider tells the mall) credits the pack's coins: the credit is queued and
// handed to the lobby half on the test's thread (takeCredits), which then
// pushes the player's new record.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "peer/FeedbackWeb.h"
#include "platform/Json.h"
#include "support/LocalHttpServer.h"

namespace ddzpeer {

class AccountBook;
class ShopWeb;

class WebPeer : public testsupport::LocalHttpServer {
 public:
  // keysPath: the client's key file; the default is the source tree's.
  // port 0: the kernel picks one; listening() tells whether it could bind.
  explicit WebPeer(const std::string& keysPath = defaultKeysPath(), int port = 0);
  bool listening() const { return listening_; }
  ~WebPeer() override { stop(); }
  static std::string defaultKeysPath();

  // One request as the server saw it.
  struct Request {
    std::string method, path;
    std::map<std::string, std::string> params;
    bool signatureOk = true;  // false when a signed request failed its check
  };
  std::vector<Request> requests();
  // How many requests requests() keeps (0: none); the oldest are dropped.
  void setHistoryLimit(size_t n);
  size_t keptRequests();
  // The last request of a path ("" method and path when none came).
  Request last(const std::string& path);
  size_t count(const std::string& path);
  size_t badSignatures();

  // One line per request answered, unknown addresses included
  // ("GET /web/get/user/info 200"; the query, with its tickets, is left
  // out), taken in order on the caller's thread.
  std::vector<std::string> takeLog();

  // Writes the service folders of this server into the client's URL table.
  void pointUrlTable();

  // A coin credit owed to a player after a payment notice (or a claimed
  // recharge reward); monthCard: the order bought a month card, which the
  // lobby half then runs (its daily claim pays the coins).
  struct Credit {
    int64_t uid = 0;
    int64_t boxId = 0;
    int64_t coins = 0;
    bool monthCard = false;
  };
  std::vector<Credit> takeCredits();
  void credit(const Credit& c);

  // The activity and push lists of the local server: three activities and
  // three messages (a text, an image, a web page) with their styling, whose
  // icons, pictures and pages this server serves.
  Json sampleActivities();
  Json samplePushes();
  // "activities sample|none|JSON" and "push sample|none|JSON" set those
  // lists; the answer to show, or no value for a line that is neither.
  std::optional<std::string> activityCommand(const std::string& line);
  static const char* activityCommandHelp();
  // The exchange goods of the local server: five goods of both paying items
  // (one without stock of each kind), whose pictures this server serves.
  Json sampleGoods();
  // "promotion promoter|bound|neither" sets the promotion state; no value
  // for a line that is none of these.
  std::optional<std::string> exchangeCommand(const std::string& line);
  static const char* exchangeCommandHelp();
  // The feedback service (the player's feedback and the replies set by command).
  FeedbackDesk feedback;
  // The lobby half's account books (LobbyPeer::bookDesk), set before the
  // client asks: exchanges spend the account's vouchers and ingots, gift
  // codes and the promotion award credit its coins. Without it the
  // exchange keeps the "holdings" fixture and rewards credit nothing.
  std::function<std::optional<Json>(const Json& op)> lobbyBook;

  // Fixtures (set them before the client asks; guarded by the server's lock
  // through set()/fixture()).
  void set(const std::string& name, const Json& value);
  Json fixture(const std::string& name);
  bool hasFixture(const std::string& name);
  // For the services of other files: a request noted as seen (with whether
  // its signature held), and a signing key of the key file by role.
  void note(const httplib::Request& r, bool signatureOk);
  std::string signingKey(const std::string& role) { return key(role); }
  // Per account: the free rename, the bound phone and the chosen face
  // (AccountBook.h), which the account services answer from and set.
  AccountBook& accountBook() { return *accounts_; }
  std::shared_ptr<AccountBook> sharedAccountBook() { return accounts_; }
  // The six default faces of the avatar chooser, served by this server.
  Json sampleFaces();
  // The shop's charge record, limit text and pack icons (ShopWeb.h).
  ShopWeb& shop() { return *shop_; }

  // The fixture names and their defaults: "shop/<boxtype>" (the sl list),
  // "doubleChest", "activity", "payAward", "helpDesk",
  // "notice", "push", "newTask", "evaluate", and
  // "onlineParam/<name>" (the online parameters of a package; -1, the
  // service's "none", when unset), "phoneCode" (the answer to a well-signed
  // SMS code request, such as a refusal; unset: the code is sent); the update check, the mini-game
  // catalogue and the package zips: peer/UpdateWeb.h.
 private:
  friend void registerUpdateService(WebPeer& peer);
  // The activity service: list, pages and pictures (ActivityWeb.cpp).
  void addActivityService();
  // Goods, exchange, records, gift codes, promotion and voucher goods
  // (ExchangeWeb.cpp). Fixtures: "goods", "holdings" ({"56", "80"}),
  // "exchangeRet" (a number forces the exchange's ret), "exchangeRecords",
  // "giftCodes" (code -> reply), "promotion", "promotionAward", "promoteReply"
  // (an object answers the own-code request), "cardTypes",
  // "goldRet", "orderRecords/<type>" (the voucher-goods record list of a type).
  void addExchangeService();
  // Binding status, rename count and commit, faces (AccountWeb.cpp).
  void addAccountService();
  void record(Request r);
  bool check(const std::string& expected, const std::string& given);
  std::string key(const std::string& role);

  bool listening_ = false;
  Json keys_ = Json::object();
  Json fixtures_ = Json::object();
  std::vector<Request> requests_;
  size_t history_ = 100000;
  std::vector<Credit> credits_;
  std::vector<std::string> log_;
  std::shared_ptr<ShopWeb> shop_;
  std::shared_ptr<AccountBook> accounts_;
};

}  // namespace ddzpeer
