#pragma once
// The images of the framework's shared dialogs and helpers. The framework
// draws them but the art is a module's: the module that owns it installs
// the record at start-up (the lobby, with its registration). A name left
// empty draws the engine's placeholder for a missing image.
#include <string>

namespace qap {

struct DialogArt {
  std::string closeButton;         // the small close button of a confirm box
  std::string plainTipsPanel;      // behind a tips list without a title
  std::string titledTipsPanel;     // behind a tips list with a title
  std::string topTipsStrip;        // behind a tip at the top of the screen
  std::string dropDownList;        // behind a drop-down list (9-slice 20,20,100,552)
  // The wait layer with a cancel button: its panel and close button, and
  // those of the edition with game number 13 (pressed image beside).
  std::string waitPanel, waitClose;
  std::string waitPanel13, waitClose13, waitClose13Pressed;
};

// The installed record (empty until a module installs one).
const DialogArt& dialogArt();
void installDialogArt(DialogArt art);

}  // namespace qap
