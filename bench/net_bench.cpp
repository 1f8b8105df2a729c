#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "net/RemotePlayer.h"
#include "net/Sessions.h"
#include "net/SocketLink.h"

namespace {

// Hands each card a guest plays back to the coordinator's side of the benchmark.
class Relay : public INetEvents
{
public:
    void PostCard(int seat, CCard card, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seat = seat;
        m_card = card;
        m_ready.notify_one();
    }
    void PostReady(int) override {}
    void PostThreeCards(int, int, const CCard*) override {}
    void PostChoice(int, int, int) override {}
    void PostSeatLost(int) override {}
    void PostChatLine(const std::string&, const std::string&) override {}

    CCard Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ready.wait(lock, [this] { return m_seat >= 0; });
        m_seat = -1;
        return m_card;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    int m_seat = -1;
    CCard m_card;
};

// A move from a guest to the coordinator and the coordinator's forward back, over loopback.
void BM_MoveRoundTrip(benchmark::State& state)
{
    Relay relay;
    CCoordinatorSession coordinator;
    coordinator.SetEvents(&relay);
    CMessageQueue inbound;
    CGuestSession guest(inbound);
    auto listener = std::make_unique<CSocketListener>();
    listener->Open("127.0.0.1", 0);
    std::thread accept([&] { listener->Accept(); });
    auto link = std::make_unique<CSocketLink>();
    link->Open("127.0.0.1", listener->BoundPort());
    accept.join();
    guest.Start(std::move(listener));
    coordinator.StartSeatReader(1, std::move(link));
    CRemotePlayer reader(&inbound);

    for (auto _ : state) {
        guest.SendCard(CCard(kHearts, kTen), -1);
        const CCard card = relay.Wait();
        coordinator.SendCard(2, card, -1, false);
        CCard back;
        reader.ReceiveCard(&back);
        benchmark::DoNotOptimize(back);
    }
    coordinator.CloseAll();
    guest.Disconnect();
}
BENCHMARK(BM_MoveRoundTrip)->UseRealTime();

void BM_DecodeFrame(benchmark::State& state)
{
    const NetFrame frame =
        EncodeNetMessage(MakeSeating({"Coordinator", 20, -1}, {"Hank", 10, 10}, 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeNetMessage(frame.data(), frame.size()));
}
BENCHMARK(BM_DecodeFrame);

} // namespace
