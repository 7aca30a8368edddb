// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange over TLS against a loopback server with a certificate made for
// the test: one the system does not trust is a failure, never ignored; one it
// trusts carries the post.

#include "platform/qt/FormExchange.h"
#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtCoreTestApp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace vk {
namespace {

using testing::LoopbackPeer;

// Runs a form post over HTTPS between a real exchange and an in-process server, once with its
// certificate unknown and once with it added to Qt's default TLS configuration. SetUp makes the
// key and certificate with the openssl tool and starts the peer; post() then turns the
// asynchronous exchange into a blocking call. That process-wide default is the state the tests
// share, so TearDown puts it back.
QCoreApplication& app() { return testing::qtCoreTestApp(); }

class TlsExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        if (!QSslSocket::supportsSsl())
            GTEST_SKIP() << "Qt has no TLS backend here";
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            GTEST_SKIP() << "openssl is not installed to make the test's certificate";
        ASSERT_TRUE(folder.isValid());
        const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
        const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
        QProcess make;
        // Self-signed, so the certificate can later serve as its own authority. The address is in
        // subjectAltName because post() connects by IP and the name check must match it. The key
        // has no passphrase, so QSslKey can read it unaided.
        make.start(openssl,
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-keyout", keyPath, "-out", certificatePath});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

        QFile keyFile(keyPath);
        ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
        const QSslKey key(&keyFile, QSsl::Rsa);
        const auto certificates = QSslCertificate::fromPath(certificatePath);
        ASSERT_EQ(certificates.size(), 1);
        certificate = certificates.front();

        auto* server = new QSslServer;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        // The server asks the client for no certificate; only the client's check of the server is
        // under test.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(configuration);
        peer = std::make_unique<LoopbackPeer>(server);
        systemDefault = QSslConfiguration::defaultConfiguration();
    }

    void TearDown() override
    {
        // A skipped or failed SetUp leaves no peer and systemDefault never filled in, so restoring
        // it then would install an empty configuration.
        if (peer)
            QSslConfiguration::setDefaultConfiguration(systemDefault);
    }

    // Empty when no result came within 20 seconds, which the tests assert on separately from a
    // reported failure.
    std::optional<ReplyOutcome> post()
    {
        FormExchange formExchange;
        std::optional<ReplyOutcome> outcome;
        QEventLoop loop;
        FormExchange::Options options;
        options.useSystemProxy = false;
        formExchange.post(
            QUrl(QStringLiteral("https://127.0.0.1:%1/r0003.asp").arg(peer->port())), "f1=00",
            [&](const ReplyOutcome& result) {
                outcome = result;
                loop.quit();
            },
            options);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        return outcome;
    }

    QTemporaryDir folder;
    QSslCertificate certificate;
    std::unique_ptr<LoopbackPeer> peer;
    QSslConfiguration systemDefault;
};

TEST_F(TlsExchangeTest, ACertificateThatDoesNotVerifyIsAFailure)
{
    // The same answer as in the trusted case, so an ignored certificate error would show up as
    // resultRegistered.
    peer->setAnswer("0\n1");
    const auto outcome = post();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultNotSecure) << outcome->message;
    // The handshake fails before the form is sent, so its contents never reach the peer.
    EXPECT_TRUE(peer->requests().empty());
}

TEST_F(TlsExchangeTest, ATrustedCertificateCarriesThePost)
{
    QSslConfiguration trusting = systemDefault;
    trusting.addCaCertificate(certificate);
    // Must come before post(), whose connection starts from the default configuration.
    QSslConfiguration::setDefaultConfiguration(trusting);
    peer->setAnswer("0\n1");
    const auto outcome = post();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->resultCode, resultRegistered) << outcome->message;
    ASSERT_EQ(peer->requests().size(), 1);
    EXPECT_EQ(peer->requests().front().body, "f1=00");
}

} // namespace
} // namespace vk
