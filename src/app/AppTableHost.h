#pragma once
// The table controller's questions to the application controller (expression
// pictures downloaded, time in the background, the coin burst, the offline
// flag, the server text conversion) answered by the running controller.
#include <memory>

class BaseLogic;

// Installs the running controller as the table's application host, and the
// game sessions' host (AppGameHost) beside it.
void installAppTableHost(const std::weak_ptr<BaseLogic>& controller);
