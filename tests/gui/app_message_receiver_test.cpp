// Messages from other programs reach a window through the event loop: a
// client of the socket that connects and sends nothing, or garbage, must
// never hold up the window's thread.
#include "GuiTestKit.h"
#include "QtBridges.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

TEST(AppMessageReceiver, SilentAndGarbageClientsNeverHoldUpTheWindow) {
    EnsureApplication();
    TTempDir dir(true);
    TAppMessageReceiver receiver("TfmTest");
    ASSERT_TRUE(receiver.Listening());
    std::vector<quint32> received;
    QObject::connect(&receiver, &TAppMessageReceiver::MessageReceived,
                     [&received](quint32 msg, qint64, qint64) { received.push_back(msg); });

    // Three clients that stay silent, one that sends a few bytes and stays,
    // then a real sender.
    const std::string path = AppMessageSocketPath("TfmTest");
    std::vector<int> clients;
    for (int i = 0; i < 4; ++i) clients.push_back(ConnectToSocket(path));
    for (int fd : clients) ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(clients.back(), "junk!", 5, 0), 5);
    ASSERT_TRUE(PostAppMessage("TfmTest", kReloadPlaylistMessage, 99, 99));

    // The window's thread keeps turning: a 5 ms timer never waits long for
    // its turn while the clients are there, and the message arrives.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longestGap = 0;
    QEventLoop loop;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
        if ((!received.empty() && now >= 400) || now >= 5000) loop.quit();
    });
    ticks.start(5);
    loop.exec();

    EXPECT_EQ(received, std::vector<quint32>{kReloadPlaylistMessage});
    EXPECT_LT(longestGap, 500) << "the window's thread stood still";
    for (int fd : clients) ::close(fd);
}
