// SPDX-License-Identifier: GPL-3.0-or-later
// The portal under load, on loopback: 50 clients, each on its own kept-alive
// connection, send 20 000 score registrations to the real server program,
// first with an SQLite store and then with a PostgreSQL server (fsync on).
// Beside each: the same clients fetching the style sheet from the same
// server, the cheapest request it answers, as the yardstick. A run is good
// only if the number of scores stored equals the number answered 0.

#include "core/score/FormBody.h"

#include "portal/auth/PasswordHash.h"
#include "portal/store/Store.h"
#include "portal/tests/support/PostgresServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace vk::portal;
using Clock = std::chrono::steady_clock;

constexpr int clients = 50;
constexpr int registrations = 20000;
// Cheap hashes for the members the benchmark makes: each member's first
// check costs one hash, the rest are checked from the portal's memory.
constexpr int benchmarkIterations = 1000;

// One blocking HTTP/1.1 connection on loopback.
class Connection {
public:
    explicit Connection(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            fd = -1;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Connection()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The body of the response, or nothing on a failure.
    bool request(const std::string& bytes, std::string& body)
    {
        if (fd < 0)
            return false;
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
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
                        return false;
                    length = std::stoul(buffer.substr(at + 16));
                }
            }
            if (headerEnd != std::string::npos && buffer.size() >= headerEnd + 4 + length) {
                body = buffer.substr(headerEnd + 4, length);
                buffer.erase(0, headerEnd + 4 + length);
                return true;
            }
            char chunk[8192];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd = -1;
    std::string buffer;
};

struct LoadResult {
    double seconds = 0;
    std::vector<double> latencies; // milliseconds
    int answeredZero = 0;
    int failures = 0;

    double percentile(double p) const
    {
        if (latencies.empty())
            return 0;
        std::vector<double> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
    }
    double perSecond() const { return static_cast<double>(latencies.size()) / seconds; }
};

// Every client sends its share of `total` requests, made by `make`.
template <typename Make>
LoadResult runLoad(int port, int total, Make make)
{
    LoadResult result;
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> zero{0};
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            Connection connection(port);
            std::string body;
            for (int i = c; i < total; i += clients) {
                const std::string request = make(c, i);
                const auto before = Clock::now();
                if (!connection.request(request, body)) {
                    ++failures;
                    return;
                }
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (body.rfind("0\n", 0) == 0)
                    ++zero;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const auto& each : latencies)
        result.latencies.insert(result.latencies.end(), each.begin(), each.end());
    result.answeredZero = zero;
    result.failures = failures;
    return result;
}

std::string memberEmail(int client) { return "spelare" + std::to_string(client) + "@example.se"; }

std::string scorePost(int client, int index)
{
    vk::ScoreForm form;
    form.userName = memberEmail(client);
    form.password = "hemligt" + std::to_string(client % 10);
    form.score = 1 + index % 5000;
    form.gameTime = 60000 + index;
    form.lifetimePlayTime = 900000 + index;
    const std::string body = vk::buildBody(form, vk::MachineFacts{12345, "CPU INTEL PENTIUM", {0xDEADBEEF, 123456}});
    return "POST /r0003.asp HTTP/1.1\r\nHost: localhost\r\nUser-Agent: ZeraVode\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string trivialGet(int, int) { return "GET /stil.css HTTP/1.1\r\nHost: localhost\r\n\r\n"; }

// The real program on a free port, with its store at `database`.
class PortalProcess {
public:
    explicit PortalProcess(const QString& database)
    {
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(
            QStringLiteral(VK_PORTAL_PROGRAM),
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"), database});
        if (!process.waitForStarted(10000))
            return;
        QByteArray line;
        while (!line.contains('\n') && process.waitForReadyRead(30000))
            line += process.readAll();
        const qsizetype at = line.indexOf("127.0.0.1:");
        if (at >= 0)
            port = line.mid(at + 10).split(',').first().toInt();
    }
    ~PortalProcess()
    {
        process.terminate();
        if (!process.waitForFinished(10000))
            process.kill();
    }
    int port = 0;

private:
    QProcess process;
};

bool addMembers(const DatabaseAddress& address, QString* error)
{
    auto store = Store::open(address, error);
    if (!store)
        return false;
    for (int c = 0; c < clients; ++c) {
        const QString hash =
            QString::fromStdString(hashPassword("hemligt" + std::to_string(c % 10), benchmarkIterations));
        if (store->addMember(QString::fromStdString(memberEmail(c)), QStringLiteral("Spelare %1").arg(c), hash, 0) !=
            Store::AddResult::Added) {
            *error = store->lastError();
            return false;
        }
    }
    return true;
}

void reportLoad(benchmark::State& state, const DatabaseAddress& address, const QString& databaseOption)
{
    QString error;
    if (!addMembers(address, &error)) {
        state.SkipWithError(("cannot make the members: " + error.toStdString()).c_str());
        return;
    }
    PortalProcess portal(databaseOption);
    if (portal.port == 0) {
        state.SkipWithError("the portal did not start");
        return;
    }
    LoadResult gets;
    LoadResult posts;
    for (auto _ : state) {
        gets = runLoad(portal.port, registrations, trivialGet);
        posts = runLoad(portal.port, registrations, scorePost);
    }
    auto store = Store::open(address, &error);
    const std::int64_t stored = store ? store->scoreCount() : -1;
    state.counters["registrations_per_s"] = posts.perSecond();
    state.counters["p50_ms"] = posts.percentile(0.50);
    state.counters["p99_ms"] = posts.percentile(0.99);
    state.counters["answered_0"] = posts.answeredZero;
    state.counters["stored"] = static_cast<double>(stored);
    state.counters["failed"] = posts.failures;
    state.counters["GET_per_s"] = gets.perSecond();
    state.counters["GET_p50_ms"] = gets.percentile(0.50);
    state.counters["GET_p99_ms"] = gets.percentile(0.99);
    state.counters["GET_over_registration"] = gets.perSecond() / posts.perSecond();
    if (stored != posts.answeredZero || posts.failures != 0 || posts.answeredZero != registrations)
        state.SkipWithError("scores lost or not answered 0: stored != answered_0");
}

void BM_PortalLoadSqlite(benchmark::State& state)
{
    QTemporaryDir folder;
    DatabaseAddress address;
    address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
    reportLoad(state, address, address.sqlitePath);
}

void BM_PortalLoadPostgres(benchmark::State& state)
{
    vk::portal::testing::PostgresServer server(true);
    if (!server.problem().isEmpty()) {
        state.SkipWithError(("PostgreSQL cannot run here: " + server.problem().toStdString()).c_str());
        return;
    }
    const DatabaseAddress address = server.newDatabase();
    const QString url = QStringLiteral("postgresql://%1@%2:%3/%4")
                            .arg(address.user, address.host)
                            .arg(address.port)
                            .arg(address.databaseName);
    reportLoad(state, address, url);
}

BENCHMARK(BM_PortalLoadSqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalLoadPostgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
