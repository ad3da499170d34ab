#pragma once
// The only scene state that the logics read: whether a scene change
// is running. The scene manager derives from this and registers itself as the
// current one; logics hold events back while inTransition is set.
class SceneState {
 public:
  SceneState();
  virtual ~SceneState();
  SceneState(const SceneState&) = delete;
  SceneState& operator=(const SceneState&) = delete;

  bool inTransition = false;

  // The most recently created scene state that still exists, or null.
  static SceneState* current();
  // True while the current scene state has a scene change running.
  static bool sceneInTransition();
};
