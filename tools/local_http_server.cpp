// The tests' HTTP server: one thread accepting connections on 127.0.0.1, BSD
// sockets on POSIX, Winsock on Windows.
#include "tools/local_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket noSocket = INVALID_SOCKET;
void closeSocket(Socket socket) { closesocket(socket); }
constexpr int shutBoth = SD_BOTH;
constexpr int sendFlags = 0;
constexpr int socketFlags = 0;
// Winsock is started once for the test program and left running.
const bool winsockStarted = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
#else
using Socket = int;
constexpr Socket noSocket = -1;
void closeSocket(Socket socket) { close(socket); }
constexpr int shutBoth = SHUT_RDWR;
// Without this flag, writing to a connection the client has closed raises SIGPIPE, whose default
// action ends the whole test program; with it, send just returns an error.
constexpr int sendFlags = MSG_NOSIGNAL;
// The commands a test runs (curl through /bin/sh) do not inherit the listener.
constexpr int socketFlags = SOCK_CLOEXEC;
#endif

// The header keeps sockets as long long so that it needs no platform socket header; this turns
// them back. The -1 of an unopened listener becomes noSocket on both systems.
Socket socketOf(long long value) { return static_cast<Socket>(value); }

// A client that never sends its request, or stops reading the answer, cannot
// hold the server for good.
void limitWaiting(Socket connection) {
#ifdef _WIN32
    // Winsock takes this timeout as a DWORD in milliseconds, POSIX as a timeval in seconds and
    // microseconds; both come to 5 seconds. The limit holds for each single recv or send, not for
    // the connection as a whole.
    const DWORD limit = 5000;
#else
    const timeval limit{5, 0};
#endif
    for (const int option : {SO_RCVTIMEO, SO_SNDTIMEO})
        setsockopt(connection, SOL_SOCKET, option, reinterpret_cast<const char*>(&limit), sizeof limit);
}

// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which decoded() uses to
// recognise a valid escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Replaces each "%" followed by two hex digits with the byte they name: "a%20b" becomes "a b", as
// 2 * 16 + 0 = 32. An incomplete or invalid escape such as "%4" or "%zz" is copied unchanged, and
// "+" is not turned into a blank.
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

// A send may take fewer bytes than offered, so the loop goes on from the count actually taken.
// Blocks of 64 KiB keep the size within the int that Winsock's send expects. On an error or
// timeout the rest is dropped without a report to the caller.
void sendAll(Socket connection, const std::string& bytes) {
    constexpr std::size_t block = 64 * 1024;
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::size_t size = std::min(block, bytes.size() - sent);
        const auto n = send(connection, bytes.data() + sent, static_cast<int>(size), sendFlags);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
}

void sendAnswer(Socket connection, const std::string& status, const std::string& type, const std::string& body) {
    sendAll(connection, "HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace

// Both constructors fill in what answer() reads, folder_ or fixed_, before start() launches the
// thread; the thread reads these members without a lock, so they must not change afterwards.
LocalHttpServer::LocalHttpServer(std::filesystem::path folder) : folder_(std::move(folder)) { start(); }

LocalHttpServer::LocalHttpServer(std::string status, std::string body)
    : fixed_(FixedAnswer{std::move(status), std::move(body)}) {
    start();
}

// Any failure here returns with port_ still 0, so ready() is false and no thread runs. A listener
// that was already created stays in listener_ for the destructor to close.
void LocalHttpServer::start() {
    const Socket listener = socket(AF_INET, SOCK_STREAM | socketFlags, 0);
    if (listener == noSocket) return;
    listener_ = static_cast<long long>(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is 0 from the value initialisation, which asks the system for a free
    // one; getsockname then writes the chosen port back into address.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Set before the listener is shut, so that a thread busy with a connection leaves the loop
    // afterwards instead of accepting again.
    stopping_ = true;
    const Socket listener = socketOf(listener_);
    // Ends the accept the thread is waiting in: a shutdown on POSIX; Winsock's
    // accept ends only when the socket is closed.
#ifdef _WIN32
    if (listener_ != -1) closeSocket(listener);
    if (thread_.joinable()) thread_.join();
#else
    if (listener_ != -1) shutdown(listener, shutBoth);
    if (thread_.joinable()) thread_.join();
    // Closed only after the join: while the thread could still call accept, a freed descriptor
    // number might already belong to another file or socket.
    if (listener_ != -1) closeSocket(listener);
#endif
}

std::string LocalHttpServer::url(const std::string& path) const {
    static const char digits[] = "0123456789ABCDEF";
    std::string escaped;
    // The unsigned type matters: a byte from 0x80 up would be negative as a signed char and index
    // digits out of range. For example, the byte 0xC3 becomes "%C3": 0xC3 >> 4 is 12, "C", and
    // 0xC3 & 15 is 3.
    for (const unsigned char c : path) {
        // Shell syntax stays as it is, so that tests can show it reaching curl whole.
        const bool plain = c > ' ' && c < 0x7F &&
                           std::string_view("#?%").find(static_cast<char>(c)) == std::string_view::npos;
        if (plain) escaped += static_cast<char>(c);
        else escaped += std::string("%") + digits[c >> 4] + digits[c & 15];
    }
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + escaped;
}

void LocalHttpServer::serve() {
    while (!stopping_) {
        const Socket connection = accept(socketOf(listener_), nullptr, nullptr);
        // This is the way out when the destructor ends a waiting accept; any other accept failure
        // ends the thread as well.
        if (connection == noSocket) return;
        limitWaiting(connection);
        answer(static_cast<long long>(connection));
        closeSocket(connection);
    }
}

void LocalHttpServer::answer(long long socket) {
    const Socket connection = socketOf(socket);
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, which may arrive in several pieces. A
    // client that closes or stalls before then gets no answer; once 65536 bytes have come, reading
    // stops and the answer is made from what is there.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const auto got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    if (fixed_) {
        sendAnswer(connection, fixed_->status, "application/octet-stream", fixed_->body);
        return;
    }
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    // The query is cut off before decoding, so an escaped "%3F" stays part of the file name. "GET
    // /a%20b.txt?x=1 HTTP/1.1" gives the path "/a b.txt"; relative_path() then drops the leading
    // slash, since appending an absolute path to folder_ would replace the folder.
    const std::string path = decoded(target.substr(0, target.find('?')));
    const std::filesystem::path relative = std::filesystem::path(path).relative_path();
    // Nothing outside the folder: no ".." and (on Windows) no drive of its own.
    bool allowed = method == "GET" && !path.empty() && path.front() == '/' && !relative.has_root_path();
    // The parts come from the decoded path, so "%2E%2E" counts as ".." too.
    for (const auto& part : relative) allowed = allowed && part != "..";
    const std::filesystem::path file = folder_ / relative;
    std::ifstream in(file, std::ios::binary);
    // The regular-file test is needed besides the stream's state, because on some systems opening
    // a directory for reading succeeds.
    if (!allowed || !in || !std::filesystem::is_regular_file(file)) {
        sendAnswer(connection, "404 Not Found", "text/html", "<html>no such file</html>");
        return;
    }
    sendAnswer(connection, "200 OK", "application/octet-stream",
               std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}
