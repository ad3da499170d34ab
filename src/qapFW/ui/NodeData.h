#pragma once
// Data the framework keeps on a node under a key: the page root's
// controller, a table-view container's kind and data, the picture of a
// button, a view's list tip. It lives in the node's user data, so it goes
// with the node and can never be found again through a reused address.
#include <any>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/Node.h"

namespace qap {

using NodeDataMap = std::unordered_map<std::string, std::any>;

// The node's data map, made on first use.
inline NodeDataMap& nodeDataMap(engine::Node& node) {
  std::any& slot = node.userData();
  if (!slot.has_value() || slot.type() != typeid(NodeDataMap)) slot = NodeDataMap{};
  return *std::any_cast<NodeDataMap>(&slot);
}

template <class T>
void setNodeData(engine::Node& node, const std::string& key, T value) {
  nodeDataMap(node)[key] = std::move(value);
}

// The value under the key, null when there is none or it is of another type.
template <class T>
T* nodeData(const engine::Node* node, const std::string& key) {
  if (!node) return nullptr;
  auto* map = std::any_cast<NodeDataMap>(&const_cast<engine::Node*>(node)->userData());
  if (!map) return nullptr;
  auto it = map->find(key);
  return it == map->end() ? nullptr : std::any_cast<T>(&it->second);
}

inline void eraseNodeData(engine::Node& node, const std::string& key) {
  if (auto* map = std::any_cast<NodeDataMap>(&node.userData())) map->erase(key);
}

}  // namespace qap
