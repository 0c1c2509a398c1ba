"""Timing helpers shared by the *_peers.py scripts: each action is run in
REPETITIONS batches, and a report gives the first batch beside the median."""
import os
import statistics
import sys
import time

REPETITIONS = 5


def time_runs(action, runs):
    """Seconds per run of each batch; action gets the run's index."""
    times = []
    for _ in range(REPETITIONS):
        start = time.perf_counter()
        for run in range(runs):
            action(run)
        times.append((time.perf_counter() - start) / runs)
    return times


def report(name, times, width=28):
    print("%-*s first %.3f ms  median %.3f ms" % (width, name, times[0] * 1e3, statistics.median(times) * 1e3))


def testdata_folder():
    """The folder given as the first argument, else the shared test files."""
    arguments = [a for a in sys.argv[1:] if a != "--"]
    return arguments[0] if arguments else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "../../shared/testdata")
