#pragma once
// The owner of a loaded layout: a view, a pop-box owner or a dialog's owner
// record. Besides the names the layout binds (CCBOwner) it answers the hooks
// of a pop box.
#include <memory>
#include <string>

#include "qapFW/ui/CCBOwner.h"

class LayoutOwner : public CCBOwner {
 public:
  ~LayoutOwner() override = default;

  // Hooks of a pop-box owner (a view also answers them).
  virtual void onAssignVars() {}
  virtual void onAddToScene() {}
  virtual void onClosePopBox() {}
  // The back key or a mask touch; false when the owner has no such reaction.
  virtual bool onPressBack() { return false; }
  virtual bool onPressExit() { return false; }
};
