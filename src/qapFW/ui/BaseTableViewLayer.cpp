/*
 * Fills a container node with a vertical table view and keeps per-node helpers that remember what
 * was last shown. A helper is found or made through the node's data, and its initdata stores type
 * and data before it calls the shared builder. Nodes own the helpers and tables, while helpers
 * point back weakly, so neither keeps the other alive in a cycle.
 */
#include "qapFW/ui/BaseTableViewLayer.h"

#include "qapFW/ui/NodeData.h"
#include "qapFW/util/Log.h"

using namespace engine;

namespace {
// Separate keys let one node carry the builder's info and both kinds of helper at once.
const char* kTableInfoKey = "tableView";
const char* kTableHelperKey = "BaseTableViewLayer";
const char* kPageHelperKey = "BasePageViewLayer";
}  // namespace

TableViewPtr buildTableView(const NodePtr& container, Size size, const Json& kind, const Json& data,
                            const TableViewSource& source, TableViewPlacement placement) {
  if (!container) return nullptr;
  container->removeAllChildren(true);
  // Stored before the reload, so cell callbacks can already read it through tableViewInfo.
  qap::setNodeData(*container, kTableInfoKey, TableViewInfo{kind, data});

  auto table = TableView::create(size);
  table->setDirection(ScrollDirection::Vertical);
  if (placement.centred) {
    table->setAnchorPoint({0.5f, 0.5f});
    table->setPosition(0, 0);
  }
  table->setVerticalFillOrder(TableViewFillOrder::TopDown);
  // Tag 0 is a real tag; negative values leave it unset.
  if (placement.tag >= 0) table->setTag(placement.tag);

  // Only logged: the table is still built with the callbacks that are there.
  if (!source.cellSizeForTable || !source.tableCellAtIndex || !source.numberOfCellsInTableView) {
    echoError("table view source without its cell-size, cell or count callback");
  }
  if (source.cellSizeForTable) table->setCellSizeHandler(source.cellSizeForTable);
  if (source.tableCellAtIndex) table->setCellAtIndexHandler(source.tableCellAtIndex);
  if (source.numberOfCellsInTableView) table->setNumberOfCellsHandler(source.numberOfCellsInTableView);
  if (source.onTableViewScroll) table->setTableScrollHandler(source.onTableViewScroll);
  container->addChild(table);
  // Comes last, since loading needs the handlers, direction and fill order set above.
  table->reloadData();
  return table;
}

const TableViewInfo* tableViewInfo(const Node* container) { return qap::nodeData<TableViewInfo>(container, kTableInfoKey); }

template <class T>
std::shared_ptr<T> BaseTableViewLayer::extendIn(const char* key, const NodePtr& node) {
  if (!node) return nullptr;
  // A helper found here keeps its type, data and table from earlier calls.
  if (auto* kept = qap::nodeData<std::shared_ptr<T>>(node.get(), key)) return *kept;
  auto helper = std::make_shared<T>(node);
  qap::setNodeData(*node, key, helper);
  return helper;
}

std::shared_ptr<BaseTableViewLayer> BaseTableViewLayer::extend(const NodePtr& node) {
  return extendIn<BaseTableViewLayer>(kTableHelperKey, node);
}

void BaseTableViewLayer::create(const Json&, const NodePtr& node) { extend(node); }

void BaseTableViewLayer::initdata(const NodePtr& layer, const Size& size, const Json& type, const Json& data,
                                  const TableViewSource& source) {
  if (auto h = extend(layer)) h->initdata(size, type, data, source);
}

void BaseTableViewLayer::initdata(const Size& size, const Json& newType, const Json& newData,
                                  const TableViewSource& source) {
  NodePtr layer = node_.lock();
  // The node may be gone while someone still holds the helper; type and data then stay unchanged.
  if (!layer) return;
  type = newType;
  data = newData;
  TableViewPlacement placement;
  placement.centred = true;
  // Kept weakly: the container owns the table, and the next build removes it.
  table_ = buildTableView(layer, size, newType, newData, source, placement);
}

std::shared_ptr<BasePageViewLayer> BasePageViewLayer::extend(const NodePtr& node) {
  return extendIn<BasePageViewLayer>(kPageHelperKey, node);
}

void BasePageViewLayer::create(const Json&, const NodePtr& node) { extend(node); }

void BasePageViewLayer::initdata(const NodePtr& layer, const Size& size, const Json& type, const Json& data,
                                 const TableViewSource& source) {
  // This extend uses the page key, so the helper is not the one BaseTableViewLayer::extend gives
  // for the same node.
  if (auto h = extend(layer)) h->initdata(size, type, data, source);
}
