// The player's record: every way the items change keeps the derived item
// list (items_user, keyed by the index's text) equal to the list.
#include <gtest/gtest.h>

#include <functional>

#include "moduleLobby/core/LobbyUser.h"

namespace {

// The positions 0 and 1 differ from the indexes 2 and 58, so a derived list keyed by position
// would not equal kTwoDerived.
const Json kTwoItems = Json::array({{{"index_", 2}, {"num_", 3}}, {{"index_", 58}, {"num_", 1}}});
const Json kTwoDerived = {{"2", {{"index_", 2}, {"num_", 3}}}, {"58", {{"index_", 58}, {"num_", 1}}}};

TEST(LobbyUserTest, EveryItemChangeKeepsTheDerivedList) {
  struct Case {
    const char* what;
    std::function<void(LobbyUser&)> change;
    Json derived;  // null: the record has no derived list
  };
  const Case cases[] = {
      {"a new list", [](LobbyUser& u) { u.setItems(kTwoItems); }, kTwoDerived},
      {"the list as a field", [](LobbyUser& u) { u.set("ply_items_", kTwoItems); }, kTwoDerived},
      {"a record with a list", [](LobbyUser& u) { u.replace({{"ply_guid_", "1"}, {"ply_items_", kTwoItems}}); }, kTwoDerived},
      {"a record without a list", [](LobbyUser& u) { u.replace({{"ply_guid_", "1"}}); }, Json()},
      {"a held item's count",
       [](LobbyUser& u) {
         // The list goes in first because each case starts from an empty user. The new count 9
         // must then show in the derived list while item 2 keeps its 3.
         u.setItems(kTwoItems);
         EXPECT_TRUE(u.setItemCount(58, 9));
       },
       {{"2", {{"index_", 2}, {"num_", 3}}}, {"58", {{"index_", 58}, {"num_", 9}}}}},
      {"an item not held",
       [](LobbyUser& u) {
         u.setItems(kTwoItems);
         // An index the player does not hold is refused, not added, so no entry "7" may appear.
         EXPECT_FALSE(u.setItemCount(7, 9));
       },
       kTwoDerived},
      {"a later record of one index", [](LobbyUser& u) { u.setItems(Json::array({{{"index_", 2}, {"num_", 3}}, {{"index_", 2}, {"num_", 5}}})); },
       {{"2", {{"index_", 2}, {"num_", 5}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyUser user;
    c.change(user);
    // For the record without a list the expected value is null, so a derived list left behind as
    // an empty object would fail too.
    EXPECT_EQ(user.field("items_user"), c.derived);
  }
}

}  // namespace
