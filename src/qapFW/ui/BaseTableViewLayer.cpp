#include "qapFW/ui/BaseTableViewLayer.h"

#include "qapFW/util/Log.h"

using namespace engine;

template <class T>
std::shared_ptr<T> BaseTableViewLayer::extendIn(Registry& registry, const NodePtr& node) {
  if (!node) return nullptr;
  auto it = registry.find(node.get());
  if (it != registry.end()) {
    if (auto typed = std::dynamic_pointer_cast<T>(it->second); typed && typed->node() == node) return typed;
    registry.erase(it);  // a node that reused a freed address
  }
  auto helper = std::make_shared<T>(node);
  registry[node.get()] = helper;
  // The helper goes with the node's clean-up.
  const Node* key = node.get();
  Registry* reg = &registry;
  node->addNodeEventListener([reg, key](NodeEvent e) {
    if (e == NodeEvent::Cleanup) reg->erase(key);
  });
  return helper;
}

namespace {
BaseTableViewLayer::Registry& tables() {
  static BaseTableViewLayer::Registry r;
  return r;
}
BaseTableViewLayer::Registry& pages() {
  static BaseTableViewLayer::Registry r;
  return r;
}
}  // namespace

std::shared_ptr<BaseTableViewLayer> BaseTableViewLayer::extend(const NodePtr& node) {
  return extendIn<BaseTableViewLayer>(tables(), node);
}

void BaseTableViewLayer::create(const Json&, const NodePtr& node) { extend(node); }

void BaseTableViewLayer::initdata(const NodePtr& layer, const Size& size, const Json& type, const Json& data,
                                  const TableViewSource& source) {
  if (auto h = extend(layer)) h->initdata(size, type, data, source);
}

void BaseTableViewLayer::initdata(const Size& size, const Json& newType, const Json& newData,
                                  const TableViewSource& source) {
  NodePtr layer = node_.lock();
  if (!layer) return;
  layer->removeAllChildren(true);
  type = newType;
  data = newData;

  auto table = TableView::create(size);
  table->setDirection(ScrollDirection::Vertical);
  table->setAnchorPoint({0.5f, 0.5f});
  table->setPosition(0, 0);
  table->setVerticalFillOrder(TableViewFillOrder::TopDown);
  layer->addChild(table);
  table_ = table;

  if (!source.cellSizeForTable || !source.tableCellAtIndex || !source.numberOfCellsInTableView) {
    echoError("table view source without its cell-size, cell or count callback");
  }
  table->setCellSizeHandler(source.cellSizeForTable);
  table->setCellAtIndexHandler(source.tableCellAtIndex);
  table->setNumberOfCellsHandler(source.numberOfCellsInTableView);
  if (source.onTableViewScroll) table->setTableScrollHandler(source.onTableViewScroll);
  table->reloadData();
}

std::shared_ptr<BasePageViewLayer> BasePageViewLayer::extend(const NodePtr& node) {
  return extendIn<BasePageViewLayer>(pages(), node);
}

void BasePageViewLayer::create(const Json&, const NodePtr& node) { extend(node); }

void BasePageViewLayer::initdata(const NodePtr& layer, const Size& size, const Json& type, const Json& data,
                                 const TableViewSource& source) {
  if (auto h = extend(layer)) h->initdata(size, type, data, source);
}
