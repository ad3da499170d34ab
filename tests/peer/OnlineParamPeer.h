#pragma once
// The static-content service's online parameters on a loopback server, for
// the lobby's start. It answers
// "/get/online/param?paramname=NAME" with the record kept under NAME, and
// with -1 (the service's "no parameters") for any other name.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "support/LocalHttpServer.h"

namespace ddzpeer {

class OnlineParamPeer : public testsupport::LocalHttpServer {
 public:
  // Parameter records by parameter name; set them before the client asks.
  explicit OnlineParamPeer(std::map<std::string, Json> params = {}) : params_(std::move(params)) {
    svr.Get("/get/online/param", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string name = req.get_param_value("paramname");
      std::lock_guard<std::mutex> lock(mu);
      asked_.push_back(name);
      auto it = params_.find(name);
      res.set_content(it == params_.end() ? "-1" : it->second.dump(), "application/json");
    });
    start();
  }
  ~OnlineParamPeer() override { stop(); }

  // The GETFUNCTIONSTATUS template that points at this server.
  std::string onlineParamTemplate() const { return url("/get/online/param?paramname={pName}"); }
  // Parameter names asked for, in order.
  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> lock(mu);
    return asked_;
  }

 private:
  std::map<std::string, Json> params_;
  std::vector<std::string> asked_;
};

}  // namespace ddzpeer
