#pragma once
// The animation manager of one layout file: the file's document-controller
// name with its document outlets and callbacks, the keyframe callbacks of
// its timelines, the auto-play timeline, and the playing of timelines
// (property tracks of the file's nodes and timed calls).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "platform/Json.h"

struct CCBCallbackEntry {
  std::string name;
  engine::NodePtr node;
  int events = 0;
  bool hasEvents = false;  // the file gave a mask
};

struct CCBOutletEntry {
  std::string name;
  engine::NodePtr node;
};

class CCBAnimationManager : public std::enable_shared_from_this<CCBAnimationManager> {
 public:
  // One keyframe of a property track.
  struct Key {
    double time = 0;
    Json value;
    std::string ease;  // how the value moves from the previous key to this one
  };
  struct Track {
    std::weak_ptr<engine::Node> node;
    std::string property;
    std::vector<Key> keys;
  };
  struct TimedCall {
    double time = 0;
    std::string name;  // "kind:function"
  };
  struct Sequence {
    int id = -1;
    std::string name;
    double duration = 0;
    int chainedId = -1;
    std::vector<TimedCall> calls;
    std::vector<Track> tracks;
  };

  CCBAnimationManager() = default;

  // ---- What the file declares -------------------------------------------------
  const std::string& getDocumentControllerName() const { return documentControllerName_; }
  const std::vector<CCBCallbackEntry>& getDocumentCallbacks() const { return documentCallbacks_; }
  const std::vector<CCBOutletEntry>& getDocumentOutlets() const { return documentOutlets_; }
  // The keyframe callback names ("kind:function") in the file's order, each once.
  const std::vector<std::string>& getKeyframeCallbacks() const { return keyframeCallbacks_; }
  int getAutoPlaySequenceId() const { return autoPlaySequenceId_; }
  engine::NodePtr getRootNode() const { return root_.lock(); }
  const std::vector<Sequence>& sequences() const { return sequences_; }

  // Binds the function called at every keyframe callback of that name.
  void setCallFunc(std::function<void()> fn, const std::string& callbackName);
  bool hasCallFunc(const std::string& callbackName) const { return calls_.count(callbackName) > 0; }

  // ---- Playing ------------------------------------------------------------------
  // Starts a timeline (stopping the one that plays). With a tween duration of
  // 0 the timeline's values at time 0 are set at once.
  void runAnimationsForSequenceIdTweenDuration(int id, float tween);
  void runAnimationsForSequenceNamedTweenDuration(const std::string& name, float tween);
  void runAnimationsForSequenceNamed(const std::string& name) { runAnimationsForSequenceNamedTweenDuration(name, 0); }
  void stopAnimations();
  // Name of the running timeline; empty when none runs.
  std::string getRunningSequenceName() const;
  int getRunningSequenceId() const { return runningId_; }
  double getSequenceDuration(const std::string& name) const;
  // Called whenever a timeline ends (before a chained one starts).
  void setAnimationCompletedCallback(std::function<void()> fn) { completed_ = std::move(fn); }

  // ---- Filled by the reader -----------------------------------------------------
  void setRootNode(const engine::NodePtr& root) { root_ = root; }
  void setDocumentControllerName(std::string n) { documentControllerName_ = std::move(n); }
  void addDocumentCallback(CCBCallbackEntry e) { documentCallbacks_.push_back(std::move(e)); }
  void addDocumentOutlet(CCBOutletEntry e) { documentOutlets_.push_back(std::move(e)); }
  void setAutoPlaySequenceId(int id) { autoPlaySequenceId_ = id; }
  void addSequence(Sequence s);
  void addTrack(int sequenceId, Track t);

  // Applies a timeline at a time (used by the playing action).
  void applyAt(const Sequence& seq, double time);
  void fireCalls(const Sequence& seq, double from, double to);
  void sequenceFinished(int id);
  const Sequence* findSequence(int id) const;

 private:
  // Sets the timeline's values at time 0 and runs its playing action on the root.
  void startTimeline(engine::Node& root, const Sequence& seq);

  std::string documentControllerName_;
  std::vector<CCBCallbackEntry> documentCallbacks_;
  std::vector<CCBOutletEntry> documentOutlets_;
  std::vector<std::string> keyframeCallbacks_;
  int autoPlaySequenceId_ = -1;
  std::vector<Sequence> sequences_;
  std::unordered_map<std::string, std::function<void()>> calls_;
  std::weak_ptr<engine::Node> root_;
  int runningId_ = -1;
  std::function<void()> completed_;
};

using CCBAnimationManagerPtr = std::shared_ptr<CCBAnimationManager>;
