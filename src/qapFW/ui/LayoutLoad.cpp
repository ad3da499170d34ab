/*
 * Registers the owner in ccb under the controller name, if one is given, before the reader runs,
 * so the name is already known while the file loads.
 */
#include "qapFW/ui/LayoutLoad.h"

#include "qapFW/ui/CCBReader.h"
#include "qapFW/ui/LayoutOwner.h"
#include "qapFW/util/Log.h"

std::shared_ptr<engine::Node> loadLayoutForOwner(const std::string& file, const std::shared_ptr<LayoutOwner>& owner,
                                                 const std::string& docControllerName) {
  if (!docControllerName.empty() && owner) ccb.set(docControllerName, owner);
  auto root = CCBuilderReaderLoad(file, CCBProxy::create(), owner.get());
  if (!root) echoError("layout %s not loaded", file);
  return root;
}
