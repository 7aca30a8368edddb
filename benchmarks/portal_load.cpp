// SPDX-License-Identifier: GPL-3.0-or-later
// The portal under load, on loopback: 50 clients, each on its own kept-alive
// connection from an address of its own, send 20 000 score registrations to
// the real server program, with an SQLite store, then a PostgreSQL server
// (fsync on), then three processes on one PostgreSQL server.
// Beside each: the same clients fetching the style sheet from the same
// server, the cheapest request it answers, as the yardstick; for three
// processes, also the rate of one. A run is good only if the number of
// scores stored equals the number answered 0.

#include "core/score/FormBody.h"

#include "platform/gzip/GzipStream.h"

#include "portal/auth/PasswordHash.h"
#include "portal/store/Store.h"
#include "portal/tests/support/BlockingClient.h"
#include "portal/tests/support/PortalProcess.h"
#include "portal/tests/support/PostgresServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vk::portal;
using vk::portal::testing::BlockingClient;
using vk::portal::testing::PortalProcess;
using Clock = std::chrono::steady_clock;

constexpr int clients = 50;
// Divided among 50 clients, this is 400 requests each.
constexpr int registrations = 20000;
// Cheap hashes for the members the benchmark makes: each member's first
// check costs one hash, the rest are checked from the portal's memory.
constexpr int benchmarkIterations = 1000;

struct LoadResult {
    double seconds = 0;
    std::vector<double> latencies; // milliseconds
    int answeredZero = 0;
    // A client stops at its first failure, so this counts at most one per client, and not the
    // requests left unsent.
    int failures = 0;

    double percentile(double p) const
    {
        if (latencies.empty())
            return 0;
        // Sorts a copy, so latencies keeps its order. The index is cut down to a whole number: p =
        // 0.50 of 20 000 values takes sorted[10000]. The min keeps p = 1 on the last value.
        std::vector<double> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
    }
    // Only answered requests have a latency, so failed ones do not raise the rate. The seconds
    // span the whole run, with the starting of threads and the connecting.
    double perSecond() const { return static_cast<double>(latencies.size()) / seconds; }
};

