// The window's thread while other programs' clients sit on its message
// socket: three that connect and say nothing, one that sends a few bytes of
// garbage and stays, then a real sender. A 5 ms timer on the window's thread
// measures how long its turns are apart for 400 ms; the message still comes.
// Counters per run:
//   longest_gap_ms   the longest wait of the timer for its turn (goal: far
//                    below 500 ms; a reader that waited for a silent client
//                    would hold the thread for good)
//   message_ms       from the post to the message reaching the window
#include "BenchGui.h"
#include "QtBridges.h"
#include "ReloadMessage.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

void BM_WindowThreadWithIdleClients(benchmark::State& state) {
    BenchApplication();
    TBenchFolder folder("app-message-bench");
    setenv("XDG_RUNTIME_DIR", folder.Path.c_str(), 1);
    TAppMessageReceiver receiver("TfmBench");
    if (!receiver.Listening()) {
        state.SkipWithError("the message socket could not be made");
        return;
    }
    const QString path = QString::fromStdString(AppMessageSocketPath("TfmBench"));
    double gapMs = 0, messageMs = 0;
    for (auto _ : state) {
        bool arrived = false;
        qint64 arrivedAt = -1;
        QElapsedTimer clock;
        const auto connection = QObject::connect(&receiver, &TAppMessageReceiver::MessageReceived,
                                                 [&](quint32, qint64, qint64) {
                                                     arrived = true;
                                                     arrivedAt = clock.elapsed();
                                                 });
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (int i = 0; i < 4; ++i) {
            clients.push_back(std::make_unique<QLocalSocket>());
            clients.back()->connectToServer(path);
            clients.back()->waitForConnected(1000);
        }
        clients.back()->write("junk!", 5);
        clients.back()->waitForBytesWritten(1000);
        clock.start();
        PostAppMessage("TfmBench", kReloadPlaylistMessage, 99, 99);

        qint64 last = 0, longestGap = 0;
        QEventLoop loop;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
            if ((arrived && now >= 400) || now >= 5000) loop.quit();
        });
        ticks.start(5);
        loop.exec();
        QObject::disconnect(connection);
        if (!arrived) {
            state.SkipWithError("the message never arrived");
            return;
        }
        gapMs = std::max(gapMs, double(longestGap));
        messageMs += double(arrivedAt);
    }
    state.counters["longest_gap_ms"] = gapMs;
    state.counters["message_ms"] = benchmark::Counter(messageMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowThreadWithIdleClients)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
