#!/usr/bin/python3
"""gemmi's time for what SpaceGroupBench times: every setting of the table
found by its symbol (find_spacegroup_by_name), its operators made
(operations()) and written as texts (triplet()); and the same for Fd-3m
(origin choice 1, 192 operators). Run with Debian's python3-gemmi:
    /usr/bin/python3 bench/space_group_peers.py
"""
import statistics
import time

import gemmi

REPETITIONS = 5


def settings():
    names = []
    for sg in gemmi.spacegroup_table_itb():
        # The table's 482: no a-unique or extra monoclinic cells, one setting of 73.
        if 3 <= sg.number <= 15 and sg.qualifier[:1] in ("a", "-") or sg.number == 73 and sg.qualifier:
            continue
        names.append(sg.xhm())
    return names


def load(names):
    count = 0
    for name in names:
        sg = gemmi.find_spacegroup_by_name(name)
        count += len([op.triplet() for op in sg.operations()])
    return count


def timed(work, *args, repeat=REPETITIONS):
    times = []
    result = None
    for _ in range(repeat):
        start = time.perf_counter()
        result = work(*args)
        times.append(time.perf_counter() - start)
    return times, result


def main():
    names = settings()
    times, operators = timed(load, names)
    print("gemmi, %d settings (%d operators): first %.2f ms, median %.2f ms"
          % (len(names), operators, times[0] * 1e3, statistics.median(times) * 1e3))
    fd3m = ["F d -3 m:1"]
    times, operators = timed(load, fd3m, repeat=200)
    print("gemmi, Fd-3m (%d operators): first %.1f us, median %.1f us"
          % (operators, times[0] * 1e6, statistics.median(times) * 1e6))


if __name__ == "__main__":
    main()
