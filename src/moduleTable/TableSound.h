#pragma once
// The table's sound player as the session sees it. The session makes it
// with the table (TableDescription::makeSound) and tells it whether the
// table page is shown, so that table music plays only then; the game
// module's player (its sound ids and voices) derives from it.
#include <any>
#include <functional>
#include <memory>
#include <type_traits>

class TableSound {
 public:
  virtual ~TableSound() = default;

  // The session's answer to "is the table page shown"; unset: not shown.
  std::function<bool()> hasGamePage;
};

// A sound player as a table description makes it: the session's view of it
// and the same player as the module's own kind, which the module reads back
// typed from the session (GameLogic::soundOf).
struct MadeTableSound {
  std::shared_ptr<TableSound> player;
  std::any own;

  template <class S>
  static MadeTableSound of(std::shared_ptr<S> sound) {
    static_assert(std::is_base_of_v<TableSound, S>);
    return {sound, sound};
  }
};
