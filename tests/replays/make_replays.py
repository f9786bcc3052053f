#!/usr/bin/env python3
"""Writes the recorded Level01 sessions as scripted input (docs/input.md).

Each session is a list of (key, first frame, last frame) holds at 60 frames a second; the script
turns them into key-down and key-up events. Run it from anywhere; it rewrites the JSON beside it.
See docs/level.md for what each session does and how to re-record one by hand (--record).
"""
import json
import os

# Kelo starts at x 1, the pile lies around x 9, the breeze starts at x 10.5, the pit is at x 31.5 and
# the trunk of the tree right of it at x 36.6.
PUSH = [("Right", 60, 259)]  # walk right and blow the pile into the breeze (Kelo stops near x 15)

# Both sessions fly Kelo out of the leaves' way once they are in the breeze, over the pit to the tree
# trunk: from there (a fixed place, whatever the leaves did to him) one hop lands him on the lid.
TO_THE_TRUNK = [
    ("Up", 300, 330),        # rise above the reach of the blower's downward stream
    ("Right", 320, 600),     # fly over the drifting leaves and past the pit, to the tree trunk
    ("Up", 350, 380),        # one more lift keeps him high on the way
]


def hop_onto_lid(frame):
    return [("Up", frame, frame + 25), ("Left", frame, frame + 32)]


SESSIONS = {
    # Every leaf: wait at the trunk until the breeze has carried all five in, then hop into the open pit.
    "Level01-complete": PUSH + TO_THE_TRUNK + hop_onto_lid(1500),
    # Threshold but not every leaf: hop onto the closed lid early and wait there pressed down; he drops
    # through the moment the fourth leaf opens it, before the last one is in.
    "Level01-finish": PUSH + TO_THE_TRUNK + hop_onto_lid(620) + [("Down", 720, 1500)],
    # For docs/screenshots/Level01.png (--frames 500 --seed 1): blow the pile along the meadow, let the
    # breeze take it a little ahead, then run after it and blow it into the pit.
    "Level01-screenshot": [("Right", 70, 400), ("Right", 470, 900)],
}

# Candle Lane (Level02): Kelo starts at x 1, the piles lie around x 5 and 9, candles stand at x 14, 18.5
# and 23, the pit is at x 38 and the tree trunk right of it at x 43.5. Each sweep walks right blowing
# from the left wall to the trunk: the candles go out as his stream reaches them and the leaves ahead
# roll past; a leaf that touches a lit flame burns and comes back to its pile. Between sweeps he flies
# back along the lane to the left wall, which blows those leaves back towards the wall ahead of him.
# Whenever the pit is open as he walks over it, he drops in; three sweeps bring every leaf in.
def lane_fly_back(frame):
    holds = [("Up", frame, frame + 30), ("Left", frame + 20, frame + 480)]
    holds += [("Up", f, f + 12) for f in range(frame + 80, frame + 440, 70)]
    return holds


SESSIONS["Level02-complete"] = (
    [("Right", 60, 700)] + lane_fly_back(720) + [("Right", 1300, 1940)] + lane_fly_back(1960) + [("Right", 2540, 3200)]
)

# Stormy Hill (Level04) keeps the lane's shape: Kelo starts at x 1, the piles lie around x 5 and 9,
# the cloud strikes at x 17.5, the pit is at x 38 and the burning bush at x 41.5 before the trunk at
# 43.5. The same sweeps as Candle Lane: a leaf the bolt catches, or one blown past the pit into the
# bush, burns and comes back to its pile, and the next sweep brings it on.
SESSIONS["Level04-complete"] = (
    [("Right", 60, 700)] + lane_fly_back(720) + [("Right", 1300, 1940)] + lane_fly_back(1960) + [("Right", 2540, 3200)]
    + lane_fly_back(3220) + [("Right", 3800, 4460)] + lane_fly_back(4480) + [("Right", 5060, 5720)]
)

# The object yards (frames at 60 a second, --seed 1). HazardYard: walking right, Kelo blows both candles
# out and bumps the low bauble, pushes the leaves on into the pit and stops at the right wall; from
# there (a fixed place, whatever the leaves did) he walks back under the icicle bomb, rises and stomps.
HAZARD_BACK = 257  # frames of walking left from the wall: the middle of the 245..270 that end under the bomb
SESSIONS["HazardYard-tour"] = [
    ("Right", 10, 1650),
    ("Left", 1670, 1670 + HAZARD_BACK),
    ("Up", 1690 + HAZARD_BACK, 1725 + HAZARD_BACK),
    ("Down", 1727 + HAZARD_BACK, 1770 + HAZARD_BACK),
]
# ToyYard: walking right, Kelo blows leaves through the portal pair and plays the pipe's keys one after
# another, hops over the seesaw's raised end and lifts himself onto the drum, which bounces him.
SESSIONS["ToyYard-tour"] = [
    ("Right", 30, 1400),
    ("Up", 850, 895),
    ("Up", 1000, 1040),
    ("Up", 1120, 1160),
    ("Up", 1240, 1280),
]

