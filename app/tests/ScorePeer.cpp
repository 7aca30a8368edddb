// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the portal in the end-to-end test: on 127.0.0.1 and a port
// the system chose (written to a file), it reads each score post as the
// portal does, keeps what it read, one line a post, and answers "0" for a
// readable form and a code of its own with the reason for any other.
//
// usage: vk_score_peer PORT_FILE STORE_FILE

#include "core/score/ReceivedForm.h"

#include "platform/qt/testing/LoopbackPeer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: vk_score_peer PORT_FILE STORE_FILE\n", stderr);
        return 2;
    }
    const QString storePath = QString::fromLocal8Bit(argv[2]);
    vk::testing::LoopbackPeer peer;
    peer.setResponder([&storePath](const vk::testing::LoopbackPeer::Request& request) -> QByteArray {
        const vk::FormReading reading = vk::readForm(request.body.toStdString());
        if (!reading.ok())
            return "9 " + QByteArray(vk::describe(reading.problem)) + "\n1";
        QFile store(storePath);
        if (!store.open(QIODevice::Append | QIODevice::Text))
            return "9 cannot store\n1";
        QTextStream(&store) << "user=" << QString::fromStdString(reading.form.userName)
                            << " score=" << reading.form.score << " gameTime=" << reading.form.gameTime
                            << " lifetime=" << reading.form.lifetimePlayTime
                            << " agent=" << request.header("User-Agent") << "\n";
        return "0\n1";
    });
    QFile portFile(QString::fromLocal8Bit(argv[1]));
    if (peer.port() == 0 || !portFile.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    portFile.write(QByteArray::number(peer.port()));
    portFile.close();
    return app.exec();
}
