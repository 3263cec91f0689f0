#!/usr/bin/env python3
"""Writes a random-input script for the program's --script option from a seed: clicks, right
clicks, drags, keys, typed text and commands across every page of the program folder and
every game. The same seed and length give the same script.

Usage: soak_script.py --seed N --seconds S [--program DIR] > script.txt
S is the time the script's own waits add up to; the program takes longer by what it does.
"""
import argparse
import os
import random

KEYS = (["Return", "Tab", "Shift+Tab", "Backspace", "Escape", "Up", "Down", "Left", "Right",
         "Space", "Delete", "Home", "End", "PageUp", "PageDown", "Menu", "Shift+Return"] +
        ["F%d" % i for i in range(1, 13)] + list("abcdefghijklmnopqrstuvwxyz0123456789"))
TEXTS = ["der Hund", "Apfel", "la casa", "the cat", "H", "äöüß", "é", "  ", "123", "xyz"]
# Games, the lab, the recorder, music and settings; "end" is left out (it ends the run).
COMMANDS = [
    "hangman", "hmcont", "hmfree", "hmgiveup", "hmstop", "vegas", "vclick", "stop",
    "senso", "super", "sspeed+", "sspeed-", "smodus+", "halt", "memory", "newgame",
    "mem=1/1", "mem=2/3", "ram", "gaps", "lab", "lablist", "labnext", "lab-", "thema 1",
    "+diktat", "-diktat", "+deutsch", "-deutsch", "+autoread", "-autoread", "exitlab",
    "recorder", "mp3test", "mp3vol+", "mp3vol-", "musicstop", "languages", "startup",
    "retry", "intl=english.txt", "intl=deutsch.txt", "vspeed+", "vspeed-", "name", "noname",
]


def pages(program):
    folder = os.path.join(program, "hkiv") if program else ""
    if not folder or not os.path.isdir(folder):
        return ["menu.htx", "learn_fruit.htx", "series.htx", "options.htx"]
    return sorted(f for f in os.listdir(folder) if f.endswith((".htx", ".kiv")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--seconds", type=float, required=True)
    parser.add_argument("--program", default="")
    args = parser.parse_args()
    rnd = random.Random(args.seed)
    shown = pages(args.program)
    point = lambda: "%d %d" % (rnd.randrange(-10, 810), rnd.randrange(-10, 610))
    out = ["# soak seed %d, %g s of waits" % (args.seed, args.seconds), "show menu.htx"]
    waited = 0
    while waited < args.seconds * 1000:
        r = rnd.random()
        if r < 0.30:
            out.append("click " + point())
        elif r < 0.36:
            out.append("rclick " + point())
        elif r < 0.44:
            out.append("drag %s %s" % (point(), point()))
        elif r < 0.48:
            out.append("move " + point())
        elif r < 0.70:
            out.append("key " + rnd.choice(KEYS))
        elif r < 0.75:
            out.append("type " + rnd.choice(TEXTS))
        elif r < 0.83:
            out.append("command " + rnd.choice(COMMANDS))
        elif r < 0.90:
            out.append("show " + rnd.choice(shown))
        else:
            ms = rnd.randrange(20, 400)
            waited += ms
            out.append("wait %d" % ms)
        # Every action lets the program run a little.
        ms = rnd.randrange(0, 60)
        waited += ms
        out.append("wait %d" % ms)
    out.append("quit")
    print("\n".join(out))


if __name__ == "__main__":
    main()
