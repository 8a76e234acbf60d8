// A small HTTP server on 127.0.0.1 for the tests that fetch lists and
// archives with curl: it serves the files of one folder.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

// Answers each GET of "/<path>" with the file <folder>/<path> (percent escapes
// decoded; no ".." parts), or "404 Not Found" with a small page, one
// connection at a time, until it is destroyed. The port is the system's choice.
class LocalHttpServer {
public:
    explicit LocalHttpServer(std::filesystem::path folder);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>/" + the path, with blanks, control bytes, bytes
    // beyond ASCII and "#", "?", "%" percent-escaped; every other byte (shell
    // syntax included) as it is.
    std::string url(const std::string& path) const;
    bool ready() const { return port_ != 0; }
    // The number of requests answered so far.
    int requests() const { return requests_; }

private:
    void serve();
    void answer(int connection);

    std::filesystem::path folder_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};
