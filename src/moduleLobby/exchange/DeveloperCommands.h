#pragma once
// The hidden developer commands of the gift-code boxes, and what they need
// of the application: the environment switch and the end of the client.
// The application installs its host (setDeveloperCommandHost); without one a
// command is logged and does nothing.
#include <memory>
#include <string>

#include "moduleLobby/exchange/ExchangeRules.h"

class BaseView;

class DeveloperCommandHost {
 public:
  virtual ~DeveloperCommandHost() = default;
  // Switches the server environment and returns to the lobby logged out.
  virtual void switchEnv(int env) = 0;
  // Ends the client cleanly (its user defaults are stored by then).
  virtual void endApplication() = 0;
};

void setDeveloperCommandHost(std::shared_ptr<DeveloperCommandHost> host);

// Whether the developer commands answer: only while test mode is on.
bool developerCommandsOn();
// The rules of a gift-code box in this run (test mode, environment).
exchange::BoxRules giftCodeBoxRules(bool older);

// Runs a command other than Redeem and Invalid; view: the page that shows
// the version list. A command that ends the client stores its user default
// and flushes the defaults first.
void runDeveloperCommand(exchange::Command command, const std::shared_ptr<BaseView>& view);
