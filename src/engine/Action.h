#pragma once
// Actions change a node over time. An action starts when it is run on a node
// (Node::runAction) and is stepped by the frame's dt afterwards, so an action
// of d seconds run before frame 1 finishes in the frame where the summed dt
// reaches d. Composite actions hand time on exactly: in a Sequence the time
// left over when one step ends goes to the next step in the same frame.
//
// An action object runs on one node at a time; use clone() to run the same
// action on several nodes.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Animation.h"
#include "engine/Types.h"

namespace engine {

class Node;
class Sprite;
class Action;
class ActionInterval;
using ActionPtr = std::shared_ptr<Action>;
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class Action : public std::enable_shared_from_this<Action> {
 public:
  virtual ~Action() = default;

  // Binds the action to a node and resets its progress.
  virtual void startWithTarget(Node* target);
  // Ends the action (the node lets go of it).
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(double dt) = 0;
  // Sets the progress, 0..1 (1 = finished state).
  virtual void update(double t) {}
  virtual bool isDone() const = 0;
  virtual ActionPtr clone() const = 0;
  // Length in seconds (0 for instant actions, -1 for endless ones).
  virtual double duration() const = 0;
  // Seconds from now in which stepping the action changes nothing on the
  // screen: 0 for changes every frame (a move, a fade), the time to the
  // next frame of an animation, what is left of a delay. The frame loop
  // sleeps that long while nothing else is due.
  virtual double quietFor() const = 0;
  // The same at `time` seconds into the action, for actions that run inside
  // a composite (which moves them by progress, not by steps).
  virtual double quietAt(double time) const = 0;

  Node* target() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;

 private:
  friend class Node;
  uint64_t passStamp_ = 0;  // action pass it was started in (0: outside a pass)
};

// An action with a duration; subclasses implement update(t).
class ActionInterval : public Action {
 public:
  explicit ActionInterval(double d) : duration_(d < 0 ? 0 : d) {}
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override { return elapsed_ >= duration_; }
  double duration() const override { return duration_; }
  double quietFor() const override { return isDone() ? 0 : quietAt(elapsed_); }
  double elapsed() const { return elapsed_; }

 protected:
  double duration_;
  double elapsed_ = 0;
};

// An action that happens at once.
class ActionInstant : public ActionInterval {
 public:
  ActionInstant() : ActionInterval(0) {}
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  void update(double t) override;
  bool isDone() const override { return done_; }
  // It does its work on its next step.
  double quietAt(double) const override { return 0; }

 protected:
  virtual void execute() = 0;
  bool done_ = false;
};

// ---- Movement and shape ------------------------------------------------------

// An action that changes its node on every frame while it runs (a move, a
// scale, a fade, a tint): never quiet.
class Tween : public ActionInterval {
 public:
  using ActionInterval::ActionInterval;
  double quietAt(double) const override { return 0; }
};

class MoveTo : public Tween {
 public:
  MoveTo(double d, Vec2 to) : Tween(d), to_(to) {}
  static std::shared_ptr<MoveTo> create(double d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  Vec2 from_, to_;
};

class MoveBy : public Tween {
 public:
  MoveBy(double d, Vec2 by) : Tween(d), by_(by) {}
  static std::shared_ptr<MoveBy> create(double d, Vec2 by) { return std::make_shared<MoveBy>(d, by); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, by_); }

 private:
  Vec2 from_, by_;
};

class ScaleTo : public Tween {
 public:
  ScaleTo(double d, float sx, float sy) : Tween(d), toX_(sx), toY_(sy) {}
  static std::shared_ptr<ScaleTo> create(double d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
  static std::shared_ptr<ScaleTo> create(double d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, toX_, toY_); }

