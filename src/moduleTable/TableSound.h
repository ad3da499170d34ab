#pragma once
// The table's sound player as the session sees it. The session makes it
// with the table (TableDescription::makeSound) and tells it whether the
// table page is shown, so that table music plays only then; the game
// module's player (its sound ids and voices) derives from it.
#include <functional>

class TableSound {
 public:
  virtual ~TableSound() = default;

  // The session's answer to "is the table page shown"; unset: not shown.
  std::function<bool()> hasGamePage;
};
