#!/usr/bin/python3
"""PyMOL's window start-up beside MainFrameBench's BM_ShowMainFrame: Debian's
pymol opened with its window under a display of its own and ended by a quit
script, wall time of the whole process, first run and median:
    python3 bench/main_frame_peers.py
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_timing import report, time_runs  # noqa: E402


def main():
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "quit.pml")
        with open(script, "w") as out:
            out.write("quit\n")
        # Debian's pymol runs on Debian's python.
        environment = dict(os.environ, PATH="/usr/bin:" + os.environ.get("PATH", ""))
        command = ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "pymol", "-q", script]
        report("pymol window to quit", time_runs(lambda _: subprocess.run(command, check=True, env=environment,
                                                                          capture_output=True), 1))
        # The display alone, to take from the figure above.
        report("xvfb-run of true", time_runs(lambda _: subprocess.run(["xvfb-run", "-a", "true"], check=True), 1))


if __name__ == "__main__":
    main()