 protected:
  float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// Multiplies the scale by the factors over the duration: a scale to the
// start scale times the factors.
class ScaleBy : public ScaleTo {
 public:
  ScaleBy(double d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
  static std::shared_ptr<ScaleBy> create(double d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
  static std::shared_ptr<ScaleBy> create(double d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
  void startWithTarget(Node* target) override;
  ActionPtr clone() const override { return create(duration_, byX_, byY_); }

 private:
  float byX_, byY_;
};

// Turns to an angle by the shorter way round (degrees, clockwise).
class RotateTo : public Tween {
 public:
  RotateTo(double d, float deg) : Tween(d), to_(deg) {}
  static std::shared_ptr<RotateTo> create(double d, float deg) { return std::make_shared<RotateTo>(d, deg); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  float from_ = 0, to_, diff_ = 0;
};

class RotateBy : public Tween {
 public:
  RotateBy(double d, float deg) : Tween(d), by_(deg) {}
  static std::shared_ptr<RotateBy> create(double d, float deg) { return std::make_shared<RotateBy>(d, deg); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, by_); }

 private:
  float from_ = 0, by_;
};

// ---- Look --------------------------------------------------------------------

class FadeTo : public Tween {
 public:
  FadeTo(double d, uint8_t to) : Tween(d), to_(to) {}
  static std::shared_ptr<FadeTo> create(double d, uint8_t to) { return std::make_shared<FadeTo>(d, to); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 protected:
  uint8_t from_ = 255, to_;
};

class FadeIn : public FadeTo {
 public:
  explicit FadeIn(double d) : FadeTo(d, 255) {}
  static std::shared_ptr<FadeIn> create(double d) { return std::make_shared<FadeIn>(d); }
  ActionPtr clone() const override { return create(duration_); }
};

class FadeOut : public FadeTo {
 public:
  explicit FadeOut(double d) : FadeTo(d, 0) {}
  static std::shared_ptr<FadeOut> create(double d) { return std::make_shared<FadeOut>(d); }
  ActionPtr clone() const override { return create(duration_); }
};

class TintTo : public Tween {
 public:
  TintTo(double d, Color3B to) : Tween(d), to_(to) {}
  static std::shared_ptr<TintTo> create(double d, uint8_t r, uint8_t g, uint8_t b) {
    return std::make_shared<TintTo>(d, Color3B(r, g, b));
  }
  static std::shared_ptr<TintTo> create(double d, Color3B c) { return std::make_shared<TintTo>(d, c); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  Color3B from_, to_;
};

// Shows the frames of an animation on a sprite target.
class Animate : public ActionInterval {
 public:
  explicit Animate(AnimationPtr animation);
  static std::shared_ptr<Animate> create(AnimationPtr animation) { return std::make_shared<Animate>(std::move(animation)); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override { return create(animation_); }
  double quietAt(double time) const override;
  const AnimationPtr& animation() const { return animation_; }

 private:
  AnimationPtr animation_;
  std::shared_ptr<class SpriteFrame> original_;
  int lastIndex_ = -1;
};

class DelayTime : public ActionInterval {
 public:
  explicit DelayTime(double d) : ActionInterval(d) {}
  static std::shared_ptr<DelayTime> create(double d) { return std::make_shared<DelayTime>(d); }
  ActionPtr clone() const override { return create(duration_); }
  double quietAt(double time) const override { return std::max(0.0, duration_ - time); }
};

// ---- Instant -----------------------------------------------------------------

class CallFunc : public ActionInstant {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  static std::shared_ptr<CallFunc> create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
  ActionPtr clone() const override { return create(fn_); }

 protected:
  void execute() override;

 private:
  std::function<void()> fn_;
};

// A call that receives the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
  static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn) { return std::make_shared<CallFuncN>(std::move(fn)); }
  ActionPtr clone() const override { return create(fn_); }

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
 public:
  static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
  ActionPtr clone() const override { return create(); }

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
  ActionPtr clone() const override { return create(); }

 protected:
  void execute() override;
};

class Place : public ActionInstant {
 public:
  explicit Place(Vec2 p) : pos_(p) {}
  static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
  ActionPtr clone() const override { return create(pos_); }

 protected:
  void execute() override;

 private:
  Vec2 pos_;
};

// Removes the node from its parent (with clean-up by default).
class RemoveSelf : public ActionInstant {
 public:
  explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
  static std::shared_ptr<RemoveSelf> create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
  ActionPtr clone() const override { return create(cleanup_); }

 protected:
  void execute() override;

 private:
  bool cleanup_;
};

// Calls the function one frame after the action was run (never in the frame
// it was started in, even when run from a timer of that frame).
class NextFrame : public Action {
 public:
  explicit NextFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
  static std::shared_ptr<NextFrame> create(std::function<void()> fn) { return std::make_shared<NextFrame>(std::move(fn)); }
  void startWithTarget(Node* target) override;
  void step(double dt) override;
  bool isDone() const override { return done_; }
  ActionPtr clone() const override { return create(fn_); }
  double duration() const override { return 0; }
  // It calls its function on the next frame.
  double quietFor() const override { return 0; }
  double quietAt(double) const override { return 0; }

 private:
  std::function<void()> fn_;
  uint64_t startFrame_ = 0;
  bool done_ = false;
};

// ---- Composition -------------------------------------------------------------

// Runs the actions one after another. Each step must have a finite duration.
class Sequence : public ActionInterval {
 public:
  explicit Sequence(std::vector<ActionPtr> actions);
  static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions) { return std::make_shared<Sequence>(std::move(actions)); }
  template <class... A>
  static std::shared_ptr<Sequence> create(ActionPtr first, A... rest) {
    return create(std::vector<ActionPtr>{std::move(first), ActionPtr(std::move(rest))...});
  }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  double quietAt(double time) const override;

 private:
  std::vector<ActionPtr> actions_;
  std::vector<double> starts_;
  size_t started_ = 0;   // members started so far
  size_t finished_ = 0;  // members finished so far
};

// Runs the actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  explicit Spawn(std::vector<ActionPtr> actions);
  static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions) { return std::make_shared<Spawn>(std::move(actions)); }
  template <class... A>
  static std::shared_ptr<Spawn> create(ActionPtr first, A... rest) {
    return create(std::vector<ActionPtr>{std::move(first), ActionPtr(std::move(rest))...});
  }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  double quietAt(double time) const override;

 private:
  std::vector<ActionPtr> actions_;
  std::vector<bool> finished_;
};

// Runs an action `times` times.
class Repeat : public ActionInterval {
 public:
  Repeat(ActionPtr inner, unsigned times);
  static std::shared_ptr<Repeat> create(ActionPtr inner, unsigned times) { return std::make_shared<Repeat>(std::move(inner), times); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  double quietAt(double time) const override;

 private:
  ActionPtr inner_;
  unsigned times_;
  unsigned done_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
  static std::shared_ptr<RepeatForever> create(ActionPtr inner) { return std::make_shared<RepeatForever>(std::move(inner)); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(double dt) override;
  bool isDone() const override { return false; }
  ActionPtr clone() const override;
  double duration() const override { return -1; }
  double quietFor() const override { return inner_ ? inner_->quietFor() : 0; }
  double quietAt(double time) const override;

 private:
  ActionPtr inner_;
};

// ---- Easing ------------------------------------------------------------------

enum class EaseKind {
  Linear,
  ExponentialIn, ExponentialOut, ExponentialInOut,
  SineIn, SineOut, SineInOut,
  QuadIn, QuadOut,  // rate 2 of EaseIn/EaseOut
  BackOut,
  ElasticOut,
  BounceOut,
};
// The eased progress for a linear progress t (0..1); f(0) = 0 and f(1) = 1.
double ease(EaseKind kind, double t);

class EaseAction : public ActionInterval {
 public:
  EaseAction(ActionPtr inner, EaseKind kind);
  static std::shared_ptr<EaseAction> create(ActionPtr inner, EaseKind kind) { return std::make_shared<EaseAction>(std::move(inner), kind); }
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  ActionPtr clone() const override;
  // The eased inner action is moved by progress on every frame.
  double quietAt(double) const override { return 0; }

 private:
  ActionPtr inner_;
  EaseKind kind_;
};

// The named easings.
inline std::shared_ptr<EaseAction> EaseExponentialOut(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::ExponentialOut); }
inline std::shared_ptr<EaseAction> EaseExponentialIn(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::ExponentialIn); }
inline std::shared_ptr<EaseAction> EaseSineIn(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::SineIn); }
inline std::shared_ptr<EaseAction> EaseSineOut(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::SineOut); }
inline std::shared_ptr<EaseAction> EaseSineInOut(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::SineInOut); }
inline std::shared_ptr<EaseAction> EaseBackOut(ActionPtr a) { return EaseAction::create(std::move(a), EaseKind::BackOut); }

// Steps every running node's actions once a frame (the director calls it).
class ActionManager {
 public:
  static ActionManager& instance();
  // Steps the actions of every running node that has actions, in the order
  // the nodes first got actions. Actions started during this call are first
  // stepped in the next frame.
  void update(double dt);
  // Starts a frame (the director calls it before the frame's timers). When
  // update runs without it, update starts the frame itself.
  void beginFrame();
  // Frame counter (NextFrame uses it).
  uint64_t frame() const { return frame_; }
  bool isUpdating() const { return updating_; }
  uint64_t pass() const { return pass_; }
  void track(Node* node);  // the node has actions (Node::runAction calls this)
  void untrack(Node* node);
  size_t trackedCount() const { return nodes_.size(); }
  // Seconds in which no running action changes anything on the screen (the
  // smallest quietFor() of them); 0 when one changes every frame, infinity
  // when none runs.
  double quietFor() const;
  void reset();

 private:
  std::vector<std::weak_ptr<Node>> nodes_;
  uint64_t frame_ = 1;
  uint64_t pass_ = 0;
  bool begun_ = false;
  bool updating_ = false;
};

}  // namespace engine
