// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One recorded game sent to the portal, gzip-compressed, with the member's
// login as HTTP Basic, under the score post's connection rules. It runs on
// the thread's event loop, so nothing waits for it, and `done` comes once,
// on that thread.

#include "platform/qt/BoundedPost.h"
#include "platform/qt/FormExchange.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>
#include <string>

namespace vk {

struct UploadOutcome {
    // The HTTP status of the answer; 0 when none came.
    int status = 0;
    // The portal's refusal code ("no_such_registration"), when it gave one.
    std::string code;
    // The portal's words, or what went wrong on the way.
    std::string detail;
    // The portal took the recording (202: it is judged later).
    bool accepted() const { return status >= 200 && status < 300; }
};

class RunUpload final : public QObject {
public:
    // The most of an answer that is read: the portal's are a line of JSON.
    static constexpr qsizetype maxAnswerBytes = 4096;

    using Done = std::function<void(const UploadOutcome&)>;

    explicit RunUpload(QObject* parent = nullptr);
    ~RunUpload() override;

    // Posts the gzip body to the address as `user` with `password`. A second
    // send while one is under way is refused (false) without a call of
    // `done`.
    bool send(const QUrl& address, const QByteArray& gzipBody, const std::string& user, const std::string& password,
              Done done, FormExchange::Options options);
    bool isBusy() const { return exchange.isBusy(); }

private:
    BoundedPost exchange;
};

} // namespace vk
