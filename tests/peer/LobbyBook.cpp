// The lobby half's books for the web services: exchanges spend the items
// the lobby keeps, rewards credit its coins, and the player's record is
// pushed, as the real services share one account store.
#include <chrono>
#include <future>
#include <mutex>

#include "peer/LobbyPeer.h"

namespace ddzpeer {

// The queue between the desk's callers and the lobby. `tasks` is touched only while `m` is held.
struct LobbyPeer::BookWork {
  std::mutex m;
  std::vector<std::function<void(LobbyPeer&)>> tasks;
};

// The returned desk holds the queue weakly, so it can outlive the lobby. It blocks its caller for
// up to three seconds until runBookWork performs the entry, so calling it on the thread that runs
// runBookWork would only time out.
LobbyPeer::BookDesk LobbyPeer::bookDesk() {
  if (!bookWork_) bookWork_ = std::make_shared<BookWork>();
  std::weak_ptr<BookWork> weak = bookWork_;
  return [weak](const Json& op) -> std::optional<Json> {
    auto promise = std::make_shared<std::promise<Json>>();
    std::future<Json> answer = promise->get_future();
    {
      auto work = weak.lock();
      if (!work) return std::nullopt;
      std::lock_guard<std::mutex> lock(work->m);
      work->tasks.push_back([op, promise](LobbyPeer& lobby) { promise->set_value(lobby.bookEntry(op)); });
    }
    if (answer.wait_for(std::chrono::seconds(3)) != std::future_status::ready) return std::nullopt;
    try {
      return answer.get();
    } catch (const std::future_error&) {
      return std::nullopt;  // the lobby went away with the task
    }
  };
}

void LobbyPeer::runBookWork() {
  if (!bookWork_) return;
  std::vector<std::function<void(LobbyPeer&)>> tasks;
  {
    // Swapping the list out lets the tasks run with the mutex free. Entries queued meanwhile wait
    // for the next call.
    std::lock_guard<std::mutex> lock(bookWork_->m);
    tasks.swap(bookWork_->tasks);
  }
  for (auto& t : tasks) t(*this);
}

Json LobbyPeer::bookEntry(const Json& op) {
  Account* a = account(getInt64(op, "uid"));
  if (!a) return {{"ok", false}, {"why", "no such account"}};
  const std::string kind = getString(op, "op");
  if (kind == "spend") {
    const int index = getInt(op, "index");
    const int64_t amount = getInt64(op, "amount");
    Json* item = nullptr;
    for (auto& i : a->items)
      if (getInt(i, "index_") == index) item = &i;
    // Index 80 is backed by the account's gift balance, not by its item record. With 5 held,
    // spending 3 leaves 2, while asking for 6 is refused with 5 left.
    const int64_t have = index == 80 ? a->gift : item ? getInt64(*item, "num_") : 0;
    if (amount < 0 || have < amount) return {{"ok", false}, {"left", have}};
    if (index == 80) a->gift = have - amount;
    else if (item) (*item)["num_"] = have - amount;
    // The push also copies the gift balance into item 80. Its result is ignored, so the spending
    // stands for a player without a link.
    pushUserDataChange(a->guid);
    return {{"ok", true}, {"left", have - amount}};
  }
  if (kind == "credit") {
    const int64_t coins = getInt64(op, "coins");
    if (coins < 0) return {{"ok", false}};
    a->money += coins;
    pushUserDataChange(a->guid);
    return {{"ok", true}, {"money", a->money}};
  }
  return {{"ok", false}, {"why", "unknown operation"}};
}

}  // namespace ddzpeer
