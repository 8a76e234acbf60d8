// A one-connection HTTP server on 127.0.0.1 for tests of downloads with real
// curl: it answers the first request with the given status line and body.
#pragma once

#include <string>
#include <thread>

class OneShotHttpServer {
public:
    // Listens on a port the system chooses; ready() tells whether it could.
    OneShotHttpServer(std::string status, std::string body);
    ~OneShotHttpServer();
    OneShotHttpServer(const OneShotHttpServer&) = delete;
    OneShotHttpServer& operator=(const OneShotHttpServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool ready() const { return port_ != 0; }

private:
    long long listener_ = -1;  // a socket (an int on POSIX, a SOCKET on Windows)
    int port_ = 0;
    std::thread thread_;
};