# Level03 "Treehouse Climb" (camera held at x 10; ground, a low branch at 4.5, the top branch at 10 with the
# pit at x 15). Kelo starts at x 8 on the ground: he blows the ground pile left into the vent up the hollow
# trunk, walks right to the drum, which bounces him up beside the low branch, walks left over the seesaw,
# flies up the trunk and right along above the top branch. The breezes have carried every leaf in by then,
# so he drops into the open pit as he passes over it; were it still shut, he would fly on to the wall past
# it (a fixed place, whatever the leaves did), wait there and walk back into it.
SESSIONS["Level03-complete"] = [
    ("Left", 60, 420),       # blow the ground pile into the vent
    ("Right", 430, 900),     # walk to the drum
    ("Up", 870, 925),        # hop onto it: it bounces him up beside the low branch
    ("Left", 915, 930),      # steer over the low branch's right end
    ("Left", 1050, 1420),    # walk left over the seesaw, blowing what is left of the second pile into the vent
    ("Up", 1170, 1190),      # a hop onto the seesaw's end
    ("Up", 1450, 1550),      # fly up the hollow trunk above the top branch
    ("Right", 1535, 1900),   # and right above the top branch, out of the leaves' way, to the wall past the pit
    ("Up", 1600, 1615),      # two more lifts keep him above the roller
    ("Up", 1680, 1695),
    ("Left", 2500, 2800),    # the breeze has carried every leaf in: walk back into the open pit
]

# Foggy Pond (Level05): Kelo starts at x 1, the piles lie around x 5 and 8.5 on the shore, the shore
# portal stands at x 12.5 before the pond (x 14 to 24); the island portal at x 25.2 shoots leaves on, and
# the island's breeze takes them into the pit at x 32. Each sweep walks right blowing the leaves into the
# shore portal and stops before the water; between sweeps he flies back to the left wall. Then he flies
# over the pond and the pit to the tree trunk at x 44 (a fixed place, whatever the leaves did), waits for
# the leaves and walks back into the open pit.
def pond_sweep(frame):
    return [("Right", frame, frame + POND_WALK)]


def pond_fly_back(frame):
    holds = [("Up", frame, frame + 30), ("Left", frame + 20, frame + 260)]
    holds += [("Up", f, f + 12) for f in range(frame + 80, frame + 240, 70)]
    return holds


POND_WALK = 200
SESSIONS["Level05-complete"] = (
    pond_sweep(60)
    + pond_fly_back(300)
    + pond_sweep(600)
    + pond_fly_back(840)
    + pond_sweep(1140)
    + [("Up", 1380, 1430), ("Right", 1400, 1900), ("Up", 1500, 1520), ("Up", 1600, 1620), ("Up", 1700, 1720)]
    + [("Left", 2300, 2500)]
)

TAPS = {}

# Started on the map with a fresh player (camera at x 3, Kelo on station 0 at x 0): once he has
# landed, a tap on the zone right of him (world 3.2, 1.5) is refused, Level02 being closed; a tap on
# his station (world 0, 0.7) confirms it.
TAPS["LevelSelect-taps"] = [(200, (0.507, 0.5625)), (260, (0.394, 0.6125))]
SESSIONS["LevelSelect-taps"] = []


def events(holds, taps=()):
    out = []
    for key, first, last in holds:
        out.append({"frame": first, "key": key, "down": True})
        out.append({"frame": last + 1, "key": key, "down": False})
    for frame, (x, y) in taps:
        out.append({"frame": frame, "pointer": "down", "x": x, "y": y})
        out.append({"frame": frame + 2, "pointer": "up", "x": x, "y": y})
    out.sort(key=lambda e: (e["frame"], not e.get("down", e.get("pointer") == "down")))
    return {"events": out}


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, holds in SESSIONS.items():
        with open(os.path.join(here, name + ".json"), "w") as f:
            json.dump(events(holds, TAPS.get(name, ())), f, indent=1)
            f.write("\n")
