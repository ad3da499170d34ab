#pragma once
// The ddz-peer program run by a test: started with kernel-picked ports, its
// output read as it comes, commands typed on its input, stopped by Ctrl-C.
// The test program defines DDZ_PEER_BINARY (the program's path).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace ddzpeer {

class PeerProgram {
 public:
  PeerProgram() {
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      ::dup2(in[0], STDIN_FILENO);
      ::close(out[0]);
      ::close(in[1]);
      ::execl(DDZ_PEER_BINARY, DDZ_PEER_BINARY, "--port", "0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  ~PeerProgram() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
    if (in_ >= 0) ::close(in_);
  }

  // Reads what the program wrote, waiting up to timeoutMs for it.
  void read(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
      char buf[4096];
      ssize_t n = ::read(out_, buf, sizeof buf);
      if (n <= 0) return;
      text.append(buf, size_t(n));
      timeoutMs = 0;
    }
  }
  bool readUntil(const std::string& part, int rounds = 100) {
    for (int i = 0; i < rounds && text.find(part) == std::string::npos; ++i) read(50);
    return text.find(part) != std::string::npos;
  }
  void command(const std::string& line) { [[maybe_unused]] auto n = ::write(in_, line.data(), line.size()); }
  int stop() {
    ::kill(pid_, SIGINT);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exited_ = true;
    read(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The port printed right after the text.
  int portAfter(const std::string& part) const {
    auto at = text.find(part);
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + part.size());
  }
  int port() const { return portAfter("127.0.0.1:"); }

  std::string text;

 private:
  pid_t pid_ = -1;
  int out_ = -1, in_ = -1;
  bool exited_ = false;
};

}  // namespace ddzpeer
