/*
 * Stores a layout's timelines and plays them through an action on the layout's root node.
 * Timelines are added first and tracks after them, since a track is attached to a timeline that
 * already exists. On each frame the action looks its timeline up by id, sets the tracked node
 * values for the current time, then fires the calls that came due. At the end it reports back,
 * which runs the completion callback and may start a chained timeline. Nodes and root are held
 * weakly, so the manager does not keep the layout alive.
 */
#include "qapFW/ui/CCBAnimationManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "qapFW/util/Log.h"

namespace {

constexpr int kTimelineActionTag = 0x7CB1;

// Plays one timeline on the layout's root node.
class TimelineAction : public engine::ActionInterval {
 public:
  // The action shares ownership of the manager, so a timeline can play out even when nothing else
  // holds the manager. The manager holds the root weakly, so root, action and manager form no
  // ownership cycle.
  TimelineAction(std::shared_ptr<CCBAnimationManager> mgr, int id, double duration)
      : engine::ActionInterval(duration), mgr_(std::move(mgr)), id_(id) {}
  void startWithTarget(engine::Node* target) override {
    engine::ActionInterval::startWithTarget(target);
    // Starting at -1 rather than 0 lets the first frame include calls timed at exactly 0, because
    // fireCalls takes times strictly after its lower bound.
    last_ = -1;
    finished_ = false;
  }
  // The timeline sets its nodes' keyframed values on every frame.
  double quietAt(double) const override { return 0; }
  void update(double t) override {
    const auto* seq = mgr_->findSequence(id_);
    if (!seq || finished_) return;
    double time = std::min(1.0, std::max(0.0, t)) * seq->duration;
    auto mgr = mgr_;  // a call may replace the timeline and drop this action
    mgr->applyAt(*seq, time);
    mgr->fireCalls(*seq, last_, time);
    last_ = time;
    if (t >= 1) {
      // Marks the end before reporting it, so further updates of this action neither set values
      // nor report again.
      finished_ = true;
      mgr->sequenceFinished(id_);
    }
  }
  engine::ActionPtr clone() const override { return std::make_shared<TimelineAction>(mgr_, id_, duration_); }

