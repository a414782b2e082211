// SPDX-License-Identifier: GPL-3.0-or-later
// An update server that serves the version file, HEAD and GET of the download
// and misbehaves on request, with a release key pair made for the test.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http_test_server.h"
#include "update/check_for_update.h"
#include "update/signature.h"

namespace fundscape::testing {

struct TestKeys {
  SecretSeed seed{};
  PublicKey key{};
  TestKeys() { MakeKeyPair(seed, key); }
};

// A small program that leaves "<its path>.marker" behind when started; the
// shell stops at "exit", before the signature trailer.
inline std::string MarkerScript(const std::string& word) {
  return "#!/bin/sh\necho " + word + " > \"$0.marker\"\nexit 0\n";
}

class FakeUpdateServer {
 public:
  struct Answers {
    std::string version = HttpAnswer("200 OK", {"Content-Type: text/plain"}, "3.07\r\n");
    std::string head;
    std::string get;
    bool hangVersion = false;
    bool hangGet = false;
    int getDelayMs = 0;  // before the download is answered
    int getTrickleMs = 0;  // the download sent a byte at a time, with this pause after each
  };

  // By default a newer version with a download signed by `keys`.
  explicit FakeUpdateServer(const TestKeys& keys, const std::string& payload = MarkerScript("new"))
      : signedBody_(SignPayload(payload, keys.seed)),
        server_([this](const std::string& request) { return Route(request); }) {
    const std::string length = "Content-Length: " + std::to_string(signedBody_.size());
    answers_.head = HttpAnswer("200 OK", {"Server: test", length}, "");
    answers_.get = HttpAnswer("200 OK", {"Server: test", length}, signedBody_);
  }

  const std::string& signedBody() const { return signedBody_; }
  int port() const { return server_.port(); }
  void StopListening() { server_.StopListening(); }
  std::vector<std::string> requests() const { return server_.requests(); }

  template <typename F>
  void Change(F change) {
    std::lock_guard lock(mutex_);
    change(answers_);
  }

 private:
  TestAnswer Route(const std::string& request) {
    std::lock_guard lock(mutex_);
    if (request.rfind("GET  ", 0) == 0) return {answers_.version, answers_.hangVersion};
    if (request.rfind("HEAD  ", 0) == 0) return {answers_.head, false};
    if (request.rfind("GET ", 0) == 0) {
      if (answers_.getDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answers_.getDelayMs));
      return {answers_.get, answers_.hangGet, answers_.getTrickleMs};
    }
    return {HttpAnswer("400 Bad Request", {}, ""), false};
  }

  std::string signedBody_;
  std::mutex mutex_;
  Answers answers_;
  HttpTestServer server_;  // last: it stops before the answers go
};

}  // namespace fundscape::testing
