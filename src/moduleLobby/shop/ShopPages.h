#pragma once
// Registers the shop pages of the lobby: the shop, the pay-method choosers, the purchase and
// recharge pop-ups and the one-time packs.
void registerShopPages();
