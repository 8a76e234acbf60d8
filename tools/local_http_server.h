// A small HTTP server on 127.0.0.1 for the tests that fetch lists and
// archives with real curl: it serves the files of one folder, or gives one
// fixed answer (an error page, say) to every request.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

// Answers one connection at a time until it is destroyed; the port is the
// system's choice.
class LocalHttpServer {
public:
    // Each GET of "/<path>" gets the file <folder>/<path> (percent escapes
    // decoded; no ".." parts, no drive), else "404 Not Found" with a small page.
    explicit LocalHttpServer(std::filesystem::path folder);
    // Every request gets the status line (e.g. "200 OK") and the body.
    LocalHttpServer(std::string status, std::string body);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>/" + the path, with blanks, control bytes, bytes
    // beyond ASCII and "#", "?", "%" percent-escaped; every other byte (shell
    // syntax included) as it is.
    std::string url(const std::string& path) const;
    // False when it could not listen.
    bool ready() const { return port_ != 0; }

private:
    void start();
    void serve();
    void answer(long long connection);

    struct FixedAnswer {
        std::string status, body;
    };
    std::filesystem::path folder_;
    std::optional<FixedAnswer> fixed_;
    long long listener_ = -1;  // a socket (an int on POSIX, a SOCKET on Windows)
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
