/*
 * Exercises event delivery at three levels: a bus with its queue for scene changes, the handler
 * pool through which an owner's listeners are removed, and the plain dispatcher. An event raised
 * while `SceneState::inTransition` is set goes into `eventCache` and is delivered by
 * `dispatchCachedEvent`. Listeners are registered together with an owner, whose pool keeps one
 * handle for each bus and event name. A last test covers the masking of secrets in logged packets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qapFW/logic/LogicBus.h"
#include "qapFW/logic/SceneState.h"

namespace {

struct Owner : EventOwner {};

struct BusFixture : ::testing::Test {
  SceneState scene;
  std::shared_ptr<LogicBus> bus = std::make_shared<LogicBus>();
  Owner owner;
  std::vector<std::string> got;

  // Records the name the event was dispatched under, which may differ in case from the name
  // registered here.
  void listen(const std::string& name) {
    bus->addLogicEvent(name, [this](const LogicEvent& e) { got.push_back(e.name); }, owner);
  }
};

// An owner that goes away takes its listeners with it: a later event must
// not reach a listener that points into the destroyed owner.
TEST_F(BusFixture, AnOwnerGoneTakesItsListenersWithIt) {
  // Declared outside the inner block, so the vector outlives the owner and a listener left behind
  // would show up as an entry instead of touching freed memory.
  std::vector<std::string> heard;
  {
    Owner shortLived;
    bus->addLogicEvent("MSG_A", [&heard](const LogicEvent& e) { heard.push_back(e.name); }, shortLived);
    bus->addLogicEvent("MSG_B", [&heard](const LogicEvent& e) { heard.push_back(e.name); }, shortLived);
    listen("MSG_A");
    ASSERT_EQ(bus->listenerCount(), 3u);
  }
  EXPECT_EQ(bus->listenerCount(), 1u);  // the fixture's owner keeps its own
  bus->dispatchLogicEvent("MSG_A", Json::object());
  bus->dispatchLogicEvent("MSG_B", Json::object());
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(got, std::vector<std::string>{"MSG_A"});
}

// A bus that is also the owner of listeners on itself ends without touching
// its own half-destroyed tables.
TEST(BusOwner, ABusListeningOnItselfEndsCleanly) {
  // Bases are destroyed in reverse order, so the owner half goes before the bus half. By then the
  // shared count is already zero, and a weak reference to the bus can no longer be locked.
  struct SelfListening : LogicBus, EventOwner {};
  auto bus = std::make_shared<SelfListening>();
  bus->addLogicEvent("MSG_A", [](const LogicEvent&) {}, *bus);
  EXPECT_NO_THROW(bus.reset());
}

TEST_F(BusFixture, NamesMatchWithoutRegardToCase) {
  listen("MSG_Sock_pt_lc_match_require_status_ack");
  bus->dispatchLogicEvent("MSG_SOCK_pt_lc_match_require_status_ack", Json{{"ret_", 1}});
  // The listener sees the sender's spelling, "SOCK", not the "Sock" it was registered with.
  EXPECT_EQ(got, std::vector<std::string>{"MSG_SOCK_pt_lc_match_require_status_ack"});
}

TEST_F(BusFixture, EventsHeldDuringTransitionArriveOnceAtReplay) {
  listen("X");
  scene.inTransition = true;
  bus->dispatchLogicEvent("X");
  EXPECT_TRUE(got.empty());
  // `inTransition` is still set here: the replay delivers even so, and the second replay finds the
  // queue empty.
  bus->dispatchCachedEvent();
  EXPECT_EQ(got, std::vector<std::string>{"X"});
  bus->dispatchCachedEvent();
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(bus->eventCache.empty());
}

TEST_F(BusFixture, EventsRaisedDuringReplayFollowTheQueuedOnes) {
  bus->addLogicEvent("X", [this](const LogicEvent& e) {
    got.push_back("X");
    bus->dispatchLogicEvent("Z");  // queued: the change still runs
  }, owner);
  listen("Y");
  listen("Z");
  scene.inTransition = true;
  bus->dispatchLogicEvent("X");
  bus->dispatchLogicEvent("Y");
  bus->dispatchCachedEvent();
  // Y was queued before the replay began, so Z, raised while X is handled, lines up behind it.
  // Immediate delivery would give X, Z, Y.
  EXPECT_EQ(got, (std::vector<std::string>{"X", "Y", "Z"}));
  EXPECT_TRUE(bus->eventCache.empty());
}

TEST_F(BusFixture, CachedEventWaitsForTheNextEntry) {
  listen("MSG_GAME_SOCKET_ERR");
  // Queued although no scene change is running; only the replay delivers it.
  bus->dispatchEventToCache("MSG_GAME_SOCKET_ERR", Json{{"info", "服务器连接出错"}});
  EXPECT_TRUE(got.empty());
  bus->dispatchCachedEvent();
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(BusFixture, OutsideATransitionDeliveryIsImmediate) {
  listen("X");
  bus->dispatchLogicEvent("X");
  EXPECT_EQ(got.size(), 1u);
  EXPECT_TRUE(bus->eventCache.empty());
}

TEST_F(BusFixture, ReplayThatNeverEmptiesStops) {
  // Each delivery queues the same event again, so the queue never drains and the replay needs a
  // limit of its own.
  bus->addLogicEvent("loop", [this](const LogicEvent&) { bus->dispatchEventToCache("loop"); }, owner);
  bus->dispatchEventToCache("loop");
  bus->dispatchCachedEvent();  // returns instead of spinning
  // The event queued by the last delivery is kept for the next replay, not dropped.
  EXPECT_EQ(bus->eventCache.size(), 1u);
}

TEST(HandlerPool, RemovesListenersFromEveryLogicItListensOn) {
  auto table = std::make_shared<LogicBus>();
  auto lobby = std::make_shared<LogicBus>();
  Owner owner;
  int calls = 0;
  table->addLogicEvent("MSG_SOCK_pt_bc_x", [&](const LogicEvent&) { ++calls; }, owner);
  lobby->addLogicEvent("MSG_SOCK_pt_lc_trumpet_not", [&](const LogicEvent&) { ++calls; }, owner);
  // The same name on both logics keeps two handles.
  table->addLogicEvent("msgEnterForeground", [&](const LogicEvent&) { ++calls; }, owner);
  lobby->addLogicEvent("msgEnterForeground", [&](const LogicEvent&) { ++calls; }, owner);
  // Four registrations under three names: "msgEnterForeground" counts twice because the bus is
  // part of the key. With the name alone as key, one handle would be lost and its listener could
  // not be removed.
  EXPECT_EQ(owner.handlerPool.size(), 4u);

  owner.handlerPool.removeAllListeners();
  EXPECT_EQ(table->listenerCount(), 0u);
  EXPECT_EQ(lobby->listenerCount(), 0u);
  table->dispatchLogicEvent("msgEnterForeground");
  lobby->dispatchLogicEvent("msgEnterForeground");
  lobby->dispatchLogicEvent("MSG_SOCK_pt_lc_trumpet_not");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(owner.handlerPool.size(), 4u);  // entries stay
  owner.handlerPool.removeAllListeners();   // a second removal is harmless
}

TEST(HandlerPool, SecondRegistrationReplacesTheFirstAndDroppedLogicsAreSkipped) {
  auto bus = std::make_shared<LogicBus>();
  Owner owner;
  std::vector<int> got;
  bus->addLogicEvent("E", [&](const LogicEvent&) { got.push_back(1); }, owner);
  // "E" and "e" are one name for the pool as well, so the second registration takes the first
  // one's place on the same bus and owner.
  bus->addLogicEvent("e", [&](const LogicEvent&) { got.push_back(2); }, owner);
  bus->dispatchLogicEvent("E");
  EXPECT_EQ(got, std::vector<int>{2});
  EXPECT_EQ(bus->listenerCount(), 1u);
  bus.reset();
  owner.handlerPool.removeAllListeners();  // the logic is gone: nothing to do
}

TEST(EventDispatcher, ListenerRemovedDuringDeliveryIsNotCalled) {
  EventDispatcher d;
  std::vector<int> got;
  // Captured by reference and filled in below, before the dispatch, so the first listener removes
  // the right handle.
  ListenerHandle second = 0;
  d.addEventListener("E", [&](const LogicEvent&) {
    got.push_back(1);
    d.removeEventListener(second);
    d.addEventListener("E", [&](const LogicEvent&) { got.push_back(3); });
  });
  second = d.addEventListener("E", [&](const LogicEvent&) { got.push_back(2); });
  d.dispatchEvent({"E", {}});
  // Neither 2 nor 3 appears: a listener removed during delivery is skipped, and one added during
  // delivery has to wait for a later event.
  EXPECT_EQ(got, std::vector<int>{1});
  // The handle was already removed during delivery, so a second removal reports false.
  EXPECT_FALSE(d.removeEventListener(second));

  // Removal by name and handle: the name must be the one it was added under.
  ListenerHandle h = d.addEventListener("Other", [&](const LogicEvent&) { got.push_back(4); });
  // A failed removal leaves the listener in place, which is why the next one, under the right name
  // in other letters, still succeeds.
  EXPECT_FALSE(d.removeEventListener("E", h));
  EXPECT_TRUE(d.removeEventListener("OTHER", h));
  d.dispatchEvent({"Other", {}});
  EXPECT_EQ(got, std::vector<int>{1});
}

TEST(DumpForLog, MasksSecrets) {
  // One secret sits at the top level and one inside a nested object, so masking has to go down
  // into nested values.
  Json p = {{"opcode", "pt_cl_x"}, {"password_", "abc"}, {"inner", {{"ply_ticket_", "T"}, {"n", 1}}}};
  std::string s = dumpForLog(p);
  EXPECT_EQ(s.find("abc"), std::string::npos);
  // Searched with its quotes, since a bare T could turn up elsewhere in the text.
  EXPECT_EQ(s.find("\"T\""), std::string::npos);
  EXPECT_NE(s.find("pt_cl_x"), std::string::npos);
}

}  // namespace
