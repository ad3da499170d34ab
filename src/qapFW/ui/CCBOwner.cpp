/*
 * Keeps an owner's callbacks, outlet setters and bound nodes in tables keyed by name, which the
 * layout loader consults when it connects a layout.
 */
#include "qapFW/ui/CCBOwner.h"

#include "qapFW/util/Log.h"

// Only the token's lifetime matters, not its value.
CCBOwner::CCBOwner() : alive_(std::make_shared<int>(0)) {}

CCBOwner::~CCBOwner() = default;

void CCBOwner::declareCallback(const std::string& name, Callback fn) {
  if (fn) callbacks_[name] = std::move(fn);
}

bool CCBOwner::hasCallback(const std::string& name) const { return callbacks_.count(name) > 0; }

const CCBOwner::Callback* CCBOwner::findCallback(const std::string& name) const {
  auto it = callbacks_.find(name);
  return it == callbacks_.end() ? nullptr : &it->second;
}

void CCBOwner::assignOutlet(const std::string& name, const engine::NodePtr& node) {
  // Stored even when the setter rejects the node's kind; a repeated name replaces the earlier
  // node.
  outlets_[name] = node;
  auto it = outletSetters_.find(name);
  if (it != outletSetters_.end()) it->second(node);
}

engine::NodePtr CCBOwner::outlet(const std::string& name) const {
  auto it = outlets_.find(name);
  return it == outlets_.end() ? nullptr : it->second;
}

void CCBOwner::warnOutletKind(const std::string& name) {
  echoInfo("WARNING: layout outlet %s is not of the kind its member takes", name);
}
