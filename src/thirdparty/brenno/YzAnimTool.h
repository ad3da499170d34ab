#pragma once
// The partner's start-up splash: frame animations from a frame sheet under
// "thirdparty/" (a property list of frames with its image), and the splash
// itself played at the centre of a scene.
#include <functional>
#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Node.h"

class YzAnimTool {
 public:
  // Loads "thirdparty/" + sheet + ".plist" into the frame cache, takes the
  // frames prefix + n + "." + ext from the first number up until one is
  // missing or, when last is above 1, n passes last, drops the sheet's
  // frames from the cache again and returns a one-shot animation (null when
  // the sheet has none of them).
  static engine::AnimationPtr CreateAnimByPng(const std::string& sheet = "SplashScreen", float delay = 0.05f,
                                              const std::string& ext = "png", const std::string& prefix = "",
                                              int first = 1, int last = 100, bool restore = false);
  // The same animation repeated forever.
  static engine::ActionPtr CreateRptAnimByPng(const std::string& sheet = "SplashScreen", float delay = 0.05f,
                                              const std::string& ext = "png", const std::string& prefix = "",
                                              int first = 1, int last = 100, bool restore = false);
  // An empty sprite at the centre of the parent (the running scene when
  // null), at depth 1000, plays the "SplashScreen" frames at 0.05 s each;
  // then the sprite goes and done runs.
  static void PlayStartSplash(std::shared_ptr<engine::Node> parent, std::function<void()> done);

  // The frames of a sheet by name; the number added (0, logged, for a bad sheet).
  static int loadSheet(const std::string& plistFile, std::vector<std::string>* names = nullptr);
};
