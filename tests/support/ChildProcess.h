#pragma once
// A program run by a test in a child process: its standard output and error
// come back through one pipe, and it finds no display to open.
#include <poll.h>
#include <stdlib.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace testutil {

struct Child {
  pid_t pid = -1;  // -1 when the pipe or the fork failed
  int out = -1;    // the read end of the output pipe
};

// exec() runs in the child and should not return (the child then exits with
// 127). With ownGroup the child leads a process group of its own, as a
// shell makes one for a command.
template <class Exec>
Child spawnWithOutput(Exec&& exec, bool ownGroup = false) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (pid == 0) {
    if (ownGroup) ::setpgid(0, 0);
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    exec();
    ::_exit(127);
  }
  if (ownGroup) ::setpgid(pid, pid);
  ::close(fds[1]);
  return {pid, fds[0]};
}

// Appends what the pipe holds, waiting up to timeoutMs for it: the bytes
// read, 0 at the end of the output, -1 when nothing came in time.
inline int readAvailable(int fd, std::string& out, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return -1;
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return 0;
  out.append(buf, size_t(n));
  return int(n);
}

}  // namespace testutil
