#!/usr/bin/python3
"""Writes bestfit.txt: noisy points along lines and planes, with the centre and
the principal direction (lines) or the normal (planes) that numpy's SVD gives.

One case per line: kind, the points, the centre, the axis, separated by ';';
points by ','; numbers by blanks. Run once with Debian's python3-numpy:
    /usr/bin/python3 make_bestfit.py > bestfit.txt
"""
import numpy as np

rng = np.random.default_rng(20261215)


def fmt(p):
    return " ".join("%.6f" % v for v in p)


def case(kind, points):
    points = points.astype(np.float32).astype(np.float64)
    centre = points.mean(axis=0)
    _, _, vt = np.linalg.svd(points - centre)
    axis = vt[0] if kind == "line" else vt[2]
    print("%s;%s;%s;%s" % (kind, ",".join(fmt(p) for p in points), fmt(centre), fmt(axis)))


for i in range(6):
    n = int(rng.integers(4, 12))
    origin = rng.uniform(-10, 10, 3)
    direction = rng.normal(size=3)
    direction /= np.linalg.norm(direction)
    t = rng.uniform(-5, 5, n)
    case("line", origin + np.outer(t, direction) + rng.normal(scale=0.1, size=(n, 3)))
for i in range(6):
    n = int(rng.integers(5, 14))
    origin = rng.uniform(-10, 10, 3)
    u, v = np.linalg.qr(rng.normal(size=(3, 2)))[0].T
    s = rng.uniform(-4, 4, n)
    t = rng.uniform(-2, 2, n)
    case("plane", origin + np.outer(s, u) + np.outer(t, v) + rng.normal(scale=0.1, size=(n, 3)))
