#pragma once
// Registers the account pages of the lobby: the safe box, the personal centre, the trumpet chat,
// the water hole, phone binding and the avatar change.
void registerAccountPages();
