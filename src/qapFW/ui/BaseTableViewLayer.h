#pragma once
// Table-view helpers: give a node (usually a layout's holder layer) the
// operation initdata, which fills it with a vertical table view whose cells
// come from a data source. The node keeps its kind (`type`) and data (`data`)
// in the helper. BaseTableViewLayer and BasePageViewLayer behave alike.
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/TableView.h"
#include "platform/Json.h"

// The data source handed to initdata. The first three are required; the
// scroll callback is optional.
struct TableViewSource {
  std::function<engine::Size(engine::TableView*, long idx)> cellSizeForTable;
  std::function<engine::TableViewCellPtr(engine::TableView*, long idx)> tableCellAtIndex;
  std::function<long(engine::TableView*)> numberOfCellsInTableView;
  std::function<void(engine::TableView*)> onTableViewScroll;
};

class BaseTableViewLayer {
 public:
  explicit BaseTableViewLayer(const engine::NodePtr& node) : node_(node) {}
  virtual ~BaseTableViewLayer() = default;

  // The helper of a node, made on first use (the same helper afterwards);
  // it lives as long as the node is not cleaned up. Null for a null node.
  static std::shared_ptr<BaseTableViewLayer> extend(const engine::NodePtr& node);
  // Extends the node; the first argument is ignored.
  static void create(const Json& ignored, const engine::NodePtr& node);
  // extend(layer)->initdata(...).
  static void initdata(const engine::NodePtr& layer, const engine::Size& size, const Json& type, const Json& data,
                       const TableViewSource& source);

  // Removes the node's children (with clean-up), keeps type and data, adds a
  // vertical table view of the size (anchor at its centre, at (0, 0), filled
  // from the top down), registers the source and loads the data.
  void initdata(const engine::Size& size, const Json& type, const Json& data, const TableViewSource& source);

  engine::NodePtr node() const { return node_.lock(); }
  // The table view made by the last initdata (null before).
  engine::TableViewPtr tableView() const { return table_.lock(); }

  Json type;
  Json data;

  using Registry = std::unordered_map<const engine::Node*, std::shared_ptr<BaseTableViewLayer>>;

 protected:
  template <class T>
  static std::shared_ptr<T> extendIn(Registry& registry, const engine::NodePtr& node);

 private:
  std::weak_ptr<engine::Node> node_;
  std::weak_ptr<engine::TableView> table_;
};

class BasePageViewLayer : public BaseTableViewLayer {
 public:
  using BaseTableViewLayer::BaseTableViewLayer;
  using BaseTableViewLayer::initdata;
  static std::shared_ptr<BasePageViewLayer> extend(const engine::NodePtr& node);
  static void create(const Json& ignored, const engine::NodePtr& node);
  static void initdata(const engine::NodePtr& layer, const engine::Size& size, const Json& type, const Json& data,
                       const TableViewSource& source);
};
