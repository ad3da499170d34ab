#pragma once
// The game's entries of the application-wide frame-animation table
// `pic_table_animation`: for each key the sprite sheet, its grid, the number
// of frames and the milliseconds per frame. The lobby enters some of the
// same keys with equal values, so the order of loading does not matter.
#include "platform/Json.h"

// Enters (or re-enters with the same values) every game entry.
void loadGameAnimationTable();

// The game's entries alone, as a record keyed by animation name.
const Json& gameAnimationEntries();
