// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorded game of each registered score, sent to the portal after the
// registration so that it can replay the game and mark the score proven.
// Nothing of it reaches the registration, whose answer stands: the upload
// runs on the event loop beside the game, and a failure is one line on the
// log.

#include "platform/qt/FormExchange.h"
#include "platform/qt/RunUpload.h"

#include "app/shell/WebPages.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;

namespace vk {

// Where the portal takes recorded games.
inline constexpr const char* runUploadPath = "/api/v1/runs";
// The most a portal takes gzipped.
inline constexpr qsizetype largestUpload = 256 * 1024;

struct RegisteredRun {
    std::int32_t score = 0;
    std::int32_t gameTime = 0;
    std::string userName;
    std::string password;
};

// The address of the upload of a registration: the form's score and game
// time name it.
std::string runUploadAddress(const ServerAddress& server, const RegisteredRun& run);

class ProofUploads {
public:
    using Log = std::function<void(const std::string&)>;

    // `log` takes each failure's line; none: stderr.
    ProofUploads(ServerAddress server, FormExchange::Options options, Log log = {});
    ~ProofUploads();
    ProofUploads(const ProofUploads&) = delete;
    ProofUploads& operator=(const ProofUploads&) = delete;

    // Sends `recording`, the registered game's whole text, without waiting.
    void send(const RegisteredRun& run, const std::string& recording);
    // The registered game has no recording to send, for this reason.
    void noRecording(const RegisteredRun& run, const std::string& why);
    int underWay() const;
    // Lets the uploads under way finish within `most` (the program is
    // ending); each one cut short after it is logged.
    void finish(std::chrono::milliseconds most);

private:
    void say(const std::string& line) const;
    void done(RunUpload* upload, std::int32_t score, const UploadOutcome& outcome);

    ServerAddress portal;
    FormExchange::Options exchange;
    Log log;
    struct Sending {
        std::unique_ptr<RunUpload> upload;
        std::int32_t score = 0;
    };
    std::vector<Sending> uploads;
    std::vector<std::unique_ptr<RunUpload>> retired;
    QEventLoop* waiting = nullptr;
};

} // namespace vk
