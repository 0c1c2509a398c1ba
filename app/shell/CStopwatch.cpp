/*
 * Measures time by adding finished runs and reading the current run from an injectable millisecond
 * clock.
 */
#include "app/shell/CStopwatch.h"

#include <charconv>
#include <chrono>

int64_t CStopwatch::SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CStopwatch::CStopwatch(bool startNow, Clock clock) : m_clock(std::move(clock))
{
    if (startNow)
        Start();
}

void CStopwatch::Start()
{
    if (m_running)
        return;
    m_running = true;
    m_startTick = m_clock();
}

void CStopwatch::Restart()
{
    if (m_running)
        return;
    m_accumulated = 0;
    Start();
}

void CStopwatch::Stop()
{
    if (!m_running)
        return;
    // A Stop without a running run changes nothing.
    m_accumulated += m_clock() - m_startTick;
    m_running = false;
}

double CStopwatch::GetSeconds() const
{
    // With 1500 ms accumulated and 250 ms in the current run, this gives 1.75.
    const int64_t milliseconds = m_accumulated + (m_running ? m_clock() - m_startTick : 0);
    return static_cast<double>(milliseconds) * 0.001;
}

std::string CStopwatch::GetText() const
{
    char text[64];
    // Fixed notation with five decimals: 1.75 becomes "1.75000".
    const auto end = std::to_chars(text, text + sizeof text, GetSeconds(), std::chars_format::fixed, 5).ptr;
    return std::string(text, end);
}
