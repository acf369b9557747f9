#!/usr/bin/env python3
"""A host and a client as two processes on 127.0.0.1 play a whole 3 x 3 match.

Each game reads driver commands on its standard input, so this script answers what it reads:
the client confirms a laid word it finds in its own state, the host another, the client the
last one; then both records screens list the match as one of two players.
"""
import json
import socket
import subprocess
import sys
import tempfile
import time

GAME = sys.argv[1]
DEADLINE = time.monotonic() + 110


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Game:
    def __init__(self, name, work, lobby):
        self.name = name
        self.err = open(f"{work}/{name}.err", "w+")
        self.proc = subprocess.Popen(
            [GAME, "--headless", "--data-dir", f"{work}/{name}", "--script", "-", "--lobby", lobby],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, text=True)

    def run(self, command):
        self.proc.stdin.write(json.dumps(command) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            fail(f"{self.name} ended during {command}")
        return json.loads(line)

    def state(self):
        r = self.run({"state": True})
        return r["state"] if r.get("ok") else None

    def text(self, name):
        r = self.run({"dump": name})
        return r["object"].get("text", "") if r.get("ok") else ""

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.err.seek(0)
        return self.err.read()


games = []


def fail(why):
    print("FAILED:", why)
    for g in games:
        print(f"--- {g.name} log (tail) ---")
        print("\n".join(g.close().splitlines()[-30:]))
    sys.exit(1)


def until(what, done):
    """Steps both games a tenth of a second at a time until done() holds."""
    while not done():
        if time.monotonic() > DEADLINE:
            fail("timed out waiting for " + what)
        for g in games:
            g.run({"frames": 6})


def unseen(state):
    return [p for p in state["lst"] if not p["isExtra"] and not p["isSeen"]]


def confirm(game, path):
    cells = [[x, y] for x, y in zip(path["x"], path["y"])]
    r = game.run({"confirm": {"word": path["word"], "cells": cells}})
    if not r.get("ok"):
        fail(f"{game.name} could not confirm {path['word']}: {r}")


def seen_everywhere(word):
    def done():
        for g in games:
            s = g.state()
            if s is None or not any(p["word"] == word and p["isSeen"] for p in s["lst"]):
                return False
        return True
    return done


with tempfile.TemporaryDirectory() as work:
    port = free_port()
    host = Game("host", work, f"host,port={port},players=2,size=3,minutes=25,ready")
    games.append(host)
    host.run({"frames": 30})
    client = Game("client", work, f"join=127.0.0.1:{port},name=BOB,ready")
    games.append(client)

    def playing():
        states = [g.state() for g in games]
        return all(s is not None and s["lst"] and s["play_time"] > 0.5 for s in states)
    until("both clocks", playing)
    laid = unseen(host.state())
    if len(laid) < 2:
        fail(f"{len(laid)} laid words: too few to share out")

    # The client a word of its own state, the host another, the client every one left.
    first = unseen(client.state())[0]
    confirm(client, first)
    until(first["word"] + " found", seen_everywhere(first["word"]))
    second = unseen(host.state())[0]
    confirm(host, second)
    until(second["word"] + " found", seen_everywhere(second["word"]))
    while unseen(client.state()):
        last = unseen(client.state())[0]
        confirm(client, last)
        until(last["word"] + " found", seen_everywhere(last["word"]))

    names = {g.name: g.state()["me"] for g in games}
    until("both back at the menu", lambda: all(g.state() is None for g in games))
    for g in games:
        g.run({"load": "Scenes/achievements"})
        g.run({"frames": 2})
        rows, places = g.text("name").split(), g.text("pos").split()
        if names[g.name] not in rows or not any(p.endswith("/2") for p in places):
            fail(f"{g.name}'s records do not hold the match: names {rows}, places {places}")
    for g in games:
        g.close()
    print(f"A 3 x 3 match of {len(laid)} words played to its end by {names}; both records hold it")
