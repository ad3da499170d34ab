#pragma once
// The shared media tables that the lobby and each game fill at start-up and
// the animation helpers read: sprite-sheet animations by key ({strFile,
// nDuration (ms per frame), sRect [x, y, w, h], nTotal, nWFrames, nHFrames})
// and the paid-expression file sequences ({nDuration, nTotal, fileType}).
#include "platform/Json.h"

extern Json pic_table_animation;
extern Json anipaytable;
