#!/usr/bin/python3
"""PyMOL's XML-RPC server beside RemoteControlBench: `pymol -qR` (Debian's,
as /usr/bin/python3 -m pymol) under `xvfb-run -a`, GroEL-GroES (1aon.pdb)
loaded, then round trips of get_names() and do("turn y, 1"); milliseconds a
call, first call and median.
Run by hand: /usr/bin/python3 bench/remote_control_peers.py
"""
import os
import signal
import statistics
import subprocess
import time
import xmlrpc.client

PDB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datamodel", "tests", "data", "pdb", "1aon.pdb")
CALLS = 100
# PyMOL takes the first free port from 9123 on.
PORTS = range(9123, 9133)


def connect(deadline):
    while time.time() < deadline:
        for port in PORTS:
            server = xmlrpc.client.ServerProxy("http://127.0.0.1:%d" % port)
            try:
                server.get_names()
                return server
            except OSError:
                pass
        time.sleep(0.5)
    raise RuntimeError("no PyMOL XML-RPC server")


def timed(call, count):
    times = []
    for _ in range(count):
        start = time.perf_counter()
        call()
        times.append((time.perf_counter() - start) * 1e3)
    return times


def main():
    pymol = subprocess.Popen(["xvfb-run", "-a", "/usr/bin/python3", "-m", "pymol", "-qR"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        server = connect(time.time() + 60)
        server.do("load %s" % PDB)
        # The load ends in PyMOL's own time.
        while not server.get_names():
            time.sleep(0.1)
        for name, call in (("get_names", server.get_names), ('do("turn y, 1")', lambda: server.do("turn y, 1"))):
            times = timed(call, CALLS)
            print("pymol %s: first %.2f ms, median %.2f ms" % (name, times[0], statistics.median(times)))
    finally:
        os.killpg(pymol.pid, signal.SIGTERM)
        pymol.wait()


if __name__ == "__main__":
    main()
