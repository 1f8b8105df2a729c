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
    bool PostCard(int seat, CCard card, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seat = seat;
        m_card = card;
        m_ready.notify_one();
        return true;
    }
    bool PostReady(int) override { return true; }
    bool PostThreeCards(int, int, const CCard*) override { return true; }
    bool PostChoice(int, int, int) override { return true; }
    void PostSeatLost(int) override {}
    bool PostChatLine(const std::string&, const std::string&) override { return true; }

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

// One forged request to a discovery responder whose table of answered senders is full
// (a flood from many source addresses): the cost per request, by table size.
void BM_AnswerLimiterUnderFlood(benchmark::State& state)
{
    const auto capacity = static_cast<size_t>(state.range(0));
    CAnswerLimiter limiter(capacity);
    auto now = CAnswerLimiter::Clock::now();
    for (uint32_t i = 0; i < capacity; ++i)
        limiter.MayAnswer(i, now);
    uint32_t sender = static_cast<uint32_t>(capacity);
    for (auto _ : state) {
        now += std::chrono::microseconds(1); // never long enough for the table to empty
        benchmark::DoNotOptimize(limiter.MayAnswer(++sender, now));
    }
}
BENCHMARK(BM_AnswerLimiterUnderFlood)->Arg(256)->Arg(4096)->Arg(65536);

} // namespace
