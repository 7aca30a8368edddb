// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/tests/support/BlockingClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vk::portal::testing {

// Holds one blocking TCP connection and sends whole requests over it, reading each answer by its
// Content-Length. Bytes past an answer stay in the buffer for the next one. An fd of -1 means
// there is no connection; failures leave it so, and request then opens a new one. The descriptor
// and buffer have no lock, so each thread needs its own client.
BlockingClient::BlockingClient(int port_, int source_) : port(port_), source(source_) { open(); }

BlockingClient::~BlockingClient()
{
    if (fd >= 0)
        ::close(fd);
}

void BlockingClient::open()
{
    // Bytes left from the old connection would otherwise be read as the start of the next answer.
    buffer.clear();
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // A source of 5 gives 127.0.0.5. The port stays 0, so the system picks one.
    from.sin_addr.s_addr = htonl((127U << 24) | static_cast<unsigned>(source));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        fd = -1;
        return;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

bool BlockingClient::request(const std::string& bytes, std::string& body)
{
    if (fd < 0)
        open();
    if (fd < 0)
        return false;
    const auto broken = [this] {
        ::close(fd);
        fd = -1;
        return false;
    };
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // May send only part, hence the loop. MSG_NOSIGNAL turns a closed peer into an error
        // instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return broken();
        sent += static_cast<std::size_t>(n);
    }
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    while (true) {
        if (headerEnd == std::string::npos) {
            headerEnd = buffer.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::size_t at = buffer.find("Content-Length: ");
                if (at == std::string::npos || at > headerEnd)
                    return broken();
                // "Content-Length: " is 16 characters; stoul stops at the line's \r.
                length = std::stoul(buffer.substr(at + 16));
            }
        }
        if (headerEnd != std::string::npos && buffer.size() >= headerEnd + 4 + length) {
            body = buffer.substr(headerEnd + 4, length);
            // Must be read before the erase removes the header.
            const bool closing = buffer.substr(0, headerEnd).find("Connection: close") != std::string::npos;
            buffer.erase(0, headerEnd + 4 + length);
            if (closing)
                broken();
            return true;
        }
        char chunk[8192];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return broken();
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string scoreRequest(const std::string& formBody)
{
    return "POST /r0003.asp HTTP/1.1\r\nHost: localhost\r\nUser-Agent: ZeraVode\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(formBody.size()) + "\r\n\r\n" + formBody;
}

} // namespace vk::portal::testing
