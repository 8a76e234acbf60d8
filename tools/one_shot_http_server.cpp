// The tests' HTTP server: BSD sockets on POSIX, Winsock on Windows.
#include "tools/one_shot_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using Socket = SOCKET;
constexpr Socket noSocket = INVALID_SOCKET;
void closeSocket(Socket socket) { closesocket(socket); }
constexpr int shutBoth = SD_BOTH;
constexpr int sendFlags = 0;
// Winsock is started once for the test program and left running.
const bool winsockStarted = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
using Socket = int;
constexpr Socket noSocket = -1;
void closeSocket(Socket socket) { close(socket); }
constexpr int shutBoth = SHUT_RDWR;
// Makes send return an error when the client has gone, instead of raising SIGPIPE and ending the
// test program.
constexpr int sendFlags = MSG_NOSIGNAL;
#endif

// Opens the listener on the loopback address and starts the thread that serves one connection. If
// a step fails, port_ stays 0 and no thread starts; the destructor still closes a listener that
// was opened.
OneShotHttpServer::OneShotHttpServer(std::string status, std::string body) {
    const Socket listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener == noSocket) return;
    listener_ = static_cast<long long>(listener);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding with port 0, as address was zeroed, lets the system choose; getsockname reads back
    // the port that url() needs.
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // The lambda owns the strings and a copy of the socket value, so the thread uses no member of
    // the object.
    thread_ = std::thread([listener, status = std::move(status), body = std::move(body)] {
        const Socket connection = accept(listener, nullptr, nullptr);
        if (connection == noSocket) return;
        char request[4096];
        // One read is enough to wait for the client's request; its content is ignored, so every
        // path and method gets the same answer.
        [[maybe_unused]] const auto got = recv(connection, request, sizeof request, 0);
        const std::string answer = "HTTP/1.0 " + status + "\r\nContent-Type: application/octet-stream\r\n" +
                                   "Content-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        [[maybe_unused]] const auto sent =
            send(connection, answer.data(), static_cast<int>(answer.size()), sendFlags);
        closeSocket(connection);
    });
}

OneShotHttpServer::~OneShotHttpServer() {
    const auto listener = static_cast<Socket>(listener_);
    // Matters when no client ever connected: the thread is then still waiting in accept, and the
    // join below would never return.
    if (listener_ != -1) shutdown(listener, shutBoth);
    // Winsock's accept does not end at a shutdown; closing the socket ends it.
#ifdef _WIN32
    if (listener_ != -1) closeSocket(listener);
    if (thread_.joinable()) thread_.join();
#else
    // The thread must be finished before the listener is closed, or its accept could run on a
    // descriptor number that has since been reused.
    if (thread_.joinable()) thread_.join();
    if (listener_ != -1) closeSocket(listener);
#endif
}
