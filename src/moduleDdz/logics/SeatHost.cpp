/*
 * Gives a seat host its default services by passing calls on to shared tables and managers; the
 * default loader answers synchronously, so `done` runs before imgFileDown returns and `fail` is
 * never called.
 */
#include "moduleDdz/logics/SeatHost.h"

#include "moduleDdz/logics/ChatTables.h"
#include "qapFW/logic/Services.h"

void HeadImageLoader::imgFileDown(const std::string& address, bool useCache, Done done, Fail fail) {
  if (done) done(kDefaultHeadImage);
}

HeadImageLoader& defaultHeadImageLoader() {
  static HeadImageLoader loader;
  return loader;
}

HeadImageLoader& SeatHost::headImages() { return defaultHeadImageLoader(); }

bool SeatHost::distribution(const std::string& name) { return qap::plugins().distribution(name); }

std::optional<std::string> SeatHost::chatPhrase(int number) {
  loadChatTables();
  // The leading :: picks the free function; without it this method would call itself.
  return ::chatPhrase(number);
}
