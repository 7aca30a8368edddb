// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One post to the portal under the rules of PortalPost.h, its answer read
// up to a bound, the whole ended by a time-out. The score form and a
// recorded game's upload post this way; they differ only in what they
// make of the answer. It runs on the thread's event loop, and `done` comes
// once, on that thread.

#include <QByteArray>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;
class QTimer;

namespace vk {

class BoundedPost final : public QObject {
public:
    // What happens once the bound is read: the answer ends there, or the
    // rest is drained and dropped until the server ends it.
    enum class AtTheBound { end, drain };

    struct Ended {
        bool timedOut = false;
        // The bound was reached and the answer ended there.
        bool full = false;
        // The HTTP status attribute; invalid when no answer came.
        QVariant status;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        // The answer's first bytes, at most the bound.
        QByteArray body;
    };
    using Done = std::function<void(const Ended&)>;

    BoundedPost(qsizetype maxAnswerBytes, AtTheBound atTheBound);
    ~BoundedPost() override;

    // Posts the body once. A second start while one is under way is
    // refused (false) without a call of `done`.
    bool start(const QNetworkRequest& request, const QByteArray& body, bool useSystemProxy,
               std::chrono::milliseconds timeout, Done done);
    bool isBusy() const { return reply != nullptr; }

private:
    void readAvailable();
    void finish();
    void complete(Ended ended);

    const qsizetype bound;
    const AtTheBound whenFull;
    std::unique_ptr<QNetworkAccessManager> manager;
    QPointer<QNetworkReply> reply;
    QTimer* timer = nullptr;
    QByteArray received;
    Done whenDone;
};

} // namespace vk
