#!/usr/bin/env python3
"""Writes the recorded front-end session as scripted input (docs/file-formats.md, "Scripted input").

A new player's first minute from "Startup" at 60 frames a second: the jingle plays to its end, the
home screen fades in, the play button is tapped, the intro starts and its leave button is tapped,
and Level01 loads. The same taps serve a player whose stored progress is unreadable: the home
screen offers the same single play button. Positions are fractions of the screen from its top left.
"""
import json
import os

PLAY_BUTTON = (0.5, (540 + 250) / 1080)           # centre, 250 canvas px below the middle
LEAVE_BUTTON = ((1920 - 170) / 1920, (1080 - 170) / 1080)  # bottom right corner, 170 px in


def tap(frame, pos):
    x, y = pos
    return [{"frame": frame, "pointer": "down", "x": x, "y": y},
            {"frame": frame + 4, "pointer": "up", "x": x, "y": y}]


def press(key, frame):
    return [{"frame": frame, "key": key, "down": True}, {"frame": frame + 6, "key": key, "down": False}]


SESSIONS = {
    # The jingle ends near frame 250; Home is up and faded in by frame 330; Intro by frame 520.
    "Frontend-newgame": tap(400, PLAY_BUTTON) + tap(760, LEAVE_BUTTON),
    # A returning player (Level01 Completed, Level02 open): continue sits where play does; the map
    # opens near frame 560 with Kelo on Level02, he walks left to Level01 and confirms it.
    "Frontend-continue": tap(400, PLAY_BUTTON) + press("Left", 700) + press("Up", 800),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, events in SESSIONS.items():
        with open(os.path.join(here, name + ".json"), "w") as f:
            json.dump({"events": events}, f, indent=1)
            f.write("\n")
