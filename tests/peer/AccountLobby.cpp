// The lobby half's side of the account book: a nickname and a face set over
// the web become the account's, so the user records, trumpet lines and the
// next login carry them.
#include "peer/AccountBook.h"
#include "peer/LobbyPeer.h"

namespace ddzpeer {

void LobbyPeer::useAccountBook(std::shared_ptr<AccountBook> book) {
  book_ = std::move(book);
  bookVersion_ = 0;
  syncAccounts();
}

void LobbyPeer::syncAccounts() {
  if (!book_) return;
  const uint64_t v = book_->version();
  if (v == bookVersion_) return;
  bookVersion_ = v;
  for (auto& a : accounts_) {
    const AccountBook::Entry e = book_->get(a.pid);
    if (!e.nickname.empty()) a.nickname = e.nickname;
    if (!e.face.empty()) a.face = e.face;
  }
}

}  // namespace ddzpeer
