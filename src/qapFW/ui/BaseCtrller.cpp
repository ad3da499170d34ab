/*
 * Ties a controller to its page's view and registers its logic listeners with the controller
 * itself as owner.
 */
#include "qapFW/ui/BaseCtrller.h"

#include "qapFW/util/Log.h"

BaseCtrller::BaseCtrller(std::string pageName_, std::string moduleName_, Json initParam_)
    : pageName(std::move(pageName_)), moduleName(std::move(moduleName_)), initParam(std::move(initParam_)) {}

void BaseCtrller::removeAllEvent() { handlerPool.removeAllListeners(); }

bool BaseCtrller::bindView(const std::shared_ptr<BaseView>& v) {
  // Held weakly: the page owns the view, and the controller must not keep it alive after the page
  // is removed.
  view = v;
  return true;
}

void BaseCtrller::logWrongView() const {
  echoError("%s: the controller's view is of another kind; it drives no view", pageName);
}

ListenerHandle BaseCtrller::listen(const std::string& name, LogicListener fn) { return listen(logic, name, std::move(fn)); }

ListenerHandle BaseCtrller::listen(const std::shared_ptr<LogicBus>& on, const std::string& name, LogicListener fn) {
  if (!on) {
    echoError("%s: no logic to listen on for %s", pageName, name);
    // Handle 0 here means that no listener was added.
    return 0;
  }
  return on->addLogicEvent(name, std::move(fn), *this);
}