 private:
  std::shared_ptr<CCBAnimationManager> mgr_;
  int id_;
  double last_ = -1;
  bool finished_ = false;
};

// An unknown name moves linearly, and "instant" holds the previous key's value until the next key
// is reached.
double easeValue(const std::string& ease, double t) {
  using engine::EaseKind;
  if (ease.empty() || ease == "linear") return t;
  if (ease == "instant") return t >= 1 ? 1 : 0;
  if (ease == "sineIn") return engine::ease(EaseKind::SineIn, t);
  if (ease == "sineOut") return engine::ease(EaseKind::SineOut, t);
  if (ease == "sineInOut") return engine::ease(EaseKind::SineInOut, t);
  if (ease == "expoOut") return engine::ease(EaseKind::ExponentialOut, t);
  if (ease == "expoIn") return engine::ease(EaseKind::ExponentialIn, t);
  return t;
}

// A keyframe number, or the default when it is absent or beyond the range
// every layout number keeps to (the reader logs such values when it loads).
double num(const Json& v, size_t i, double def) {
  // A plain number or a one-element array serves each index: a scale of 2 gives 2 on both axes,
  // while [2, 3] gives 2 and 3.
  const Json* n = nullptr;
  if (v.is_number()) n = &v;
  else if (v.is_array() && v.size() > i && v[i].is_number()) n = &v[i];
  else if (v.is_array() && v.size() == 1 && v[0].is_number()) n = &v[0];
  if (!n) return def;
  const double d = n->get<double>();
  return std::isfinite(d) && std::fabs(d) <= 100000 ? d : def;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

void applyValue(engine::Node& node, const std::string& prop, const Json& a, const Json& b, double t) {
  if (prop == "position") {
    node.setPosition(float(lerp(num(a, 0, 0), num(b, 0, 0), t)), float(lerp(num(a, 1, 0), num(b, 1, 0), t)));
  } else if (prop == "scale") {
    node.setScale(float(lerp(num(a, 0, 1), num(b, 0, 1), t)), float(lerp(num(a, 1, 1), num(b, 1, 1), t)));
  } else if (prop == "rotation") {
    node.setRotation(float(lerp(num(a, 0, 0), num(b, 0, 0), t)));
  } else if (prop == "opacity") {
    // Rounded and clamped before the narrowing cast, which would otherwise wrap: 300 becomes 255,
    // not 44.
    node.setOpacity(uint8_t(std::clamp(std::lround(lerp(num(a, 0, 255), num(b, 0, 255), t)), 0L, 255L)));
  } else if (prop == "color") {
    auto c = [&](size_t i) { return uint8_t(std::clamp(std::lround(lerp(num(a, i, 255), num(b, i, 255), t)), 0L, 255L)); };
    node.setColor(engine::Color3B(c(0), c(1), c(2)));
  } else if (prop == "visible") {
    // A flag cannot be blended, so the earlier key's value holds until progress reaches 1.
    const Json& v = t >= 1 ? b : a;
    node.setVisible(v.is_boolean() ? v.get<bool>() : asBool(v, true));
  }
}

}  // namespace

// An empty function is not stored, because fireCalls invokes what it finds without testing it.
void CCBAnimationManager::setCallFunc(std::function<void()> fn, const std::string& callbackName) {
  if (fn) calls_[callbackName] = std::move(fn);
}

void CCBAnimationManager::addSequence(Sequence s) {
  // Names are collected before the sort below, so they keep the file's order rather than time
  // order.
  for (auto& c : s.calls) {
    if (std::find(keyframeCallbacks_.begin(), keyframeCallbacks_.end(), c.name) == keyframeCallbacks_.end()) {
      keyframeCallbacks_.push_back(c.name);
    }
  }
  std::stable_sort(s.calls.begin(), s.calls.end(), [](const TimedCall& x, const TimedCall& y) { return x.time < y.time; });
  sequences_.push_back(std::move(s));
}

void CCBAnimationManager::addTrack(int sequenceId, Track t) {
  // applyAt walks neighbouring keys and relies on ascending times; the stable sort keeps keys of
  // equal time in file order.
  std::stable_sort(t.keys.begin(), t.keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
  for (auto& s : sequences_) {
    if (s.id == sequenceId) {
      s.tracks.push_back(std::move(t));
      return;
    }
  }
  echoInfo("WARNING: layout keyframes for the unknown timeline %d", sequenceId);
}

const CCBAnimationManager::Sequence* CCBAnimationManager::findSequence(int id) const {
  for (auto& s : sequences_) {
    if (s.id == id) return &s;
  }
  return nullptr;
}

void CCBAnimationManager::applyAt(const Sequence& seq, double time) {
  for (auto& track : seq.tracks) {
    auto node = track.node.lock();
    if (!node || track.keys.empty()) continue;
    const auto& keys = track.keys;
    // Outside the keyed range the nearest key's value holds; passing it as both ends with progress
    // 1 applies it unchanged.
    if (time <= keys.front().time) {
      applyValue(*node, track.property, keys.front().value, keys.front().value, 1);
      continue;
    }
    if (time >= keys.back().time) {
      applyValue(*node, track.property, keys.back().value, keys.back().value, 1);
      continue;
    }
    // With keys at 0, 1 and 3 and time 2, the loop stops at the key at 3, so a is the key at 1, b
    // the key at 3 and progress is (2 - 1) / 2 = 0.5.
    size_t i = 1;
    while (i < keys.size() && keys[i].time < time) ++i;
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    double span = b.time - a.time;
    double t = span > 0 ? (time - a.time) / span : 1;
    applyValue(*node, track.property, a.value, b.value, easeValue(b.ease, t));
  }
}

void CCBAnimationManager::fireCalls(const Sequence& seq, double from, double to) {
  // Copy the due names first: a call may start another timeline.
  std::vector<std::string> due;
  // The window excludes its start and includes its end, so a call on a frame boundary fires once:
  // one at 0.5 falls in the frame from 0.4 to 0.5 and not in the frame from 0.5 to 0.6.
  for (auto& c : seq.calls) {
    if (c.time > from && c.time <= to) due.push_back(c.name);
  }
  auto keep = shared_from_this();
  for (auto& name : due) {
    auto it = calls_.find(name);
    if (it == calls_.end()) continue;
    auto fn = it->second;
    fn();
  }
}

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int id, float tween) {
  const Sequence* seq = findSequence(id);
  auto root = root_.lock();
  if (!seq) {
    echoInfo("WARNING: layout has no timeline %d", id);
    return;
  }
  if (!root) return;
  root->stopActionByTag(kTimelineActionTag);
  // The values at time 0 are set at once (tween durations are not animated).
  startTimeline(*root, *seq);
}

void CCBAnimationManager::startTimeline(engine::Node& root, const Sequence& seq) {
  runningId_ = seq.id;
  applyAt(seq, 0);
  auto action = std::make_shared<TimelineAction>(shared_from_this(), seq.id, seq.duration);
  action->setTag(kTimelineActionTag);
  root.runAction(action);
}

void CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween) {
  for (auto& s : sequences_) {
    if (s.name == name) {
      runAnimationsForSequenceIdTweenDuration(s.id, tween);
      return;
    }
  }
  echoInfo("WARNING: layout has no timeline named %s", name);
}

// Stopping early bypasses sequenceFinished, so neither the completion callback nor a chained
// timeline runs.
void CCBAnimationManager::stopAnimations() {
  if (auto root = root_.lock()) root->stopActionByTag(kTimelineActionTag);
  runningId_ = -1;
}

std::string CCBAnimationManager::getRunningSequenceName() const {
  const Sequence* s = findSequence(runningId_);
  return s ? s->name : std::string();
}

double CCBAnimationManager::getSequenceDuration(const std::string& name) const {
  for (auto& s : sequences_) {
    if (s.name == name) return s.duration;
  }
  return 0;
}

void CCBAnimationManager::sequenceFinished(int id) {
  // Cleared before the callback, so a timeline the callback starts sets runningId_ and the test
  // below then skips the chained one.
  if (runningId_ == id) runningId_ = -1;
  auto keep = shared_from_this();
  if (completed_) {
    auto fn = completed_;
    fn();
  }
  const Sequence* s = findSequence(id);
  if (s && s->chainedId >= 0 && runningId_ == -1) {
    // The finishing action is still on the root; start the next one beside it.
    const Sequence* next = findSequence(s->chainedId);
    auto root = root_.lock();
    if (!next || !root) return;
    startTimeline(*root, *next);
  }
}
