#!/usr/bin/env python3
"""Start-up and match-opening frame times of the game in a window.

    first_frame.py BUILD/lexidice [--runs 7] [--match-runs 3]

Start-up: each run execs the game with --exit-after-first-frame, which prints one line once
the menu's first frame is on screen; the time from exec to that line is the figure. The first
run of a fresh data folder (the first start, which also picks the quality level) is reported on
its own; the median is over the later ones. The frame log gives the menu's first frame and
any frames drawn before it.

Opening a match: the driver (--script -, one command at a time) opens the setup screen, sets
the field to 12 x 12 and starts; it steps one frame at a time until the match's loading view
("load_bar_text") is gone, then 120 frames more. The frame log (--frame-log) gives each frame's
wall time; the figure is the longest frame after the loading view ended.

Needs a display (run under xvfb-run when there is none).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

SIZE = "1280x720"


def frame_log(path):
    with open(path) as f:
        return [(float(ms), screen, loading == "1")
                for ms, screen, loading in (line.split() for line in f if line.strip())]


def start_once(game, data_dir, log, vsync):
    t0 = time.perf_counter()
    p = subprocess.Popen([game, "--size", SIZE, "--data-dir", data_dir, "--vsync", vsync,
                          "--exit-after-first-frame", "--frame-log", log],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = p.stdout.readline()
    shown = time.perf_counter() - t0
    if p.wait() != 0 or not line.startswith("first frame of"):
        raise RuntimeError(f"the game did not report its first frame ({line.strip()!r})")
    frames = frame_log(log)
    return shown * 1000.0, [ms for ms, _, _ in frames]


def open_match_once(game, data_dir, log):
    p = subprocess.Popen([game, "--size", SIZE, "--data-dir", data_dir, "--vsync", "off",
                          "--script", "-", "--frame-log", log],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)

    def send(command):
        p.stdin.write(json.dumps(command) + "\n")
        p.stdin.flush()
        return json.loads(p.stdout.readline())

    for command in ({"load": "Scenes/spmenu"}, {"wait_for": "start_btn", "timeout": 5},
                    {"frames": 10}, {"slider": ["fsize", 12]}, {"frames": 5},
                    {"click": "start_btn"}, {"wait_for": "load_bar_text", "timeout": 30}):
        answer = send(command)
        if not answer.get("ok"):
            raise RuntimeError(f"{command}: {answer.get('error')}")
    frames = send({"frames": 0}).get("frame", 0)
    started = frames
    while send({"dump": "load_bar_text"}).get("ok"):
        frames = send({"frames": 1})["frame"]
        if frames - started > 60 * 60:
            raise RuntimeError("the match's loading view did not end within a minute of frames")
    ended = frames
    send({"frames": 120})
    p.stdin.close()
    p.wait()
    ms = [m for m, _, _ in frame_log(log)]
    # The frame log counts from the first frame; the driver's frame counter from the same.
    loading = ms[started:ended]
    after = ms[ended:]
    return max(loading) if loading else 0.0, after


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--match-runs", type=int, default=3)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="lexidice-start-") as scratch:
        data = os.path.join(scratch, "data")
        log = os.path.join(scratch, "frames.txt")
        first, _ = start_once(args.game, data, log, "on")
        print(f"first start (vsync on) {first:.1f} ms")
        # The player's default (vsync on), and the frames' own cost without the swap's wait.
        for vsync in ("on", "off"):
            starts, before, first_frames = [], [], []
            for _ in range(args.runs):
                ms, frames = start_once(args.game, data, log, vsync)
                starts.append(ms)
                before.append(sum(frames[:-1]))
                first_frames.append(frames[-1])
            print(f"exec to first menu frame (vsync {vsync}) median {statistics.median(starts):.1f} ms "
                  f"(min {min(starts):.1f}, max {max(starts):.1f}, {len(starts)} runs)")
            print(f"frames before the menu's (vsync {vsync}) median "
                  f"{statistics.median(before):.1f} ms")
            print(f"first menu frame (vsync {vsync}) median {statistics.median(first_frames):.1f} ms")
        worst_after, first_after, worst_loading = [], [], []
        for _ in range(args.match_runs):
            loading, after = open_match_once(args.game, data, log)
            worst_loading.append(loading)
            worst_after.append(max(after))
            first_after.append(after[0])
            print(f"match run: longest frame while loading {loading:.1f} ms; after it "
                  f"{max(after):.1f} ms (first {after[0]:.1f}, median "
                  f"{statistics.median(after):.1f}, frames "
                  + " ".join(f"{m:.0f}" for m in after[:8]) + " ...)", file=sys.stderr)
        print(f"match opening longest frame after loading median {statistics.median(worst_after):.1f} ms "
              f"(max {max(worst_after):.1f}, {len(worst_after)} runs)")
        print(f"match opening first frame after loading median {statistics.median(first_after):.1f} ms")
        print(f"match opening longest frame while loading median {statistics.median(worst_loading):.1f} ms")


if __name__ == "__main__":
    main()
