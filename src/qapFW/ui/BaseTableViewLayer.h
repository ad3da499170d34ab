#pragma once
// Table views in a container node. One builder (buildTableView) fills a
// container with a vertical table view whose cells come from a data source
// and keeps the container's kind and data on it; both entry points use it:
// createTabView (UIHelpers.h) and the helpers BaseTableViewLayer and
// BasePageViewLayer, which give a node (usually a layout's holder layer) the
// operation initdata and keep its `type` and `data`.
#include <functional>
#include <memory>
#include <string>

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

// Where the builder puts the table view in its container.
struct TableViewPlacement {
  bool centred = false;  // anchor at the view's centre, at (0, 0)
  int tag = -1;          // the view's tag; -1 leaves it unset
};

// Kind and data kept on a container by the builder.
struct TableViewInfo {
  Json kind;
  Json data;
};

// Removes the container's children (with clean-up), keeps kind and data on
// it, adds a vertical table view of the size filled from the top down,
// registers the source (a missing count, size or cell callback is logged)
// and loads the data. Null for a null container.
engine::TableViewPtr buildTableView(const engine::NodePtr& container, engine::Size size, const Json& kind,
                                    const Json& data, const TableViewSource& source, TableViewPlacement placement);
// What the last build kept on the container, null when none.
const TableViewInfo* tableViewInfo(const engine::Node* container);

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

 protected:
  // The helper of kind T kept on the node under the key, made on first use.
  template <class T>
  static std::shared_ptr<T> extendIn(const char* key, const engine::NodePtr& node);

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