// Every client sends its share of `total` requests, made by `make`, from
// an address of its own, to the ports in turn.
template <typename Make>
LoadResult runLoad(const std::vector<int>& ports, int total, Make make)
{
    LoadResult result;
    std::vector<std::vector<double>> latencies(clients);
    std::atomic<int> zero{0};
    std::atomic<int> failures{0};
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            BlockingClient connection(ports[static_cast<std::size_t>(c) % ports.size()], 10 + c);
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

// Used both to create the members and to fill in their posts, so that the two agree.
std::string memberEmail(int client) { return "spelare" + std::to_string(client) + "@example.se"; }

std::string scorePost(int client, int index)
{
    vk::ScoreForm form;
    form.userName = memberEmail(client);
    form.password = "hemligt" + std::to_string(client % 10);
    form.score = 1 + index % 5000;
    form.gameTime = 60000 + index;
    form.lifetimePlayTime = 900000 + index;
    return vk::portal::testing::scoreRequest(
        vk::buildBody(form, vk::MachineFacts{12345, "CPU INTEL PENTIUM", {0xDEADBEEF, 123456}}));
}

// The parameters are unused; they are there because runLoad calls make(c, i).
std::string trivialGet(int, int) { return "GET /stil.css HTTP/1.1\r\nHost: localhost\r\n\r\n"; }

// The rate of one PostgreSQL process, the yardstick of three.
std::atomic<double> onePostgresProcess{0};

bool addMembers(const DatabaseAddress& address, QString* error)
{
    // This store is gone when the function returns, before reportLoad starts the portal on the
    // same database.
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

void reportLoad(benchmark::State& state, const DatabaseAddress& address, const QString& databaseOption,
                int processes = 1)
{
    QString error;
    if (!addMembers(address, &error)) {
        state.SkipWithError(("cannot make the members: " + error.toStdString()).c_str());
        return;
    }
    std::vector<std::unique_ptr<PortalProcess>> portals;
    std::vector<int> ports;
    for (int p = 0; p < processes; ++p) {
        portals.push_back(std::make_unique<PortalProcess>(QStringLiteral(VK_PORTAL_PROGRAM), databaseOption));
        if (portals.back()->port() == 0) {
            state.SkipWithError("the portal did not start");
            return;
        }
        ports.push_back(portals.back()->port());
    }
    LoadResult gets;
    LoadResult posts;
    for (auto _ : state) {
        gets = runLoad(ports, registrations, trivialGet);
        posts = runLoad(ports, registrations, scorePost);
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
    // The goal's own measure: a score post's rate as a share of a trivial
    // GET's, from the same clients on the same server in the same run.
    state.counters["registration_over_GET"] = posts.perSecond() / gets.perSecond();
    if (processes == 1)
        onePostgresProcess.store(posts.perSecond());
    else if (onePostgresProcess > 0)
        state.counters["registrations_over_one_process"] = posts.perSecond() / onePostgresProcess;
    if (stored != posts.answeredZero || posts.failures != 0 || posts.answeredZero != registrations)
        state.SkipWithError("scores lost or not answered 0: stored != answered_0");
}

void BM_PortalLoadSqlite(benchmark::State& state)
{
    // Outlives the portal, which ends inside reportLoad, so the folder is removed only after the
    // program has let go of the file.
    QTemporaryDir folder;
    DatabaseAddress address;
    address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
    reportLoad(state, address, address.sqlitePath);
}

void postgresLoad(benchmark::State& state, int processes)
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
    reportLoad(state, address, url, processes);
}

void BM_PortalLoadPostgres(benchmark::State& state) { postgresLoad(state, 1); }
void BM_PortalLoadPostgresThreeProcesses(benchmark::State& state) { postgresLoad(state, 3); }

// The form's answer time while recordings are judged beside it: the same
// 50 clients post scores to one SQLite portal, first alone (the
// yardstick), then while four members upload recordings that each replay
// a whole tick budget on the judge's threads. The goal: p99 no more than
// 1.2 times the yardstick's.
constexpr int uploaders = 4;
constexpr int uploadsEach = 25;

std::string gzipped(const std::string& text) { return vk::gzipDeflated(QByteArray::fromStdString(text)).toStdString(); }

std::string senderEmail(int sender) { return "avsandare" + std::to_string(sender) + "@example.se"; }

// Registers a score, then uploads a recording for it that stands on the
// title screen for the whole budget: the most a replay may cost.
void uploadWhile(int port, int sender, const std::atomic<bool>& running, std::atomic<int>& accepted)
{
    BlockingClient connection(port, 200 + sender);
    const std::string recording = gzipped("# seed: " + std::to_string(sender + 1) + "\n0 -\n179000 R\n");
    const QByteArray login = QByteArray::fromStdString(senderEmail(sender) + ":hemligt0").toBase64();
    std::string body;
    for (int i = 0; i < uploadsEach && running; ++i) {
        vk::ScoreForm form;
        form.userName = senderEmail(sender);
        form.password = "hemligt0";
        form.score = 1 + i;
        form.gameTime = 60000 + i;
        form.lifetimePlayTime = 900000 + i;
        if (!connection.request(vk::portal::testing::scoreRequest(vk::buildBody(
                                    form, vk::MachineFacts{12345, "CPU INTEL PENTIUM", {0xDEADBEEF, 123456}})),
                                body))
            return;
        const std::string upload = "POST /api/v1/runs?score=" + std::to_string(form.score) +
            "&gametime=" + std::to_string(form.gameTime) + " HTTP/1.1\r\nHost: localhost\r\nAuthorization: Basic " +
            login.toStdString() + "\r\nContent-Length: " + std::to_string(recording.size()) + "\r\n\r\n" + recording;
        if (!connection.request(upload, body))
            return;
        if (body.find("\"pending\"") != std::string::npos)
            ++accepted;
    }
}

void BM_PortalFormWhileJudging(benchmark::State& state)
{
    QTemporaryDir folder;
    DatabaseAddress address;
    address.sqlitePath = folder.filePath(QStringLiteral("portal.sqlite"));
    QString error;
    if (!addMembers(address, &error)) {
        state.SkipWithError(("cannot make the members: " + error.toStdString()).c_str());
        return;
    }
    {
        auto store = Store::open(address, &error);
        const QString hash = QString::fromStdString(hashPassword("hemligt0", benchmarkIterations));
        for (int s = 0; s < uploaders; ++s)
            store->addMember(QString::fromStdString(senderEmail(s)), QStringLiteral("Avsändare %1").arg(s), hash, 0);
    }
    PortalProcess portal(QStringLiteral(VK_PORTAL_PROGRAM), address.sqlitePath);
    if (portal.port() == 0) {
        state.SkipWithError("the portal did not start");
        return;
    }
    const std::vector<int> ports{portal.port()};
    LoadResult alone;
    LoadResult beside;
    std::atomic<int> accepted{0};
    for (auto _ : state) {
        alone = runLoad(ports, registrations / 2, scorePost);
        std::atomic<bool> running{true};
        std::vector<std::thread> senders;
        for (int s = 0; s < uploaders; ++s)
            senders.emplace_back(uploadWhile, portal.port(), s, std::cref(running), std::ref(accepted));
        beside = runLoad(ports, registrations / 2, scorePost);
        running = false;
        for (auto& sender : senders)
            sender.join();
    }
    state.counters["alone_p50_ms"] = alone.percentile(0.50);
    state.counters["alone_p99_ms"] = alone.percentile(0.99);
    state.counters["judging_p50_ms"] = beside.percentile(0.50);
    state.counters["judging_p99_ms"] = beside.percentile(0.99);
    state.counters["p99_over_alone"] = beside.percentile(0.99) / alone.percentile(0.99);
    state.counters["uploads_accepted"] = accepted.load();
    if (alone.failures != 0 || beside.failures != 0)
        state.SkipWithError("a score post failed");
}

BENCHMARK(BM_PortalLoadSqlite)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalLoadPostgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalLoadPostgresThreeProcesses)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PortalFormWhileJudging)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
