/*
 * Gives each running object its own QTimer that calls OnTimer on each tick, unless the object is
 * paused or a TickHold exists. The QTimer exists only between Start and Stop, and destruction
 * kills it.
 */
#include "app/shell/CTimerEvent.h"

#include "app/shell/CStopwatch.h"

#include <algorithm>
#include <climits>

CTimerEvent::CTimerEvent(const CTimerEvent& other)
    : m_paused(other.m_paused), m_running(other.m_running), m_interval(other.m_interval)
{
    if (m_running)
        CreateTimer();
}

CTimerEvent::~CTimerEvent()
{
    KillTimer();
}

void CTimerEvent::Start(unsigned int interval)
{
    if (m_running)
        return;
    m_paused = false;
    m_running = true;
    m_interval = interval;
    CreateTimer();
}

bool CTimerEvent::Stop()
{
    if (!m_running)
        return false;
    KillTimer();
    m_paused = false;
    m_running = false;
    return true;
}

void CTimerEvent::CreateTimer()
{
    if (m_timer != nullptr)
        return;
    // An interval below the minimum is raised to it: Start(10) ticks every 55 ms.
    if (m_interval < GetMinimumInterval())
        m_interval = GetMinimumInterval();
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Tick(); });
    // QTimer takes an int, so larger intervals are capped at INT_MAX.
    m_timer->start(static_cast<int>(std::min<unsigned int>(m_interval, INT_MAX)));
}

void CTimerEvent::KillTimer()
{
    m_timer.reset();
}

void CTimerEvent::Tick()
{
    // Ticks are skipped while paused or while any TickHold lives; the time passed is steady-clock
    // milliseconds.
    if (m_running && !m_paused && holds == 0)
        OnTimer(static_cast<unsigned long>(CStopwatch::SteadyMilliseconds()));
}
