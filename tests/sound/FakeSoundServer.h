#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrone::testing {

// A sound server that has hung: it takes every connection and never says a
// word, so a client waits for its greeting until the client gives up.
// Clients reach it as PULSE_SERVER=Address().
class FakeSoundServer {
 public:
  FakeSoundServer() {
    char pattern[] = "/tmp/kavrone-hung-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    path_ = folder_ / "native";
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path_.c_str(), sizeof(address.sun_path) - 1);
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(listener_, 64) != 0) {
      throw std::runtime_error("cannot listen on " + path_.string());
    }
  }
  ~FakeSoundServer() {
    for (int c : connections_) close(c);
    if (listener_ >= 0) close(listener_);
    RemoveFiles();
  }
  FakeSoundServer(const FakeSoundServer&) = delete;
  FakeSoundServer& operator=(const FakeSoundServer&) = delete;

  std::string Address() const { return "unix:" + path_.string(); }

  // Takes its socket's name away; the connections stay, silent.
  void RemoveFiles() const {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // Takes the connections that have come (the kernel completes them without
  // us) and holds them open, silent; returns how many came in all.
  int Connections() {
    for (int c; (c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      connections_.push_back(c);
    }
    return static_cast<int>(connections_.size());
  }

 private:
  std::filesystem::path folder_, path_;
  int listener_ = -1;
  std::vector<int> connections_;
};

}  // namespace kavrone::testing
