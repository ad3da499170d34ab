#pragma once
// What the local server keeps per account for the account screens: whether
// the one free rename is used, the bound phone, the chosen face and a
// nickname changed over the web. The web half writes it on its own thread
// and the lobby half reads it on the pumping thread, so every access takes
// the book's lock. Accounts are keyed by their id text.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace ddzpeer {

class AccountBook {
 public:
  struct Entry {
    bool renameUsed = false;
    std::string phone;     // "" while no phone is bound
    std::string face;      // "" until a face is chosen
    std::string nickname;  // "" until renamed
  };

  Entry get(const std::string& pid) const {
    std::lock_guard<std::mutex> lock(mu_);
    auto it = entries_.find(pid);
    return it == entries_.end() ? Entry() : it->second;
  }
  void setRenameUsed(const std::string& pid, bool used) { change(pid, [&](Entry& e) { e.renameUsed = used; }); }
  void setPhone(const std::string& pid, const std::string& phone) { change(pid, [&](Entry& e) { e.phone = phone; }); }
  void setFace(const std::string& pid, const std::string& face) { change(pid, [&](Entry& e) { e.face = face; }); }
  // An accepted rename: the new nickname, and the free change used.
  void rename(const std::string& pid, const std::string& nickname) {
    change(pid, [&](Entry& e) {
      e.nickname = nickname;
      e.renameUsed = true;
    });
  }
  // Counts every change, so a reader can tell whether it must look again.
  uint64_t version() const {
    std::lock_guard<std::mutex> lock(mu_);
    return version_;
  }

  // "name PID used|free" and "bind PID PHONE|none": "" when done, or why
  // not; no value for a line that is neither.
  std::optional<std::string> command(const std::string& line) {
    std::istringstream in(line);
    std::string cmd, pid, arg;
    in >> cmd;
    if (cmd != "name" && cmd != "bind") return std::nullopt;
    if (!(in >> pid >> arg) || pid.find_first_not_of("0123456789") != std::string::npos) return "usage: " + line;
    if (cmd == "name") {
      if (arg != "used" && arg != "free") return "name PID used|free: " + line;
      setRenameUsed(pid, arg == "used");
      return "";
    }
    if (arg == "none") {
      setPhone(pid, "");
      return "";
    }
    if (arg.size() != 11 || arg[0] != '1' || arg.find_first_not_of("0123456789") != std::string::npos)
      return "bind PID PHONE|none (an eleven-digit number beginning with 1): " + line;
    setPhone(pid, arg);
    return "";
  }
  static const char* commandHelp() {
    return "  name PID used|free  whether the player's one free rename is used (the personal centre's 修改)\n"
           "  bind PID PHONE|none the player's bound phone, or none (the bind button shows)\n";
  }

 private:
  template <class F>
  void change(const std::string& pid, F f) {
    std::lock_guard<std::mutex> lock(mu_);
    f(entries_[pid]);
    ++version_;
  }

  mutable std::mutex mu_;
  std::map<std::string, Entry> entries_;
  uint64_t version_ = 0;
};

}  // namespace ddzpeer
