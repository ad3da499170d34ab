#pragma once
// The lobby's entries of the shared media tables: its sounds (the "sound"
// map of audio_sounds_table) and its sprite-sheet animations
// (pic_table_animation). Each game package adds its own keys to the same
// tables; keys both define carry the same values.
#include "platform/Json.h"

// The lobby's animations, key -> {strFile, nWFrames, nHFrames, nTotal, nDuration, sRect}.
const Json& lobbyAnimations();
// The lobby's sounds, key -> file.
const Json& lobbySounds();

// Adds the lobby's animations to pic_table_animation (PicConfig).
void loadLobbyPicConfig();
// Adds the lobby's sounds to audio_sounds_table (AudioConfig).
void loadLobbyAudioConfig();
