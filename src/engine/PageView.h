#pragma once
// A page view: pages of the view's size side by side in a horizontal scroll
// view with paging. A release settles on a whole page; the page handler
// hears of every change of the current page.
#include <memory>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class PageView : public ScrollView {
 public:
  PageView();
  static std::shared_ptr<PageView> create(const Size& viewSize);

  // Adds a page (a node laid out in a page of the view's size; its position
  // is kept relative to the page's bottom-left corner).
  void addPage(NodePtr page);
  void removePage(size_t index);
  void removeAllPages();
  size_t getPageCount() const { return pages_.size(); }
  NodePtr getPage(size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }
  int getCurrentPageIndex() const { return currentPage(); }
  void scrollToPage(int page, bool animated = true) { ScrollView::scrollToPage(page, animated); }
  void setPageHandler(PageHandler fn) { setPageChangedHandler(std::move(fn)); }

 private:
  void layoutPages();
  std::vector<NodePtr> pages_;
  std::vector<Vec2> pageOffsets_;
};

using PageViewPtr = std::shared_ptr<PageView>;

}  // namespace engine
