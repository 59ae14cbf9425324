// Messages from other programs reach a window through the event loop: a
// client of the socket that connects and sends nothing, or garbage, must
// never hold up the window's thread.
#include "GuiTestKit.h"
#include "QtBridges.h"
#include "TestSupport.h"

#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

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

    // The window's thread keeps turning while the clients are there (a
    // 5 ms timer keeps getting its turn) and the message arrives. How long
    // the turns are apart is measured in bench/app_message_bench.cpp.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    EXPECT_TRUE(WaitUntil([&] { return !received.empty() && ticks >= 20; }, 5000));
    EXPECT_EQ(received, std::vector<quint32>{kReloadPlaylistMessage});
    for (int fd : clients) ::close(fd);
}
