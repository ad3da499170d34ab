#pragma once
// Registers the exchange pages of the lobby: the prize exchange page and the older gift-code,
// promotion and gold exchange pages.
void registerExchangePages();
