#!/usr/bin/env python3
"""Times the game's start: from launch to the log line "Files loaded
successfully!" (or the start-up report's warning), once with the shipped
assets and once with the barrel's mesh replaced by a detailed OBJ of
VERTICES vertices (a closed cylinder with texture coordinates and normals,
500,000 vertices and about a million triangles by default: the case of a
detailed mesh on a dynamic prop).

Each run starts the game in a folder of its own under /tmp whose assets/ links
to the repository's entries, with a copy of MeshLibrary.yaml that points the
barrel at the detailed OBJ. The game is ended as soon as the line appears. Run
from the repository root under a display (Xvfb), with an optimised build:

    xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/startup_time.py build/release/EmberVigil
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPORT_LINES = ("Files loaded successfully!", "Not every file could be read at start")
BARREL_ENTRY = "Path: assets/objects/barrel.obj"


def write_barrel(path, vertices):
    """A barrel-sized cylinder (radius 0.35, height 0.9): a grid of rings x
    segments on the side, one centre vertex per cap."""
    segments = max(3, int(round(math.sqrt(2 * vertices))))
    rings = max(2, round((vertices - 2) / segments))
    with open(path, "w") as out:
        out.write("# a detailed barrel for timing the start\no Barrel\n")
        for r in range(rings):
            y = -0.45 + 0.9 * r / (rings - 1)
            for s in range(segments):
                a = 2.0 * math.pi * s / segments
                out.write("v %.6f %.6f %.6f\n" % (0.35 * math.cos(a), y, 0.35 * math.sin(a)))
        out.write("v 0 -0.45 0\nv 0 0.45 0\n")
        for r in range(rings):
            for s in range(segments):
                out.write("vt %.6f %.6f\n" % (s / segments, r / (rings - 1)))
        for s in range(segments):
            a = 2.0 * math.pi * s / segments
            out.write("vn %.6f 0 %.6f\n" % (math.cos(a), math.sin(a)))
        out.write("vn 0 -1 0\nvn 0 1 0\n")

        def corner(r, s):
            i = r * segments + s % segments + 1
            return "%d/%d/%d" % (i, i, s % segments + 1)

        for r in range(rings - 1):
            for s in range(segments):
                a, b = corner(r, s), corner(r, s + 1)
                c, d = corner(r + 1, s + 1), corner(r + 1, s)
                out.write("f %s %s %s\nf %s %s %s\n" % (a, c, b, a, d, c))
        bottom, top = rings * segments + 1, rings * segments + 2
        for s in range(segments):
            i, j = s + 1, (s + 1) % segments + 1
            out.write("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % (bottom, i, segments + 1, i, i, segments + 1, j, j, segments + 1))
            i, j = (rings - 1) * segments + i, (rings - 1) * segments + j
            out.write("f %d/%d/%d %d/%d/%d %d/%d/%d\n" % (top, i, segments + 2, j, j, segments + 2, i, i, segments + 2))
    return rings * segments + 2


def make_run_folder(root, barrel_obj):
    folder = tempfile.mkdtemp(prefix="ev-start-")
    assets = os.path.join(folder, "assets")
    os.mkdir(assets)
    for entry in os.listdir(os.path.join(root, "assets")):
        source = os.path.join(root, "assets", entry)
        if entry == "MeshLibrary.yaml" and barrel_obj:
            with open(source) as f:
                text = f.read()
            if BARREL_ENTRY not in text:
                sys.exit("MeshLibrary.yaml has no barrel entry to replace")
            with open(os.path.join(assets, entry), "w") as f:
                f.write(text.replace(BARREL_ENTRY, "Path: " + barrel_obj))
        else:
            os.symlink(source, os.path.join(assets, entry))
    shutil.copy(os.path.join(root, "config.yaml"), folder)
    return folder


def time_start(game, folder, timeout):
    start = time.monotonic()
    child = subprocess.Popen([game], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             env=dict(os.environ, ALSOFT_DRIVERS="null"))
    seconds = None
    try:
        for line in child.stdout:
            if any(report in line for report in REPORT_LINES):
                seconds = time.monotonic() - start
                if REPORT_LINES[0] not in line:
                    print("  the report says: " + line.strip())
                break
            if time.monotonic() - start > timeout:
                break
    finally:
        child.terminate()
        try:
            child.wait(10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game", help="the EmberVigil program")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--vertices", type=int, default=500000)
    parser.add_argument("--timeout", type=float, default=300.0)
    args = parser.parse_args()
    root = os.getcwd()
    game = os.path.abspath(args.game)

    work = tempfile.mkdtemp(prefix="ev-barrel-")
    barrel = os.path.join(work, "barrel.obj")
    count = write_barrel(barrel, args.vertices)
    print("detailed barrel: %d vertices, %.1f MB" % (count, os.path.getsize(barrel) / 1e6))
    folders = {"shipped": make_run_folder(root, None), "detailed": make_run_folder(root, barrel)}
    try:
        for name, folder in folders.items():
            times = [time_start(game, folder, args.timeout) for _ in range(args.runs)]
            shown = ", ".join("%.2f s" % t if t is not None else "no report" for t in times)
            done = [t for t in times if t is not None]
            median = "%.2f s" % statistics.median(done) if done else "-"
            print("%s barrel: median %s (%s)" % (name, median, shown))
    finally:
        for folder in folders.values():
            shutil.rmtree(folder)
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
