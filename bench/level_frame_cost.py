#!/usr/bin/env python3
# The frame's cost in play, level by level: every level's walkthrough is played on the optimised
# program (scripts/walkthrough) with the play log's sign of life every 10 steps, which carries the
# game thread's CPU per step spent in the update and in the paint since the last one. The busiest
# moment of a level is its span of 300 steps (what game_frame_bench times) of the highest update +
# paint while the camera moves (level 5's aboard the submarine); each level's line is followed by
# its kBusiestMoments entry: the span's middle in ms into play and the player's place there. The
# busiest level's is set against the 58 ms frame period and against one full-screen 480 x 800 RGB565
# copy, timed in the same run by game_frame_bench. Prints one line per level, the busiest last.
#
#   bench/level_frame_cost.py [--build DIR]   (default build/release)
import collections
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FRAME_PERIOD_US = 58000
LINE = re.compile(r"^play: (\d+) steps \((\d+) ms\), (\d+) actors active, .* (hero|player) at \((-?\d+), (-?\d+)\) "
                  r"in state (-?\d+); CPU per step: update (\d+) us, paint (\d+) us$")
BEGAN = re.compile(r"play began at (\d+) ms")
CAMERA = re.compile(r"camera at \((-?\d+), (-?\d+)\)")
# A span is what game_frame_bench times: 30 windows of 10 steps, about 300 frames.
SPAN_WINDOWS = 30
# The state the level's player is in for its moment: level 5's is taken aboard the submarine.
RIDING = {5: 137}
Window = collections.namedtuple("Window", "into actors who x y state camera update paint")


def busiest_span(level, windows):
    """The span of the highest update + paint whose camera moved between at least two windows in
    three (the player running, racing at speed), with the level's riding state throughout; where no
    span's camera moves that much (a level played in a held boss hall), the one whose moves most."""
    best = None
    for i in range(max(1, len(windows) - SPAN_WINDOWS + 1)):
        span = windows[i:i + SPAN_WINDOWS]
        if any(w.state != RIDING[level] for w in span if level in RIDING):
            continue
        moved = sum(a.camera != b.camera for a, b in zip(span, span[1:]))
        key = (3 * moved >= 2 * (len(span) - 1), 0 if 3 * moved >= 2 * (len(span) - 1) else moved,
               sum(w.update + w.paint for w in span))
        if best is None or key > best[0]:
            best = (key, span)
    return best[1] if best else None


def main():
    args = sys.argv[1:]
    build = ROOT / "build" / "release"
    if args[:1] == ["--build"] and len(args) == 2:
        build = pathlib.Path(args[1]).resolve()
    elif args:
        sys.exit("usage: bench/level_frame_cost.py [--build DIR]")

    copy = subprocess.run([str(build / "bench" / "game_frame_bench"), "--benchmark_filter=BM_FullScreenCopy"],
                          capture_output=True, text=True, check=True)
    m = re.search(r"^BM_FullScreenCopy\s+\S+ ns\s+(\S+) ns", copy.stdout + copy.stderr, re.M)
    if not m:
        sys.exit("game_frame_bench gave no full-screen copy time")
    copy_us = float(m.group(1)) / 1000.0

    busiest = None
    for walk in sorted(ROOT.glob("assets/level[0-9].pack/walkthrough.script")):
        level = int(walk.parent.name[len("level")])
        run = subprocess.run([str(ROOT / "scripts" / "walkthrough"), "--build", str(build), "--steps", "10",
                              str(level)], capture_output=True, text=True)
        windows = []
        began = BEGAN.search(run.stdout + run.stderr)
        for line in run.stdout.splitlines():
            if line.startswith("game state 14 -> 19"):
                break   # the level's end: what follows is the next level
            m = LINE.match(line)
            if m and int(m.group(1)) > 10 and began:   # the first window holds the level's opening paints
                ms, actors = int(m.group(2)), int(m.group(3))
                camera = CAMERA.search(line).groups()
                x, y, state, update, paint = map(int, m.group(5, 6, 7, 8, 9))
                windows.append(Window(ms - int(began.group(1)), actors, m.group(4), x, y, state, camera, update,
                                      paint))
        if not windows:
            print(f"level {level}: no play log (walkthrough exit {run.returncode})")
            continue
        span = busiest_span(level, windows)
        if span is None:
            print(f"level {level}: no {SPAN_WINDOWS * 10}-step span with the camera moving")
            continue
        middle = span[len(span) // 2]
        total = sum(w.update + w.paint for w in span) / len(span)
        mean = sum(w.update + w.paint for w in windows) / len(windows)
        print(f"level {level}: busiest {SPAN_WINDOWS * 10} steps around {middle.into} ms into play "
              f"({middle.who} at {middle.x}, {middle.y}, {middle.actors} actors active): "
              f"{total:.0f} us per step; the level's mean {mean:.0f} us")
        print(f"  {{{level}, {middle.into}, {middle.x}, {middle.y}}},")
        if busiest is None or total > busiest[1]:
            busiest = (level, total)
    if busiest is None:
        sys.exit("no level was played")
    level, total = busiest
    print(f"full-screen copy: {copy_us:.1f} us")
    print(f"busiest: level {level}, {total:.0f} us per step; "
          f"{100.0 * total / FRAME_PERIOD_US:.1f}% of the 58 ms frame, {total / copy_us:.1f}x one full-screen copy")


if __name__ == "__main__":
    main()
