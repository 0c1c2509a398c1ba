#pragma once
// Seven stopwatch timers for profiling a minimiser, in seconds of processor
// time. The clean-up itself starts and stops none of them.

namespace Orlun_MolecularDataModel {

class CleanTime {
public:
    enum EType : int {
        Total = 0,
        Bond = 1,
        Angle = 2,
        Torsion = 3,
        NonbondPairs = 4,
        Nonbond = 5,
        Update = 6,
    };
    static constexpr int numTimers = 7;

    CleanTime();
    virtual ~CleanTime();

    // Every accumulated and start time 0.
    void Initialize();
    // A timer outside 0 .. 6 is ignored.
    void Start(EType timer);
    // Adds the time since the timer's start to its total.
    void Stop(EType timer);
    double GetTime(EType timer) const;
    void Print(int) const {}

private:
    static bool IsTimer(EType timer) { return timer >= 0 && timer < numTimers; }
    // The process's processor time in seconds.
    static double Clock();

    double m_accumulated[numTimers];
    double m_start[numTimers];
};

} // namespace Orlun_MolecularDataModel
