/*
 * Carries out timed changes to nodes: ActionManager::update asks running nodes to step their
 * actions, and ActionInterval::step turns summed time into progress that update() applies. Tweens
 * read the node's state in startWithTarget and compute each value from that start, so a start must
 * come before any update. Sequence, Spawn, Repeat and EaseAction drive their inner actions by
 * progress, while RepeatForever drives its own by steps. stop() clears target_, which composites
 * test after an inner call to learn whether they were ended meanwhile. The quietAt methods follow
 * the same timing to tell how long the picture stays unchanged.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "platform/Log.h"

namespace engine {

namespace {
// Summed frame times carry rounding error (ten steps of 0.1 give
// 0.9999999999999999); progress this close to the end counts as the end.
constexpr double kTimeEpsilon = 1e-7;

// Returns exactly 1 at the end, so callers can test for it with t >= 1. A zero duration counts as
// finished at once, which also avoids dividing by zero, and negative elapsed time gives 0.
double progressOf(double elapsed, double duration) {
  if (duration <= 0 || elapsed >= duration - kTimeEpsilon) return 1;
  return std::max(0.0, elapsed / duration);
}

// Returns b itself at the end, since a + (b - a) can miss b by a rounding error.
float lerp(float a, float b, double t) { return t >= 1 ? b : float(a + (b - a) * t); }
// Rounds to the nearest byte: 255 to 0 at t = 0.5 gives 127.5, stored as 128. The clamp comes
// before the cast because a value outside 0..255 would wrap round.
uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
  if (t >= 1) return b;
  return uint8_t(std::clamp(std::lround(a + (double(b) - a) * t), 0L, 255L));
}
}  // namespace

// ---- Base -----------------------------------------------------------------------

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(double dt) {
  elapsed_ += dt;
  update(progressOf(elapsed_, duration_));
  // isDone() compares without a tolerance, so a sum just short of the duration is raised to it. A
  // sum beyond the duration is kept, because RepeatForever reads the excess as time for its next
  // pass.
  if (elapsed_ >= duration_ - kTimeEpsilon) elapsed_ = std::max(elapsed_, duration_);
}

void ActionInstant::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Lets the same object fire again when a Repeat or RepeatForever restarts it.
  done_ = false;
}

void ActionInstant::step(double dt) { update(1); }

void ActionInstant::update(double t) {
  if (done_ || t < 1) return;
  // Set before execute(), so a call that leads back into update() can't run the work twice.
  done_ = true;
  execute();
}

// ---- Movement and shape -----------------------------------------------------------

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getPosition();
}
void MoveTo::update(double t) {
  if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getPosition();
}
// Adds the offset to the start position, not to the current one. Rounding therefore doesn't build
// up over frames, but a position set by other code during the move is overwritten by the next
// update.
void MoveBy::update(double t) {
  if (target_) target_->setPosition(from_.x + float(by_.x * t), from_.y + float(by_.y * t));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}
void ScaleTo::update(double t) {
  if (!target_) return;
  target_->setScaleX(lerp(fromX_, toX_, t));
  target_->setScaleY(lerp(fromY_, toY_, t));
}

// The end scale is worked out afresh at each start, after the base has read the current scale.
// With factor 1.5 a node at scale 2 goes to 3, and a second pass in a Repeat goes from 3 to 4.5.
void ScaleBy::startWithTarget(Node* target) {
  ScaleTo::startWithTarget(target);
  toX_ = fromX_ * byX_;
  toY_ = fromY_ * byY_;
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = std::fmod(target->getRotation(), 360.0f);
  float to = std::fmod(to_, 360.0f);
  diff_ = to - from_;
  // From 350 to 10 the difference is -340, which becomes +20: the node turns forward through 360
  // and ends at 370, not at 10.
  if (diff_ > 180) diff_ -= 360;
  if (diff_ < -180) diff_ += 360;
}
void RotateTo::update(double t) {
  if (target_) target_->setRotation(t >= 1 ? from_ + diff_ : float(from_ + diff_ * t));
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Not reduced to one turn as in RotateTo, so turning by 720 makes two full turns.
  from_ = target->getRotation();
}
void RotateBy::update(double t) {
  if (target_) target_->setRotation(float(from_ + by_ * t));
}

// ---- Look -------------------------------------------------------------------------

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}
void FadeTo::update(double t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}
void TintTo::update(double t) {
  if (target_)
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

// The base class is initialised before the members, so the duration is read before the pointer is
// moved from. A null animation gives duration 0.
Animate::Animate(AnimationPtr animation)
    : ActionInterval(animation ? animation->duration() : 0), animation_(std::move(animation)) {}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No frame has index -1, so the first update after a start sets the sprite's frame.
  lastIndex_ = -1;
  original_.reset();
  if (auto* sprite = dynamic_cast<Sprite*>(target)) original_ = sprite->getSpriteFrame();
}

void Animate::stop() {
  // Must run before the base stop(), which clears the target_ needed here.
  if (animation_ && animation_->restoreOriginalFrame() && original_)
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
  ActionInterval::stop();
}

void Animate::update(double t) {
  auto* sprite = dynamic_cast<Sprite*>(target_);
  if (!sprite || !animation_ || animation_->frameCount() == 0) return;
  size_t n = animation_->frameCount();
  // A loop count of zero or less plays the animation once.
  size_t loops = size_t(std::max(1, animation_->loops()));
  size_t total = n * loops;
  // Frame i shows from i * delay to (i + 1) * delay; the end shows the last.
  size_t k = t >= 1 ? total - 1 : std::min(total - 1, size_t(t * double(total) + kTimeEpsilon));
  // With 4 frames and 2 loops there are 8 slots: t = 0.625 falls in slot 5, which shows frame 1 of
  // the second loop.
  int index = int(k % n);
  // Several updates usually fall within one frame's time; the sprite is touched just when the
  // index changes.
  if (index == lastIndex_) return;
  lastIndex_ = index;
  sprite->setSpriteFrame(animation_->frames()[size_t(index)]);
}

// With 4 frames over 0.8 seconds each lasts 0.2: at 0.25 the next change is at 0.4, so 0.15 is
// returned. The tolerance makes a time a hair short of 0.4 count as 0.4, which avoids a tiny wait
// for a frame that update() already shows. Without frames the answer is the time left.
double Animate::quietAt(double time) const {
  if (!animation_ || animation_->frameCount() == 0 || duration_ <= 0) return std::max(0.0, duration_ - time);
  const double total = double(animation_->frameCount()) * double(std::max(1, animation_->loops()));
  const double frame = duration_ / total;
  // The next frame starts at the next multiple of a frame's length.
  const double next = (std::floor(time / frame + kTimeEpsilon) + 1) * frame;
  return std::max(0.0, std::min(next, duration_) - time);
}

// ---- Instant ----------------------------------------------------------------------

void CallFunc::execute() {
  // The call goes through a local copy, so the captured values outlive this action if the function
  // causes it to be destroyed.
  auto fn = fn_;
  if (fn) fn();
}

void CallFuncN::execute() {
  auto fn = fn_;
  if (fn) fn(target_);
}

void Show::execute() {
  if (target_) target_->setVisible(true);
}

void Hide::execute() {
  if (target_) target_->setVisible(false);
}

void Place::execute() {
  if (target_) target_->setPosition(pos_);
}

void RemoveSelf::execute() {
  if (target_) target_->removeFromParent(cleanup_);
}

void NextFrame::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  startFrame_ = ActionManager::instance().frame();
  done_ = false;
}

// Ignores dt and goes by the frame counter. Started in frame 7, it does nothing in a step of frame
// 7 and calls the function in a step of frame 8.
void NextFrame::step(double dt) {
  if (done_ || ActionManager::instance().frame() <= startFrame_) return;
  done_ = true;
  auto fn = fn_;
  if (fn) fn();
}

// ---- Composition ------------------------------------------------------------------

namespace {
// Maps null and endless actions (duration -1) to 0, so that sums and maxima of lengths are never
// pulled down by a negative one.
double finiteDuration(const ActionPtr& a) {
  double d = a ? a->duration() : 0;
  return d < 0 ? 0 : d;
}
// Nulls go first, because the loop here and the composites' methods dereference the entries
// unchecked. An endless action is logged but stays in the list with length 0.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> v) {
  v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
  for (auto& a : v)
    if (a->duration() < 0) platform::logError("Sequence/Spawn: an endless action counts as instant");
  return v;
}
// Copies the members too, since an action holds the progress of one run and can't be shared
// between two composites.
std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& v) {
  std::vector<ActionPtr> out;
  out.reserve(v.size());
  for (auto& a : v) out.push_back(a->clone());
  return out;
}
}  // namespace

// Lengths 1, 0 and 2 give starts 0, 1, 1 and a duration of 3. The base gets 0 at first because the
// total is known only after the nulls are gone.
Sequence::Sequence(std::vector<ActionPtr> actions) : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
  double t = 0;
  for (auto& a : actions_) {
    starts_.push_back(t);
    t += finiteDuration(a);
  }
  duration_ = t;
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  started_ = 0;
  finished_ = 0;
}

void Sequence::stop() {
  // At most one step is under way, the one at finished_; earlier ones were stopped when they ended
  // and later ones never started.
  if (started_ > finished_ && finished_ < actions_.size()) actions_[finished_]->stop();
  // Leaves nothing for the loop in update() to do and makes a second stop() pass over the steps.
  started_ = finished_ = actions_.size();
  ActionInterval::stop();
}

// Finishes every step whose end has been reached, then moves the one under way. For a 1 s move, a
// call and a 2 s fade, t = 0.5 is time 1.5: the move gets update(1), the call runs, and the fade
// starts and gets 0.5 / 2 = 0.25. One long frame can so pass through several steps without
// skipping any.
void Sequence::update(double t) {
  Node* target = target_;
  if (!target) return;
  double time = t >= 1 ? duration_ : t * duration_;
  while (finished_ < actions_.size()) {
    size_t i = finished_;
    const ActionPtr& a = actions_[i];
    double d = finiteDuration(a);
    double s = starts_[i];
    if (t < 1 && time < s - kTimeEpsilon) break;  // not reached yet
    // Started only when its turn comes, so that a tween reads the state the earlier steps left on
    // the node.
    if (started_ <= i) {
      a->startWithTarget(target);
      started_ = i + 1;
    }
    double local = t >= 1 ? 1 : progressOf(time - s, d);
    if (local >= 1) {
      ActionPtr keep = a;
      // The final state must be applied before stop(), which clears the step's target.
      keep->update(1);
      if (!target_) return;  // the step ended the whole action (node removed)
      keep->stop();
      ++finished_;
      continue;
    }
    a->update(local);
    break;
  }
}

ActionPtr Sequence::clone() const { return create(cloneAll(actions_)); }

// In a 2 s delay followed by a fade, time 0.5 gives 1.5, and time 2 gives 0 because the fade
// changes every frame.
double Sequence::quietAt(double time) const {
  // The step under way at `time`, quiet at most until its end (where the
  // next one starts).
  for (size_t i = 0; i < actions_.size(); ++i) {
    double s = starts_[i], d = finiteDuration(actions_[i]);
    if (time < s + d - kTimeEpsilon) return std::min(actions_[i]->quietAt(std::max(0.0, time - s)), s + d - time);
  }
  return 0;
}

Spawn::Spawn(std::vector<ActionPtr> actions) : ActionInterval(0), actions_(withoutNulls(std::move(actions))) {
  double d = 0;
  for (auto& a : actions_) d = std::max(d, finiteDuration(a));
  duration_ = d;
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // One flag per member, cleared for each run. Before the first start the list is empty, which is
  // why stop() checks its size.
  finished_.assign(actions_.size(), false);
  for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (i < finished_.size() && !finished_[i]) {
      // Marked before the call, so a nested stop() doesn't stop the same member again.
      finished_[i] = true;
      actions_[i]->stop();
    }
  ActionInterval::stop();
}

void Spawn::update(double t) {
  if (!target_) return;
  double time = t >= 1 ? duration_ : t * duration_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (finished_[i]) continue;
    ActionPtr a = actions_[i];
    // Each member has progress of its own: at time 1.5, members of 2 and 3 seconds get 0.75 and
    // 0.5.
    double local = t >= 1 ? 1 : progressOf(time, finiteDuration(a));
    a->update(local);
    if (!target_) return;
    if (local >= 1) {
      finished_[i] = true;
      a->stop();
    }
  }
}

ActionPtr Spawn::clone() const { return create(cloneAll(actions_)); }

// The soonest change among unfinished members counts, and a member's end counts as a change.
// Infinity means that none is left, which is reported as 0.
double Spawn::quietAt(double time) const {
  double q = std::numeric_limits<double>::infinity();
  for (const auto& a : actions_) {
    double d = finiteDuration(a);
    if (time < d - kTimeEpsilon) q = std::min(q, std::min(a->quietAt(time), d - time));
  }
  return std::isfinite(q) ? q : 0;
}

// The duration is taken before inner is moved from, and inner_ is declared ahead of times_, so
// testing it here is valid. A null inner action leaves no passes to run.
Repeat::Repeat(ActionPtr inner, unsigned times)
    : ActionInterval(finiteDuration(inner) * times), inner_(std::move(inner)), times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  done_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  // An inner action is under way just while passes remain; after the last one it has already been
  // stopped.
  if (inner_ && done_ < times_) inner_->stop();
  done_ = times_;
  ActionInterval::stop();
}

void Repeat::update(double t) {
  Node* target = target_;
  if (!target || !inner_) return;
  double d = finiteDuration(inner_);
  double time = t >= 1 ? duration_ : t * duration_;
  while (done_ < times_) {
    // With a 0.5 s inner action, time 1.2 completes two passes and gives the third 0.2 / 0.5 =
    // 0.4. A zero-length inner action runs all its passes in the first update.
    double local = (t >= 1 || d <= 0) ? 1 : progressOf(time - d * done_, d);
    if (local >= 1) {
      inner_->update(1);
      if (!target_) return;
      inner_->stop();
      ++done_;
      // Starting again makes the inner action read the node anew, so a repeated MoveBy goes on
      // from where the last pass ended.
      if (done_ < times_) inner_->startWithTarget(target);
      continue;
    }
    inner_->update(local);
    break;
  }
}

ActionPtr Repeat::clone() const { return create(inner_ ? inner_->clone() : nullptr, times_); }

double Repeat::quietAt(double time) const {
  double d = finiteDuration(inner_);
  if (!inner_ || d <= 0 || time >= duration_) return 0;
  double local = std::fmod(time, d);
  return std::min(inner_->quietAt(local), d - local);
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (inner_) inner_->stop();
  Action::stop();
}

// An inner action of 1 s at 0.9 that gets dt 0.3 ends its pass with 0.2 left over. It is restarted
// and stepped by 0.2 in the same call, so the loop doesn't drift from the clock.
void RepeatForever::step(double dt) {
  Node* target = target_;
  if (!target || !inner_) return;
  inner_->step(dt);
  // Hand the time beyond the end of a pass to the next pass.
  for (int guard = 0; guard < 1000 && target_ && inner_->isDone(); ++guard) {
    auto* iv = dynamic_cast<ActionInterval*>(inner_.get());
    // Must be read before the restart, which sets elapsed_ back to 0.
    double carry = iv ? iv->elapsed() - iv->duration() : 0;
    inner_->stop();
    inner_->startWithTarget(target);
    // An inner action without length gets one pass per step; handing on time would make it spin
    // until the guard ends the loop.
    if (!iv || iv->duration() <= 0 || carry <= kTimeEpsilon) break;
    inner_->step(carry);
  }
}

// Inside a composite the inner action is at its place in the current turn.
double RepeatForever::quietAt(double time) const {
  if (!inner_) return 0;
  const double d = inner_->duration();
  // An inner length of 0 or -1 can't be used as a divisor, so the inner action is asked at its
  // start instead.
  return d > 0 ? inner_->quietAt(std::fmod(time, d)) : inner_->quietAt(0);
}

ActionPtr RepeatForever::clone() const { return create(inner_ ? inner_->clone() : nullptr); }

// ---- Easing -----------------------------------------------------------------------

double ease(EaseKind kind, double t) {
  constexpr double kPi = 3.14159265358979323846;
  // Both ends are returned directly because some curves miss them: ExponentialIn would give 2^-10,
  // about 0.001, at 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (kind) {
    case EaseKind::Linear: return t;
    case EaseKind::ExponentialIn: return std::pow(2.0, 10 * (t - 1));
    case EaseKind::ExponentialOut: return 1 - std::pow(2.0, -10 * t);
    case EaseKind::ExponentialInOut:
      // Two mirrored halves that meet at 0.5 when t = 0.5.
      return t < 0.5 ? 0.5 * std::pow(2.0, 10 * (2 * t - 1)) : 0.5 * (2 - std::pow(2.0, -10 * (2 * t - 1)));
    case EaseKind::SineIn: return 1 - std::cos(t * kPi / 2);
    case EaseKind::SineOut: return std::sin(t * kPi / 2);
    case EaseKind::SineInOut: return -0.5 * (std::cos(kPi * t) - 1);
    case EaseKind::QuadIn: return t * t;
    case EaseKind::QuadOut: return 1 - (1 - t) * (1 - t);
    case EaseKind::BackOut: {
      const double s = 1.70158;
      double u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case EaseKind::ElasticOut: {
      const double p = 0.3;
      return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
    }
    case EaseKind::BounceOut: {
      // 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. Each later arc moves t
      // to its own lowest point and is lifted so that it equals 1 where it meets its neighbours.
      if (t < 1 / 2.75) return 7.5625 * t * t;
      if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
      if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
      t -= 2.625 / 2.75;
      return 7.5625 * t * t + 0.984375;
    }
  }
  return t;
}

EaseAction::EaseAction(ActionPtr inner, EaseKind kind)
    : ActionInterval(finiteDuration(inner)), inner_(std::move(inner)), kind_(kind) {}

void EaseAction::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
  if (inner_) inner_->stop();
  ActionInterval::stop();
}

// Time runs evenly here and only the progress handed on is bent: QuadIn at t = 0.5 passes 0.25,
// which puts an inner Sequence of 4 seconds at its first second.
void EaseAction::update(double t) {
  if (inner_ && target_) inner_->update(ease(kind_, t));
}

ActionPtr EaseAction::clone() const { return create(inner_ ? inner_->clone() : nullptr, kind_); }

// ---- Manager ----------------------------------------------------------------------

ActionManager& ActionManager::instance() {
  static ActionManager* m = new ActionManager;  // lives to the end (nodes may outlive statics)
  return *m;
}

void ActionManager::beginFrame() {
  ++frame_;
  // Tells update() that this frame is already counted. Counting before the timers lets a NextFrame
  // started by a timer record the new number, so it waits for the following frame.
  begun_ = true;
}

void ActionManager::track(Node* node) {
  if (!node || node->tracked_) return;
  node->tracked_ = true;
  // A weak entry, so the manager doesn't keep a node alive.
  nodes_.push_back(node->weak_from_this());
}

void ActionManager::untrack(Node* node) {
  if (!node || !node->tracked_) return;
  node->tracked_ = false;
  // Erasing now would shift the entries under the index loop in update().
  if (updating_) return;  // the pass drops the entry when it ends
  // The weak entry may already be expired (called from the destructor): drop
  // expired entries and the node's own.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                              [&](const std::weak_ptr<Node>& w) {
                                auto n = w.lock();
                                return !n || n.get() == node;
                              }),
               nodes_.end());
}

void ActionManager::update(double dt) {
  if (!begun_) ++frame_;
  begun_ = false;
  ++pass_;
  updating_ = true;
  // Nodes added during the pass lie beyond this count and wait for the next one. Indexes are used
  // because adding can reallocate the list, and the second bound covers a reset() that empties it
  // meanwhile.
  size_t count = nodes_.size();
  for (size_t i = 0; i < count && i < nodes_.size(); ++i) {
    // The locked pointer keeps the node alive while its actions run, even if one of them removes
    // it from its parent.
    auto node = nodes_[i].lock();
    if (node && node->running_) node->stepActions(dt);
  }
  updating_ = false;
  // Forget nodes that are gone or have no actions left.
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                              [](const std::weak_ptr<Node>& w) {
                                auto n = w.lock();
                                if (!n) return true;
                                if (n->actions_.empty()) {
                                  // Cleared along with the entry; otherwise track() would ignore
                                  // the node when it gets new actions.
                                  n->tracked_ = false;
                                  return true;
                                }
                                return false;
                              }),
               nodes_.end());
}

double ActionManager::quietFor() const {
  double q = std::numeric_limits<double>::infinity();
  for (const auto& w : nodes_) {
    auto n = w.lock();
    // A node that isn't running has its actions held still, so they don't shorten the wait.
    if (!n || !n->running_) continue;
    for (const auto& a : n->actions_) {
      if (!a) continue;
      q = std::min(q, a->quietFor());
      if (q <= 0) return 0;
    }
  }
  return q;
}

// Clears the nodes' flags as well as the list, so they can be tracked again. The frame and pass
// counters run on.
void ActionManager::reset() {
  for (auto& w : nodes_)
    if (auto n = w.lock()) n->tracked_ = false;
  nodes_.clear();
  updating_ = false;
  begun_ = false;
}

}  // namespace engine
