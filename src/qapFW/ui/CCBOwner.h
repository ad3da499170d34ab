#pragma once
// The names a layout binds to. An owner (a view, a pop box owner, or a small
// object made for one list cell) declares in its constructor the outlets it
// takes (name -> member) and the callbacks it offers (name -> function);
// the layout loader binds by those names. Every outlet the layout names is
// also kept by name, so outlet("btnX") finds nodes without a member.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Node.h"

class CCBAnimationManager;

class CCBOwner {
 public:
  // Sender: the control (null for a timeline's keyframe call); event: the control-event bit.
  using Callback = std::function<void(engine::Node* sender, int event)>;

  CCBOwner();
  virtual ~CCBOwner();
  CCBOwner(const CCBOwner&) = delete;
  CCBOwner& operator=(const CCBOwner&) = delete;

  // ---- Declarations ---------------------------------------------------------
  // A typed member set from the outlet of that name. A node of another kind
  // leaves the member empty and logs a warning.
  template <class T>
  void declareOutlet(const std::string& name, std::shared_ptr<T>& member) {
    outletSetters_[name] = [&member, name](const engine::NodePtr& node) {
      auto typed = std::dynamic_pointer_cast<T>(node);
      if (node && !typed) warnOutletKind(name);
      member = typed;
    };
  }
  void declareCallback(const std::string& name, Callback fn);
  // Any other callable: one that takes nothing, or a std::function of that form.
  template <class F>
    requires(!std::is_convertible_v<F, Callback> && std::is_invocable_v<std::decay_t<F>&>)
  void declareCallback(const std::string& name, F&& fn) {
    if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>) {
      if (!static_cast<bool>(fn)) return;  // an empty function declares nothing
    }
    declareCallback(name, Callback([f = std::forward<F>(fn)](engine::Node*, int) mutable { f(); }));
  }
  // A member function of the owner, with or without sender and event.
  template <class T>
  void declareCallback(const std::string& name, void (T::*method)()) {
    static_assert(std::is_base_of_v<CCBOwner, T>, "a callback member of the owner");
    T* self = static_cast<T*>(this);
    declareCallback(name, Callback([self, method](engine::Node*, int) { (self->*method)(); }));
  }
  template <class T>
  void declareCallback(const std::string& name, void (T::*method)(engine::Node*, int)) {
    static_assert(std::is_base_of_v<CCBOwner, T>, "a callback member of the owner");
    T* self = static_cast<T*>(this);
    declareCallback(name, Callback([self, method](engine::Node* sender, int event) { (self->*method)(sender, event); }));
  }

  // ---- What the loader uses -----------------------------------------------------
  bool hasCallback(const std::string& name) const;
  // The callback of a name, or null.
  const Callback* findCallback(const std::string& name) const;
  // Sets the outlet: the declared member when there is one, and the by-name table.
  void assignOutlet(const std::string& name, const engine::NodePtr& node);

  // The node bound to an outlet name (null when the layout named none).
  engine::NodePtr outlet(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> outletAs(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(outlet(name));
  }
  const std::unordered_map<std::string, engine::NodePtr>& outlets() const { return outlets_; }

  // Expires when the owner is destroyed; bound controls check it, so a
  // control that outlives its owner calls nothing.
  std::weak_ptr<void> lifeToken() const { return alive_; }

  // Set when the owner is registered as a layout's document controller.
  std::shared_ptr<CCBAnimationManager> mAnimationManager;

 private:
  static void warnOutletKind(const std::string& name);

  std::shared_ptr<int> alive_;
  std::unordered_map<std::string, Callback> callbacks_;
  std::unordered_map<std::string, std::function<void(const engine::NodePtr&)>> outletSetters_;
  std::unordered_map<std::string, engine::NodePtr> outlets_;
};

using CCBOwnerPtr = std::shared_ptr<CCBOwner>;
