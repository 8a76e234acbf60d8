// The tests' HTTP server: one thread accepting connections on 127.0.0.1 and
// answering each GET with a file of its folder.
#include "tests/support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Runs a file server on a background thread that handles one connection at a time. The constructor
// opens the listening socket, learns its port and only then starts the thread, which loops in
// serve and hands each connection to answer. The destructor stops that loop in a fixed order:
// flag, shutdown, join, close. url and decoded are counterparts, so a file name escaped by one is
// restored by the other.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns "%41" into 4 * 16 + 1 = 65, "A". An escape that is cut short or has a non-hex digit stays
// as plain text, and output is not decoded again: "%2541" gives "%41".
std::string decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL keeps a client that hung up
// from ending the test process with SIGPIPE; the rest of the answer is then dropped.
void sendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Close-on-exec keeps programs started by the tests from inheriting the listening socket.
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0, so bind lets the system pick one and getsockname reads it
    // back. On failure port_ stays 0, ready() is false and no thread starts.
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    stopping_ = true;
    // Ends the accept the thread is waiting in.
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    // The join comes before close, since a closed descriptor number could be reused while the
    // thread still passes it to accept.
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    static const char digits[] = "0123456789ABCDEF";
    std::string escaped;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes beyond ASCII: 0xE9 gives "%E9".
    for (const unsigned char c : path) {
        // Shell syntax stays as it is, so that tests can show it reaching curl whole.
        const bool plain = c > ' ' && c < 0x7F && std::string_view("#?%").find(static_cast<char>(c)) == std::string_view::npos;
        if (plain) escaped += static_cast<char>(c);
        else escaped += std::string("%") + digits[c >> 4] + digits[c & 15];
    }
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + escaped;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) return;
        // A client that never sends its request cannot hold the server for good.
        const timeval limit{5, 0};
        // The limit holds for each recv: after five seconds without data it fails, answer returns
        // and the connection is closed.
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        answer(connection);
        close(connection);
    }
}

void LocalHttpServer::answer(int connection) {
    std::string request;
    char buffer[4096];
    // The whole text is searched each time because the blank line ending the headers may be split
    // between two reads.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // Counted before the reply is sent, so a client that has its answer is already included; 404
    // replies count too.
    ++requests_;
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    // The query is cut off before decoding, so an escaped "?" in a file name survives.
    const std::string path = decoded(target.substr(0, target.find('?')));
    // The leading slash must go, because joining folder_ with an absolute path would discard
    // folder_.
    const std::filesystem::path relative = std::filesystem::path(path).relative_path();
    bool allowed = method == "GET" && !path.empty() && path.front() == '/';
    // Checked on the decoded path, so "%2e%2e" is refused like "..".
    for (const auto& part : relative) allowed = allowed && part != "..";
    const std::filesystem::path file = folder_ / relative;
    std::ifstream in(file, std::ios::binary);
    if (!allowed || !in || !std::filesystem::is_regular_file(file)) {
        const std::string body = "<html>no such file</html>";
        sendAll(connection, "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        return;
    }
    const std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    sendAll(connection, "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}
