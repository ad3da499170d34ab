#include "moduleDdz/ctrllers/TableAppHost.h"

#include "qapFW/logic/Services.h"
#include "qapFW/ui/SceneManager.h"
#include "qapFW/util/Log.h"

namespace {
constexpr const char* kServiceName = "ddzTableApp";
}

std::string TableAppHost::gb2utf8(const std::string& text) { return text; }

void TableAppHost::showMessagePopup(int type, const std::string& text, int64_t need) {
  echoInfo("table message pop-up %d (need %d) has no host: %s", type, need, text);
}

bool TableAppHost::isPopUpOpen(const std::string& pageName) {
  SceneManager* scenes = SceneManager::current();
  return scenes && scenes->hasPopUp(pageName);
}

void TableAppHost::removePopUp(const std::string& pageName) {
  if (SceneManager* scenes = SceneManager::current()) scenes->removePopUp(pageName);
}

TableAppHost& tableAppHost() { return qap::moduleService<TableAppHost>(kServiceName); }

void setTableAppHost(std::shared_ptr<TableAppHost> host) { qap::setModuleService<TableAppHost>(kServiceName, std::move(host)); }
