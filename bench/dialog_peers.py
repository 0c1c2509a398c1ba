#!/usr/bin/python3
"""The peer's time for what DialogBench times on 1aon.pdb: PyMOL's
cmd.select("g", "chain A") (the Define of a group), and cmd.load of the file
from a local HTTP server beside cmd.load by path (Open Location). Run with
Debian's pymol, from the repository's folder:
    /usr/bin/python3 -m pymol -cq bench/dialog_peers.py
"""
import functools
import http.server
import os
import statistics
import threading
import time

from pymol import cmd

PDB = os.path.join("datamodel", "tests", "data", "pdb", "1aon.pdb")
REPETITIONS = 5


def timed(action, prepare=None):
    times = []
    for _ in range(REPETITIONS):
        if prepare:
            prepare()
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return times


def report(name, times):
    print("%-40s first %.3f ms  median %.3f ms" % (name, times[0] * 1e3, statistics.median(times) * 1e3))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    folder = os.path.dirname(PDB)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/1aon.pdb" % server.server_address[1]

    cmd.load(PDB, "groel")
    report('select("g", "chain A")', timed(lambda: cmd.select("g", "chain A")))
    clear = lambda: cmd.delete("all")
    report("load by path", timed(lambda: cmd.load(PDB, "groel"), clear))
    report("load of the URL", timed(lambda: cmd.load(url, "groel"), clear))
    server.shutdown()


main()
