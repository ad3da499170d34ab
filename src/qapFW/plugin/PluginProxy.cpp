#include "qapFW/plugin/PluginProxy.h"

namespace {
HostOs& osSlot() {
  static HostOs os = HostOs::Desktop;
  return os;
}
std::shared_ptr<PluginProxy>& instanceSlot() {
  static std::shared_ptr<PluginProxy> proxy;
  return proxy;
}
PluginProxy::Factory& factorySlot() {
  static PluginProxy::Factory factory;
  return factory;
}
}  // namespace

HostOs hostOs() { return osSlot(); }
void setHostOs(HostOs os) { osSlot() = os; }

std::shared_ptr<PluginProxy> PluginProxy::getInstance() { return instanceSlot(); }
void PluginProxy::setInstance(std::shared_ptr<PluginProxy> proxy) { instanceSlot() = std::move(proxy); }
void PluginProxy::setSkipPluginFactory(Factory factory) { factorySlot() = std::move(factory); }
std::shared_ptr<PluginProxy> PluginProxy::makeSkipPluginProxy() {
  auto& f = factorySlot();
  return f ? f() : nullptr;
}
