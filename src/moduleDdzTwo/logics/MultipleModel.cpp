/*
 * Turns each event into new bookkeeping state and a MultipleShow with the screen changes that
 * follow from it. While doubling runs, changes gather in pendingDouble_; endOfDoubling multiplies
 * that onto a base, writes the counter and sets the pending multiple back to 1, after which
 * changes go to the counter. nDouble_ is the total the next factor is normally measured against.
 * After a two-player snapshot the doubling arithmetic starts from the number in counterText_, so
 * that string is state as well as display.
 */
#include "moduleDdzTwo/logics/MultipleModel.h"

#include <cmath>
#include <cstdlib>

#include "qapFW/util/Log.h"

namespace {

// Factors are floating-point quotients, so they are compared with 1 within a tolerance.
bool isOne(double f) { return std::fabs(f - 1.0) < 1e-9; }
bool usable(double f) { return std::isfinite(f) && f > 0; }

MultipleShow named(const char* op) {
  MultipleShow show;
  show.op = op;
  return show;
}

}  // namespace

std::string MultipleModel::slashText(double multiple) { return "/" + std::to_string(std::llround(multiple)); }

// The whole text must parse as a positive number, otherwise the result is 1; doublingNotice can
// therefore divide by it.
double MultipleModel::counterNumber() const {
  if (counterText_.empty()) return 1;
  char* end = nullptr;
  const long long n = std::strtoll(counterText_.c_str(), &end, 10);
  return (end && *end == '\0' && n > 0) ? double(n) : 1;
}

void MultipleModel::placePending(MultipleShow& show, double multiple) {
  hasPending_ = true;
  pendingVisible_ = true;
  pendingDouble_ = multiple;
  pendingText_ = slashText(multiple);
  show.pendingPlaced = true;
  show.pendingText = pendingText_;
}

// ---- Events ---------------------------------------------------------------------------------

MultipleShow MultipleModel::gameStart() {
  MultipleShow show = named("initLabelDoubel");
  counterText_.clear();
  show.counterText = counterText_;
  show.showCaptions = true;
  return show;
}

MultipleShow MultipleModel::resetDeal() {
  lordDouble_.reset();
  counterDouble_ = 1;
  isDuanXianChongLian_ = false;
  isInitDouble_ = false;
  doublingEnded_ = false;
  nDouble_ = 1;
  setDoubleTime_ = 0;
  counterText_.clear();
  MultipleShow show = named("reset");
  show.counterText = counterText_;
  return show;
}

MultipleShow MultipleModel::resetAll() {
  nDouble_ = 1;
  doublingEnded_ = false;
  counterText_.clear();
  MultipleShow show = named("reset");
  show.counterText = counterText_;
  return show;
}

MultipleShow MultipleModel::bonus(int64_t lordDouble, int64_t total) {
  if (lordDouble <= 0 || total <= 0) {
    echoError("MultipleModel: bonus %d with total %d ignored", lordDouble, total);
    return {};
  }
  // Stored before the early return below, since superDouble later compares the first doubling
  // factor with it.
  lordDouble_ = lordDouble;
  MultipleShow show = named("setSuperDouble0");
  if (total == nDouble_) return show;
  return superDouble0(double(total) / double(nDouble_), show);
}

MultipleShow MultipleModel::superDouble0(double factor, MultipleShow show) {
  show.op = "setSuperDouble0";
  if (!usable(factor)) return show;
  placePending(show, (hasPending_ ? pendingDouble_ : 1) * factor);
  return show;
}

MultipleShow MultipleModel::doublingNotice(int64_t total, int lordSeat) {
  if (total <= 0) {
    echoError("MultipleModel: doubling notice with total %d ignored", total);
    return {};
  }
  double factor;
  if (!isDuanXianChongLian_) {
    factor = double(total) / double(nDouble_);
  } else {
    const double f = hasPending_ && usable(pendingDouble_) ? pendingDouble_ : 1;
    // Takes out what the counter and the pending label already hold. With 6 on the counter and 2
    // pending, a total of 24 gives 24 / 6 / 2 = 2; the pending multiple becomes 4, and the end of
    // the phase shows 6 * 4 = 24.
    factor = double(total) / counterNumber() / f;
  }
  return superDouble(factor, total, lordSeat);
}

