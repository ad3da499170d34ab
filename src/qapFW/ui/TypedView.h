#pragma once
// A view typed by its controller: getCtrller() is the page's controller as a
// C, so a view never casts its controller itself. The controller's kind is
// checked once, when the page binds it. A view that reads a logic of its own
// kind names it as L and reads it with getLogic(), checked the same way.
// Base is the view kind the view derives from (BaseView or an interface on it).
// C and L may be declared only in the view's header; a file that makes the
// view (its constructor, the page registration) sees both whole.
#include <memory>
#include <type_traits>

#include "qapFW/ui/BaseCtrller.h"
#include "qapFW/ui/BaseView.h"

template <class C, class L = LogicBus, class Base = BaseView>
class TypedView : public Base {
  static_assert(std::is_base_of_v<BaseView, Base>);

 public:
  using CtrllerType = C;
  using LogicType = L;
  using Base::Base;

  bool bindCtrller(const std::shared_ptr<BaseCtrller>& c) override {
    Base::bindCtrller(c);
    typedCtrller_ = std::dynamic_pointer_cast<C>(c);
    if (c && typedCtrller_.expired()) {
      this->logWrongKind("controller");
      return false;
    }
    return true;
  }
  bool bindLogic(const std::shared_ptr<LogicBus>& l) override {
    Base::bindLogic(l);
    if constexpr (std::is_same_v<L, LogicBus>) {
      return true;
    } else {
      typedLogic_ = std::dynamic_pointer_cast<L>(l);
      if (l && typedLogic_.expired()) {
        this->logWrongKind("logic");
        return false;
      }
      return true;
    }
  }

  // The page's controller, null once it is gone or when none of kind C is bound.
  std::shared_ptr<C> getCtrller() const {
    auto c = typedCtrller_.lock();
    return c && c == this->ctrller ? c : nullptr;
  }
  // The page's logic as an L, null when none of that kind is bound.
  std::shared_ptr<L> getLogic() const {
    if constexpr (std::is_same_v<L, LogicBus>) {
      return this->logic;
    } else {
      auto l = typedLogic_.lock();
      return l && l == this->logic ? l : nullptr;
    }
  }

 private:
  std::weak_ptr<C> typedCtrller_;
  std::weak_ptr<L> typedLogic_;
};
