#pragma once
// A periodic callback on the user-interface thread, at least every 55 ms.
// Each timer owns its QTimer, so a tick never reaches a destroyed object.

#include <QTimer>

#include <memory>

class CTimerEvent {
public:
    CTimerEvent() = default;
    // The copy runs on a timer of its own when other runs.
    CTimerEvent(const CTimerEvent& other);
    CTimerEvent& operator=(const CTimerEvent&) = delete;
    virtual ~CTimerEvent();

    // Unpaused, running every interval ms (at least the minimum); nothing
    // while running.
    void Start(unsigned int interval);
    // Whether a running timer was stopped; clears the pause.
    bool Stop();
    // Ticks are ignored while paused; the timer keeps running.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }
    bool IsRunning() const { return m_running; }
    unsigned int GetInterval() const { return m_interval; }
    static unsigned int GetMinimumInterval() { return 55; }

    // time: milliseconds of the steady clock at the tick.
    virtual void OnTimer(unsigned long time) = 0;

    // While one exists (a pause of the program), no timer ticks.
    class TickHold {
    public:
        TickHold() { ++holds; }
        ~TickHold() { --holds; }
        TickHold(const TickHold&) = delete;
        TickHold& operator=(const TickHold&) = delete;
    };

private:
    void CreateTimer();
    void KillTimer();
    void Tick();

    static inline int holds = 0;

    bool m_paused = false;
    bool m_running = false;
    unsigned int m_interval = 0;
    std::unique_ptr<QTimer> m_timer;
};

// Forwards each tick to a member function of a target object.
template <typename T>
class CTimerEventHandler : public CTimerEvent {
public:
    using Callback = void (T::*)(unsigned long time);

    // Throws a copy of the handler when target or callback is null.
    CTimerEventHandler(T* target, Callback callback) : m_target(target), m_callback(callback)
    {
        if (target == nullptr || callback == nullptr)
            throw CTimerEventHandler(*this);
    }
    CTimerEventHandler(const CTimerEventHandler&) = default;

    void OnTimer(unsigned long time) override { (m_target->*m_callback)(time); }

private:
    T* m_target;
    Callback m_callback;
};
