#!/usr/bin/env python3
"""Resident memory over many matches in one headless run of the game.

Plays MATCHES single-player matches one after another through the headless driver. Each
starts from the setup screen with the shortest time limit (five minutes of the virtual
clock) and runs out its time, which writes its record; every SAVE_EVERY-th is left during
play and saved instead, and the match after each save first opens the saved-games panel
(holding every game saved so far) and closes it. Prints the resident set size after the
first hundred matches and at the end, and their ratio; exits 1 when the end is more than
10 % above the first figure.

    bench/soak/matches_rss.py build-rel/lexidice [--matches 1000] [--save-every 10] [--log FILE]

Run it on a Release build; it keeps its files in a fresh temporary data folder.
"""
import argparse
import json
import subprocess
import sys
import tempfile
import time


class NotStarted(RuntimeError):
    pass


class Game:
    def __init__(self, binary, data_dir, log):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--data-dir", data_dir, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True,
            bufsize=1)

    def run(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError(f"the game ended during {command}")
            try:
                answer = json.loads(line)
            except json.JSONDecodeError:
                continue  # a line of the game's own output
            if isinstance(answer, dict) and "ok" in answer:
                return answer

    def must(self, command):
        answer = self.run(command)
        if not answer["ok"]:
            raise RuntimeError(f"{command}: {answer.get('error')}")
        return answer

    def rss_kib(self):
        with open(f"/proc/{self.proc.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def wait_until_playing(game, timeout_s=60):
    for _ in range(int(timeout_s * 2)):
        game.must({"frames": 30})
        answer = game.run({"state": True})
        if answer["ok"] and answer["state"].get("play_time", 0) > 0:
            return
    raise NotStarted("the match did not start")


def wait_for_menu(game, timeout_s=120):
    for _ in range(int(timeout_s * 2)):
        game.must({"frames": 30})
        if not game.run({"state": True})["ok"]:  # no match loaded any more
            return
    raise RuntimeError("the match did not end")


def browse_saves(game):
    game.must({"click": "load_btn"})
    game.must({"frames": 15})
    game.must({"click": "lg_close_btn"})
    game.must({"frames": 15})


def play(game, save, browse):
    game.must({"load": "Scenes/spmenu"})
    if browse:
        browse_saves(game)
    game.must({"slider": ["ftime", 5]})
    game.must({"click": "start_btn"})
    wait_until_playing(game)
    if save:
        game.must({"seconds": 2})
        game.must({"click": "exit_btn"})
        game.must({"wait_for": "save_ok_btn", "timeout": 10})
        game.must({"click": "save_ok_btn"})
    else:
        game.must({"seconds": 5 * 60 + 2})
    wait_for_menu(game)
    game.must({"log": True})  # the driver's capture is bounded, but keep it drained


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--matches", type=int, default=1000)
    parser.add_argument("--save-every", type=int, default=10)
    parser.add_argument("--log", help="keep the game's log lines in this file")
    args = parser.parse_args()
    log = open(args.log, "w") if args.log else subprocess.DEVNULL
    with tempfile.TemporaryDirectory(prefix="lexidice-soak-") as data_dir:
        game = Game(args.binary, data_dir, log)
        started = time.monotonic()
        after_hundred = None
        stuck = []
        for k in range(1, args.matches + 1):
            try:
                play(game, save=k % args.save_every == 0,
                     browse=k > 1 and (k - 1) % args.save_every == 0)
            except NotStarted:
                # Counted and reported, not hidden: the run goes on from the menu.
                stuck.append(k)
                game.must({"load": "Scenes/menu"})
            except RuntimeError as e:
                raise RuntimeError(f"match {k}: {e}") from e
            if k == min(100, args.matches):
                after_hundred = game.rss_kib()
                print(f"after {k} matches: {after_hundred} KiB resident", flush=True)
            elif k % 100 == 0:
                print(f"after {k} matches: {game.rss_kib()} KiB resident", flush=True)
        at_end = game.rss_kib()
        game.close()
        if stuck:
            print(f"matches that never left loading: {stuck}")
        print(f"at the end ({args.matches} matches, {time.monotonic() - started:.0f} s): "
              f"{at_end} KiB resident, {100.0 * at_end / after_hundred:.1f} % of after 100")
        return 0 if at_end <= after_hundred * 1.10 else 1


if __name__ == "__main__":
    sys.exit(main())
