// SPDX-License-Identifier: GPL-3.0-or-later
// vk-portal-game-post: registers one score with a portal the way the game
// does, through the game's own form and exchange code, for the tests that
// drive the portal from outside.
//
// usage: vk-portal-game-post URL USER PASSWORD SCORE [GAME_TIME_MS]
// Prints the result code, the reply's second number and its message; exits 0
// when the score was registered.

#include "core/score/FormBody.h"
#include "core/score/FormEncoding.h"

#include "platform/qt/FormExchange.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The speed count reads the calendar clock for three to four seconds; this
// clock moves a second every thousand readings.
class QuickSeconds final : public vk::SecondsClock {
public:
    std::int64_t seconds() override { return 1766300000 + readings++ / 1000; }

private:
    std::int64_t readings = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s URL USER PASSWORD SCORE [GAME_TIME_MS]\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    vk::ScoreForm form;
    form.userName = argv[2];
    form.password = argv[3];
    form.score = std::atoi(argv[4]);
    form.gameTime = argc > 5 ? std::atoi(argv[5]) : 61000;
    form.lifetimePlayTime = form.gameTime + 600000;
    QuickSeconds clock;
    const vk::MachineFacts facts = vk::measureMachineFacts(clock);
    const QByteArray body = QByteArray::fromStdString(vk::buildBody(form, facts));

    vk::FormExchange exchange;
    vk::FormExchange::Options options;
    options.useSystemProxy = false;
    int status = 1;
    const QUrl address(QString::fromUtf8(argv[1]) +
                       QString::fromLatin1(vk::scorePostPath.data(), static_cast<qsizetype>(vk::scorePostPath.size())));
    const bool started = exchange.post(
        address, body,
        [&](const vk::ReplyOutcome& outcome) {
            std::printf("%d %d %s\n", outcome.resultCode, outcome.replyNumber, outcome.message.c_str());
            status = outcome.resultCode == 0 ? 0 : 1;
            app.quit();
        },
        options);
    if (!started)
        return 1;
    app.exec();
    return status;
}
