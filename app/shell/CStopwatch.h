#pragma once
// Elapsed wall-clock time in milliseconds, accumulated over runs, for timing
// output. The clock can be injected (tests).

#include <cstdint>
#include <functional>
#include <string>

class CStopwatch {
public:
    // Milliseconds of a clock that never goes back.
    using Clock = std::function<int64_t()>;
    static int64_t SteadyMilliseconds();

    explicit CStopwatch(bool startNow = true, Clock clock = SteadyMilliseconds);
    virtual ~CStopwatch() = default;

    // Runs from now, keeping the time accumulated; nothing while running.
    virtual void Start();
    // Runs from now with nothing accumulated; nothing while running.
    virtual void Restart();
    // Adds the current run to the accumulated time.
    virtual void Stop();
    bool IsRunning() const { return m_running; }

    // The accumulated time, with the current run.
    virtual double GetSeconds() const;
    // GetSeconds with five decimals and a point whatever the locale.
    virtual std::string GetText() const;
    void GetText(std::string& text) const { text = GetText(); }

private:
    Clock m_clock;
    int64_t m_accumulated = 0;
    bool m_running = false;
    int64_t m_startTick = 0;
};
