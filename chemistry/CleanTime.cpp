/*
 * Each timer adds up the std::clock processor time between a Start and its Stop, in seconds. A
 * Stop with no Start since Initialize adds the whole clock reading, because its start is still 0.
 */
#include "chemistry/CleanTime.h"

#include <ctime>

namespace Orlun_MolecularDataModel {

CleanTime::CleanTime()
{
    Initialize();
}

CleanTime::~CleanTime() = default;

void CleanTime::Initialize()
{
    for (int i = 0; i < numTimers; ++i) {
        m_accumulated[i] = 0.0;
        m_start[i] = 0.0;
    }
}

double CleanTime::Clock()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void CleanTime::Start(EType timer)
{
    if (IsTimer(timer))
        m_start[timer] = Clock();
}

void CleanTime::Stop(EType timer)
{
    if (IsTimer(timer))
        m_accumulated[timer] += Clock() - m_start[timer];
}

double CleanTime::GetTime(EType timer) const
{
    return IsTimer(timer) ? m_accumulated[timer] : 0.0;
}

} // namespace Orlun_MolecularDataModel
