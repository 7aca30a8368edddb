// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A blocking HTTP/1.1 client on loopback for load from many threads: one
// connection, kept alive, from a loopback source address of its own choice
// (all of 127/8 reaches a server on 127.0.0.1), so that many clients are
// many addresses to the portal, as they are on the internet.

#include <string>

namespace vk::portal::testing {

class BlockingClient {
public:
    // source: the last byte of 127.0.0.x, 1 to 254.
    BlockingClient(int port, int source);
    ~BlockingClient();
    BlockingClient(const BlockingClient&) = delete;
    BlockingClient& operator=(const BlockingClient&) = delete;

    bool connected() const { return fd >= 0; }
    // Sends the request and reads one answer by its Content-Length: false
    // when the connection failed or closed first. A closed connection is
    // opened again by the next request.
    bool request(const std::string& bytes, std::string& body);

private:
    void open();

    int port;
    int source;
    int fd = -1;
    std::string buffer;
};

// A POST of the form to the game's form handler.
std::string scoreRequest(const std::string& formBody);

} // namespace vk::portal::testing
