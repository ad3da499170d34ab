/*
 * Keeps pages side by side in the scroll container, one view width apart. Two lists matched by
 * index hold the pages and their own offsets, so both must change together, and each change ends
 * in a new layout.
 */
#include "engine/PageView.h"

#include <algorithm>

namespace engine {

PageView::PageView() {
  setDirection(ScrollDirection::Horizontal);
  setPagingEnabled(true);
}

std::shared_ptr<PageView> PageView::create(const Size& viewSize) {
  auto pv = std::make_shared<PageView>();
  pv->setViewSize(viewSize);
  pv->setContentSize(viewSize);
  return pv;
}

void PageView::addPage(NodePtr page) {
  if (!page) return;
  pageOffsets_.push_back(page->getPosition());
  pages_.push_back(page);
  getContainer()->addChild(page);
  layoutPages();
}

void PageView::removePage(size_t index) {
  if (index >= pages_.size()) return;
  pages_[index]->removeFromParent(true);
  pages_.erase(pages_.begin() + long(index));
  pageOffsets_.erase(pageOffsets_.begin() + long(index));
  layoutPages();
}

void PageView::removeAllPages() {
  for (auto& p : pages_) p->removeFromParent(true);
  pages_.clear();
  pageOffsets_.clear();
  layoutPages();
}

// Positions come from the stored offsets, not the current ones, so repeated layouts do not add up:
// with a view 320 wide, page 2 with offset x 10 lands at 650.
void PageView::layoutPages() {
  Size view = getViewSize();
  for (size_t i = 0; i < pages_.size(); ++i) {
    pages_[i]->setPosition(pageOffsets_[i] + Vec2(view.width * float(i), 0));
  }
  setContentSize(Size(view.width * float(std::max<size_t>(1, pages_.size())), view.height));
  scrollToOffset(getContentOffset());
}

}  // namespace engine
