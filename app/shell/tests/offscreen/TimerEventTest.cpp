// Timers on the event loop, and the stopwatch on an injected clock.

#include "app/shell/CStopwatch.h"
#include "app/shell/CTimerEvent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

// Runs the event loop for the given time so timer ticks are delivered, sleeping 2 ms between
// passes instead of spinning.
void Pump(int milliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

struct Counter {
    int ticks = 0;
    void OnTick(unsigned long) { ++ticks; }
};

using CounterTimer = CTimerEventHandler<Counter>;

TEST(TimerEvent, RunsAtLeastEveryMinimumInterval)
{
    Counter counter;
    CounterTimer timer(&counter, &Counter::OnTick);
    timer.Start(10);
    EXPECT_TRUE(timer.IsRunning());
    // The requested 10 ms is raised to the 55 ms minimum.
    EXPECT_EQ(timer.GetInterval(), 55u);
    EXPECT_EQ(CTimerEvent::GetMinimumInterval(), 55u);
    Pump(300);
    // About five ticks at 55 ms; at 10 ms there would be near thirty.
    EXPECT_GE(counter.ticks, 2);
    EXPECT_LE(counter.ticks, 7);
    // Stop returns true only when it stopped a running timer, so the second call gives false.
    EXPECT_TRUE(timer.Stop());
    EXPECT_FALSE(timer.Stop());
}

TEST(TimerEvent, PausedKeepsRunningButCallsNothing)
{
    Counter counter;
    CounterTimer timer(&counter, &Counter::OnTick);
    timer.Start(55);
    timer.SetPaused(true);
    Pump(200);
    EXPECT_EQ(counter.ticks, 0);
    EXPECT_TRUE(timer.IsRunning());
    timer.SetPaused(false);
    Pump(200);
    EXPECT_GT(counter.ticks, 0);
}

TEST(TimerEvent, NoTickWhileHeld)
{
    Counter counter;
    CounterTimer timer(&counter, &Counter::OnTick);
    timer.Start(55);
    {
        // No tick is delivered while the hold exists, even though the event loop is pumped.
        const CTimerEvent::TickHold hold;
        Pump(200);
    }
    EXPECT_EQ(counter.ticks, 0);
}

TEST(TimerEvent, ACopyRunsOnItsOwnTimer)
{
    Counter counter;
    CounterTimer original(&counter, &Counter::OnTick);
    original.Start(55);
    // The copy starts its own timer with the same interval and target, so stopping the original
    // leaves the copy ticking the same counter.
    CounterTimer copy(original);
    EXPECT_TRUE(copy.IsRunning());
    EXPECT_EQ(copy.GetInterval(), 55u);
    original.Stop();
    Pump(250);
    EXPECT_GE(counter.ticks, 2);
    EXPECT_FALSE(original.IsRunning());
}

TEST(TimerEvent, ADestroyedHandlerIsNeverCalled)
{
    // Freed memory would be reached by a tick (the sanitizer tells).
    auto counter = std::make_unique<Counter>();
    auto timer = std::make_unique<CounterTimer>(counter.get(), &Counter::OnTick);
    timer->Start(55);
    // The timer is destroyed before its target, and the pump afterwards gives any tick left behind
    // a chance to arrive.
    timer.reset();
    counter.reset();
    Pump(200);
    SUCCEED();
}

TEST(TimerEvent, ANullTargetOrCallbackThrowsTheHandler)
{
    Counter counter;
    // The expected exception type is the handler class itself.
    EXPECT_THROW(CounterTimer(nullptr, &Counter::OnTick), CounterTimer);
    EXPECT_THROW(CounterTimer(&counter, nullptr), CounterTimer);
}

class StopwatchTest : public testing::Test {
protected:
    // A German locale writes decimals with a comma, yet the text must still show a point; TearDown
    // restores "C".
    void SetUp() override { std::setlocale(LC_ALL, "de_DE.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

    int64_t now = 1000;
    // The clock counts milliseconds through now, so adding 1500 reads as 1.5 seconds.
    CStopwatch::Clock clock = [this] { return now; };
};

TEST_F(StopwatchTest, TextHasFiveDecimalsAndAPoint)
{
    CStopwatch watch(true, clock);
    now += 1500;
    watch.Stop();
    EXPECT_EQ(watch.GetText(), "1.50000");
    // Once the watch is stopped, further time leaves the text unchanged.
    now += 999;
    std::string text;
    watch.GetText(text);
    EXPECT_EQ(text, "1.50000");
}

TEST_F(StopwatchTest, AccumulatesOverRunsAndRestartsFromZero)
{
    // Not started here: 250 ms from the first run plus 125 from the second make 0.375 s, and the
    // 1000 ms between runs are not counted.
    CStopwatch watch(false, clock);
    EXPECT_DOUBLE_EQ(watch.GetSeconds(), 0.0);
    watch.Start();
    now += 250;
    watch.Stop();
    now += 1000;
    watch.Start();
    now += 125;
    EXPECT_DOUBLE_EQ(watch.GetSeconds(), 0.375);
    // Ignored while running.
    watch.Restart();
    EXPECT_DOUBLE_EQ(watch.GetSeconds(), 0.375);
    watch.Stop();
    // After a stop, Restart zeroes the total and runs again, so 42 ms later the text is 0.04200.
    watch.Restart();
    now += 42;
    EXPECT_EQ(watch.GetText(), "0.04200");
}

} // namespace
