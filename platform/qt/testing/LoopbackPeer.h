// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A server of the test's own on 127.0.0.1 and a port the system chose: it
// reads one HTTP request at a time and answers as the test tells it, so that
// the exchange can be tried against every way a server behaves.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <utility>

namespace vk::testing {

class LoopbackPeer final : public QObject {
public:
    enum class Behaviour {
        answer,         // the whole response, then close
        silent,         // read the request, answer nothing, keep the line open
        cutInTheMiddle, // the header and the first half of the body, then close
        hangUp,         // read the request, close without a byte of answer
    };

    struct Request {
        QByteArray head; // request line and header lines, up to the empty line
        QByteArray body;
        QByteArray header(const QByteArray& name) const
        {
            for (const QByteArray& line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
        QByteArray requestLine() const { return head.left(head.indexOf('\r')); }
    };

    explicit LoopbackPeer(QTcpServer* server = nullptr) : listener(server != nullptr ? server : new QTcpServer)
    {
        listener->setParent(this);
        listener->listen(QHostAddress::LocalHost, 0);
        connect(listener, &QTcpServer::pendingConnectionAvailable, this, &LoopbackPeer::accept);
    }

    quint16 port() const { return listener->serverPort(); }

    // What the next requests get: an HTTP status and a body.
    void setAnswer(QByteArray replyBody, int status = 200)
    {
        body = std::move(replyBody);
        statusCode = status;
    }
    void setBehaviour(Behaviour how) { behaviour = how; }
    // Answers each request with a body of its own (the status stays).
    void setResponder(std::function<QByteArray(const Request&)> respond) { responder = std::move(respond); }
    // Answers each request with a status of its own.
    void setStatusFor(std::function<int(const Request&)> status) { statusFor = std::move(status); }
    // Extra header lines of each answer, each ending in CRLF.
    void setExtraHeaders(QByteArray lines) { extraHeaders = std::move(lines); }

    const QList<Request>& requests() const { return received; }

private:
    void accept()
    {
        while (QTcpSocket* socket = listener->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                buffers.remove(socket);
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                QByteArray& buffer = buffers[socket];
                buffer += socket->readAll();
                serve(*socket, buffer);
            });
        }
    }

    void serve(QTcpSocket& socket, QByteArray& buffer)
    {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        request.head = buffer.left(end + 2);
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);
        received.append(request);

        if (behaviour == Behaviour::silent)
            return;
        if (behaviour == Behaviour::hangUp) {
            socket.disconnectFromHost();
            return;
        }
        if (responder)
            body = responder(request);
        const int status = statusFor ? statusFor(request) : statusCode;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n" +
            "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\nConnection: close\r\n" + extraHeaders + "\r\n";
        if (behaviour == Behaviour::cutInTheMiddle)
            response += body.left(body.size() / 2);
        else
            response += body;
        socket.write(response);
        socket.disconnectFromHost();
    }

    QTcpServer* listener;
    Behaviour behaviour = Behaviour::answer;
    QByteArray body = "0\n1";
    int statusCode = 200;
    std::function<QByteArray(const Request&)> responder;
    std::function<int(const Request&)> statusFor;
    QByteArray extraHeaders;
    QList<Request> received;
    QHash<QTcpSocket*, QByteArray> buffers;
};

} // namespace vk::testing
