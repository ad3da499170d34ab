#pragma once
// Layout files (res/interfaces/*.ccbi.json, format in res/interfaces/README.md)
// and their loader. The reader builds the node tree and lists the names the
// file declares; CCBuilderReaderLoad binds them to the owner and to the
// document controllers registered in `ccb`.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "platform/Json.h"
#include "qapFW/ui/CCBAnimationManager.h"
#include "qapFW/ui/CCBOwner.h"

// ---- Document-controller registry -------------------------------------------------
// Name -> the object that serves as that layout's document controller. Entries
// are held weakly: a controller that is gone counts as not registered. The
// entries live in the framework's services (qap::reset() clears them); `ccb`
// is the documented handle on them.
class CCBRegistry {
 public:
  using Entries = std::unordered_map<std::string, std::weak_ptr<CCBOwner>>;
  void set(const std::string& name, const std::shared_ptr<CCBOwner>& controller);
  std::shared_ptr<CCBOwner> get(const std::string& name) const;
  bool has(const std::string& name) const { return bool(get(name)); }
  void remove(const std::string& name);
  void clear();

 private:
  static Entries& entries();
};
extern CCBRegistry ccb;

// ---- Reader ---------------------------------------------------------------------
class CCBReader {
 public:
  CCBReader() = default;

  // Builds the tree of a layout file ("interfaces/X.ccbi" is read from
  // "interfaces/X.ccbi.json" through the search paths). A missing or broken
  // file gives an empty node (logged), never a crash.
  engine::NodePtr readNodeGraphFromFile(const std::string& file);
  // The same from a decoded layout (tests, layouts made in code).
  engine::NodePtr readNodeGraphFromJson(const Json& layout, const std::string& fileName = "");

  const std::vector<CCBCallbackEntry>& getOwnerCallbacks() const { return ownerCallbacks_; }
  const std::vector<CCBOutletEntry>& getOwnerOutlets() const { return ownerOutlets_; }
  // The animation managers of the file and of the files it includes, in order.
  const std::vector<CCBAnimationManagerPtr>& getAnimationManagers() const { return managers_; }
  // Every node by its "name" key (the first of a name wins), for tests.
  engine::NodePtr nodeNamed(const std::string& name) const;

  // The layout file name for a document name.
  static std::string layoutPath(const std::string& file);

 private:
  engine::NodePtr readFile(const std::string& file, int depth);
  engine::NodePtr readLayout(const Json& layout, const std::string& fileName, int depth);
  engine::NodePtr readNode(const Json& desc, engine::Node* parent, CCBAnimationManager* manager, int depth,
                           const std::string& fileName);
  engine::NodePtr makeNode(const Json& desc, engine::Node* parent, CCBAnimationManager* manager, int depth,
                           const std::string& fileName);
  void applyCommon(const engine::NodePtr& node, const Json& desc, engine::Node* parent, const std::string& fileName);
  void readBindings(const engine::NodePtr& node, const Json& desc, CCBAnimationManager* manager);
  void readKeyframes(const engine::NodePtr& node, const Json& desc, CCBAnimationManager* manager);

  std::vector<CCBCallbackEntry> ownerCallbacks_;
  std::vector<CCBOutletEntry> ownerOutlets_;
  std::vector<CCBAnimationManagerPtr> managers_;
  std::unordered_map<std::string, engine::NodePtr> named_;
  size_t nodesRead_ = 0;
  bool overBudget_ = false;
  // Refuses the tree read so far when it passed the node budget.
  engine::NodePtr settled(engine::NodePtr root, const std::string& fileName);

 public:
  static constexpr size_t kMaxLayoutNodes = 5000;
};

// The reader factory handed to the loader.
class CCBProxy {
 public:
  static std::shared_ptr<CCBProxy> create() { return std::make_shared<CCBProxy>(); }
  std::unique_ptr<CCBReader> createCCBReader() const { return std::make_unique<CCBReader>(); }
};
using CCBProxyPtr = std::shared_ptr<CCBProxy>;

// Loads a layout and binds it (owner callbacks and outlets, document
// controllers, keyframe callbacks, auto-play). Returns the root, or null when
// no proxy is given. The owner may be null (no owner bindings).
engine::NodePtr CCBuilderReaderLoad(const std::string& file, const CCBProxyPtr& proxy, CCBOwner* owner = nullptr);
inline engine::NodePtr CCBuilderReaderLoad(const std::string& file, const CCBProxyPtr& proxy,
                                           const std::shared_ptr<CCBOwner>& owner) {
  return CCBuilderReaderLoad(file, proxy, owner.get());
}

// A layout description stored as JSON: reads the file's text and decodes it;
// read() keeps the decoded file's "nodeList" as the node list.
class CCBJsonReader {
 public:
  explicit CCBJsonReader(std::string fileName);
  // True when the file was read and decoded.
  bool ok() const { return ok_; }
  const Json& data() const { return data_; }
  const std::string& fileName() const { return fileName_; }
  // Keeps "nodeList" (null when the file has none) and returns it.
  const Json& read();
  const Json& nodeList() const { return nodeList_; }

 private:
  std::string fileName_;
  Json data_;
  Json nodeList_;
  bool ok_ = false;
};

// Does nothing (the platform's user hook).
void proxySetUser(const Json& user);