MultipleShow MultipleModel::superDouble(double factor, int64_t total, int lordSeat) {
  MultipleShow show = named("setSuperDouble");
  setDoubleTime_ = setDoubleTime_.value_or(0) + 1;
  if (*setDoubleTime_ == 1 && !isDuanXianChongLian_) {
    // A factor equal to the bonus means the choice itself added nothing: bonus 2 and total 2 over
    // a confirmed 1 give factor 2, and the badge shows 1.
    const bool bonusOnly = lordDouble_ && std::fabs(double(*lordDouble_) - factor) < 1e-9;
    show.badge = bonusOnly ? 1.0 : factor;
    show.badgeSeat = lordSeat;
  }
  if (!usable(factor) || isOne(factor)) return show;
  // The stored value must suit the base endOfDoubling uses. Normally that is counterDouble_, 1
  // after resetDeal, so the whole total is stored; after a snapshot it is the counter's number, so
  // only the accumulated factor is.
  placePending(show, isDuanXianChongLian_ ? (hasPending_ ? pendingDouble_ : 1) * factor : double(total));
  return show;
}

MultipleShow MultipleModel::multipleNotice(int64_t total) {
  if (total <= 0) {
    echoError("MultipleModel: multiple notice with total %d ignored", total);
    return {};
  }
  const double factor = double(total) / double(nDouble_ > 0 ? nDouble_ : 1);
  // Must follow the division above, which needs the old total: going from 3 to 6 gives factor 2.
  nDouble_ = total;
  return showDouble(total, factor);
}

MultipleShow MultipleModel::counterShows(int64_t total, double factor, MultipleShow show) {
  counterDouble_ = double(total);
  if (factor >= 2) show.stepText = slashText(factor);
  counterText_ = std::to_string(total);
  show.counterText = counterText_;
  nDouble_ = total;
  show.showCaptions = true;
  return show;
}

MultipleShow MultipleModel::showDouble(int64_t total, double factor) {
  MultipleShow show = named("showDouble");
  if (total <= 0 || !usable(factor)) {
    echoError("MultipleModel: multiple change to %d ignored", total);
    return {};
  }
  if (!doublingEnded_) {
    // Before the phase ends, the first change of a deal without a snapshot goes to the pending
    // label. Later ones do too until a doubling notice has been counted; from then on they reach
    // the counter.
    if (!isDuanXianChongLian_ && !isInitDouble_) {
      isInitDouble_ = true;
      return superDouble0(factor, show);
    }
    if (setDoubleTime_.value_or(0) < 1) return superDouble0(factor, show);
  }
  if (factor >= 2) return counterShows(total, factor, show);
  if (isOne(factor) && total != 1) {
    counterText_ = std::to_string(total);
    show.counterText = counterText_;
    show.showCaptions = true;
    show.tip = std::string(kCapTipHead) + std::to_string(total) + "倍";
  }
  return show;
}

MultipleShow MultipleModel::endOfDoubling() {
  MultipleShow show = named("aniDoubleButton");
  show.hideBadges = true;
  doublingEnded_ = true;
  show.pendingFlies = hasPending_ && pendingVisible_;
  pendingVisible_ = false;
  const double base = isDuanXianChongLian_ ? counterNumber() : counterDouble_;
  // Without a pending label (nothing changed the multiple in this deal) the
  // phase adds nothing: the counter still shows the multiple from here on.
  const double factor = hasPending_ ? pendingDouble_ : 1;
  const int64_t total = std::llround(base * factor);
  // Cleared once used, so the next deal's factors do not multiply onto this one's.
  pendingDouble_ = 1;
  if (total <= 0 || !usable(factor)) return show;
  // The counter always takes the new total here; the flown label was the
  // step, so no second "/N" is drawn beside the counter.
  isInitDouble_ = true;
  MultipleShow shown = counterShows(total, factor, show);
  shown.stepText.reset();
  return shown;
}

MultipleShow MultipleModel::snapshot(int64_t total, bool lordCardsFaceUp) {
  MultipleShow show = named("snapshot");
  isDuanXianChongLian_ = true;
  show.hideBadges = true;
  if (hasPending_) {
    pendingDouble_ = 1;
    pendingText_.clear();
    show.pendingText = pendingText_;
  }
  if (total > 0) {
    counterText_ = std::to_string(total);
    show.counterText = counterText_;
    nDouble_ = total;
  } else {
    echoError("MultipleModel: snapshot with multiple %d; the counter is kept", total);
  }
  show.showCaptions = true;
  // Any count of 1 or more makes showDouble send the next change to the counter instead of the
  // pending label.
  if (lordCardsFaceUp) setDoubleTime_ = 100;
  return show;
}

// Unlike snapshot(), this leaves nDouble_, the pending label and the reconnect flag untouched;
// only the counter text and captions change.
MultipleShow MultipleModel::threePlayerSnapshot(int64_t total) {
  MultipleShow show = named("snapshot");
  if (total > 0) {
    counterText_ = std::to_string(total);
    show.counterText = counterText_;
  } else {
    echoError("MultipleModel: snapshot with multiple %d; the counter is kept", total);
  }
  show.showCaptions = true;
  return show;
}
