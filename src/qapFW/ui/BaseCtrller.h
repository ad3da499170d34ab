#pragma once
// The controller half of a page: it listens to logic events (registered in
// its run), sends requests through its logic and drives the view. It is an
// event dispatcher itself, and its listeners on every logic go when its page
// is removed.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Json.h"
#include "qapFW/logic/LogicBus.h"

class BaseView;

class BaseCtrller : public EventDispatcher, public EventOwner, public std::enable_shared_from_this<BaseCtrller> {
 public:
  BaseCtrller(std::string pageName, std::string moduleName, Json initParam);
  ~BaseCtrller() override = default;

  // Registers the controller's listeners and first requests (empty here).
  virtual void run() {}
  // After a scene page's replay of held-back events; false when the
  // controller has no such hook.
  virtual bool onEnter() { return false; }
  // The offline table's start with a rule kind; false when the controller has none.
  virtual bool initRobotInfo(int kind) { return false; }
  // Removes every listener of the pool from the logic it was added on.
  void removeAllEvent();
  // Binds the page's view (the page does, once, when it is built); false
  // (logged) when the view is not of the kind the controller drives.
  virtual bool bindView(const std::shared_ptr<BaseView>& v);

  // Adds a listener on this controller's logic (or another logic) under this owner.
  ListenerHandle listen(const std::string& name, LogicListener fn);
  ListenerHandle listen(const std::shared_ptr<LogicBus>& on, const std::string& name, LogicListener fn);

  std::string pageName;
  std::string moduleName;
  Json initParam;
  std::weak_ptr<BaseView> view;
  std::shared_ptr<LogicBus> logic;
  bool running = false;

 protected:
  void logWrongView() const;
};

using BaseCtrllerPtr = std::shared_ptr<BaseCtrller>;

// A controller typed by its view: getView() is the page's view as a V, so a
// controller never casts its view itself. The view's kind is checked once,
// when the page binds it. A controller that drives a logic of its own kind
// names it as L and reads it with getLogic().
template <class V, class L = LogicBus>
class TypedCtrller : public BaseCtrller {
 public:
  using ViewType = V;
  using LogicType = L;
  using BaseCtrller::BaseCtrller;

  bool bindView(const std::shared_ptr<BaseView>& v) override {
    auto typed = std::dynamic_pointer_cast<V>(v);
    if (v && !typed) {
      logWrongView();
      BaseCtrller::bindView(v);
      typedView_.reset();
      return false;
    }
    typedView_ = typed;
    return BaseCtrller::bindView(v);
  }
  // The page's view, null once it is gone.
  std::shared_ptr<V> getView() const { return typedView_.lock(); }
  // The controller's logic as an L; null when it has none or one of another kind.
  std::shared_ptr<L> getLogic() const {
    if constexpr (std::is_same_v<L, LogicBus>) return logic;
    else return std::dynamic_pointer_cast<L>(logic);
  }

 private:
  std::weak_ptr<V> typedView_;
};
