#pragma once
// A real HTTP server on 127.0.0.1 for tests: cpp-httplib on an ephemeral
// port, serving from a thread of its own. A derived server adds its routes
// in its constructor and then calls start(). Handlers that call
// holdUntilReleased() keep their reply back until release() (or the end of
// the server), which lets a test run a client time-out first.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  virtual ~LocalHttpServer() { stop(); }

  // Port 0: the kernel picks one. False when the port cannot be bound.
  bool start(int fixedPort = 0) {
    svr.set_keep_alive_max_count(1);  // no idle connections to wait for at stop
    // A connection holds a worker for as long as its sender takes: enough
    // workers that a few slow or silent senders cannot starve everyone
    // else, and a short wait for each read.
    svr.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    svr.set_read_timeout(3, 0);
    if (fixedPort > 0) port = svr.bind_to_port("127.0.0.1", fixedPort) ? fixedPort : -1;
    else port = svr.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread_ = std::thread([this] { svr.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave join() hanging.
    while (!svr.is_running()) std::this_thread::yield();
    return true;
  }

  void stop() {
    if (!thread_.joinable()) return;
    release();
    svr.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Called from a handler: counts the request as held and waits for release().
  void holdUntilReleased() {
    std::unique_lock<std::mutex> lock(mu);
    ++held_;
    cv_.notify_all();
    cv_.wait(lock, [this] { return released_; });
  }
  // Called from a handler: waits for release() without counting as held.
  void waitForRelease() {
    std::unique_lock<std::mutex> lock(mu);
    cv_.wait(lock, [this] { return released_; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    released_ = true;
    cv_.notify_all();
  }
  int heldCount() {
    std::lock_guard<std::mutex> lock(mu);
    return held_;
  }

  static constexpr size_t kWorkers = 48;
  httplib::Server svr;
  int port = 0;

 protected:
  std::mutex mu;  // guards what handlers record for the test

 private:
  std::thread thread_;
  std::condition_variable cv_;
  int held_ = 0;
  bool released_ = false;
};

}  // namespace testsupport
