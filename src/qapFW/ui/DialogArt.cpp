/*
 * Holds one record for the whole program, empty at first and replaced whole by installing.
 */
#include "qapFW/ui/DialogArt.h"

#include <utility>

namespace qap {
namespace {

DialogArt& installed() {
  static DialogArt art;
  return art;
}

}  // namespace

const DialogArt& dialogArt() { return installed(); }

void installDialogArt(DialogArt art) { installed() = std::move(art); }

}  // namespace qap
