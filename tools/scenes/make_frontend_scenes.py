#!/usr/bin/env python3
"""Writes the front-end scenes: assets/scenes/Home.json, Intro.json, Intermezzo01.json,
Intermezzo02.json, Outro.json. Edit the layout here, run it, commit the scenes it writes."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FONT = "fonts/Comfortaa-Bold"
INK = "#3b2314"


class Ids:
    def __init__(self, start=1):
        self.n = start

    def __call__(self):
        self.n += 1
        return self.n


def obj(ids, name, components=(), children=(), **kw):
    o = {"id": ids(), "name": name}
    o.update(kw)
    comps = []
    for c in components:
        c = dict(c)
        c.setdefault("id", ids())
        comps.append(c)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = list(children)
    return o


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def sprite(path, layer="Background", order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer, "order": order}
    if color:
        c["color"] = color
    return c


def services(ids, camera_color):
    """Camera, fader, common sound and the music player every front-end scene carries."""
    return [
        obj(ids, "Main Camera", [{"type": "Camera", "orthographicSize": 5, "backgroundColor": camera_color}],
            tag="MainCamera", position=[0, 0, -10]),
        {"template": "templates/Game/ScreenFader", "id": ids(), "name": "ScreenFader"},
        obj(ids, "CommonSound", [], [
            obj(ids, "FX", [{"type": "AudioSource", "playOnAwake": False}]),
            obj(ids, "VO", [{"type": "AudioSource", "playOnAwake": False}]),
        ]),
        obj(ids, "Music", [{"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.8},
                           {"type": "Music", "tracklist": "data/MusicTracklist", "dontDestroyOnLoad": True}]),
    ]


def wire_common_sound(objs):
    cs = next(o for o in objs if o.get("name") == "CommonSound")
    fx, vo = cs["children"]
    cs["components"] = [{"type": "CommonSound", "id": cs["id"] + 1000, "dontDestroyOnLoad": False,
                         "audioSourceFX": {"ref": fx["id"]}, "audioSourceVO": {"ref": vo["id"]}}]


def button(ids, name, art, size, pos, anchor=(0.5, 0.5), extra=()):
    return obj(ids, name, [rect(anchor, (size, size), pos), {"type": "Image", "sprite": art},
                           {"type": "Button", "pressedColor": [0.85, 0.85, 0.85, 1]}, *extra])


def text(ids, name, words, size, anchor, box, pos, font_size, color=INK, alignment=4, extra=()):
    return obj(ids, name, [rect(anchor, box, pos),
                           {"type": "Text", "text": words, "font": FONT, "fontSize": font_size, "color": color,
                            "alignment": alignment, "wrap": True}, *extra])


def leaf(ids, kind, x, y, rot, scale=1.0, order=20):
    return obj(ids, "Leaf", [sprite("art/leaves/" + kind, "Props", order),
                             {"type": "Wiggle", "range": [0, 0, 12], "speed": 1.5}],
               position=[x, y, 0], rotation=[0, 0, rot], scale=[scale, scale, 1])


def home():
    ids = Ids(0)
    objs = services(ids, "#fcd9a4")
    wire_common_sound(objs)
    proceed = "data/channels/proceed_home"

    backdrop = obj(ids, "Backdrop", [sprite("art/home/backdrop", "Background", 0),
                                     {"type": "Home.Background", "proceed": proceed, "diveInTargetScale": 1.7,
                                      "diveInDuration": 1.5, "diveInEase": 8}])
    sun = obj(ids, "Sun", [sprite("art/home/sun", "Background", 5),
                           {"type": "Rotate", "rotationVector": [0, 0, -14]}],
              position=[6.6, 3.2, 0])
    sun["components"].append({"type": "RotateAccelerator", "id": ids(), "proceed": proceed,
                              "rotate": {"ref": sun["id"]}, "speedMultiplier": 1.03})
    kelo = obj(ids, "Kelo", [sprite("art/kelo/idle_0", "Props", 10),
                             {"type": "Levitate", "speed": 0.6, "amplitude": 0.06}],
               position=[-5.6, -2.9, 0], scale=[-1.6, 1.6, 1])
    leaves = [leaf(ids, k, x, y, r) for k, x, y, r in (
        ("maple_red", -3.6, -3.9, 20), ("oak_orange", -2.2, -4.1, -35), ("birch_yellow", 3.1, -4.0, 60),
        ("beech_brown", 4.6, -3.8, -10), ("oak_orange", 6.9, -4.2, 80), ("maple_red", 0.2, -4.3, 150))]

    logo_id = ids()
    pop_id = ids()
    logo = {"id": logo_id, "name": "Logo", "position": [0, 2.3, 0], "scale": [1, 1, 1],
            "components": [
                {"type": "SpriteRenderer", "id": ids(), "sprite": "art/home/logo", "sortingLayer": "Props", "order": 30},
                {"type": "BoxCollider2D", "id": ids(), "size": [7.4, 2.6]},
                {"type": "PointerEventTrigger", "id": ids()},
                {"type": "Logo", "id": ids(), "eventTrigger": {"ref": logo_id}, "image": {"ref": logo_id},
                 "spriteDisplaceMaterial": "render/materials/Displace", "popParticles": {"ref": pop_id},
                 "push": "sound/home/logo_push", "pop": "sound/home/logo_pop"}],
            "children": [{"id": pop_id, "name": "PopLeaves", "components": [
                {"type": "ParticleSystem", "id": ids(), "looping": False, "duration": 1, "playOnAwake": False,
                 "startLifetime": [0.8, 1.4], "startSpeed": [3, 7], "startSize": [0.4, 0.7],
                 "startRotation": [0, 360], "rotationSpeed": [-200, 200], "gravityModifier": 0.6,
                 "worldSpace": True, "maxParticles": 40, "rateOverTime": 0,
                 "bursts": [{"time": 0, "count": 28}], "shape": 0, "radius": 1.5, "seed": 77,
                 "colorOverLifetime": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.7, "color": [1, 1, 1, 1]},
                                       {"time": 1, "color": [1, 1, 1, 0]}],
                 "sprite": "art/leaves/oak_orange", "sortingLayer": "Foreground", "order": 5}]}]}

    # The screen's buttons: icons only, big enough for small fingers.
    play = button(ids, "PlayButton", "art/home/button_play", 300, (0, -250))
    set_new = obj(ids, "ContentsetNew", [rect(stretch=True)], [play])
    cont = button(ids, "ContinueButton", "art/home/button_continue", 300, (0, -250))
    again = button(ids, "PlayAgainButton", "art/home/button_again", 190, (-330, -290))
    set_both = obj(ids, "ContentsetNewAndConti", [rect(stretch=True)], [cont, again])

    login = obj(ids, "LoginClaim", [rect((0, 1), (660, 120), (36, -36), pivot=(0, 1)),
                                    {"type": "Image", "sprite": "art/home/hint_panel", "raycastTarget": False}], [
        obj(ids, "Icon", [rect((0, 0.5), (90, 90), (60, 0)), {"type": "Image", "sprite": "art/home/login_icon",
                                                                "raycastTarget": False}]),
        text(ids, "Label", "Log in to keep your progress", 0, (0, 0.5), (540, 100), (385, 0), 34, alignment=3),
    ])

    overlay_obj = obj(ids, "DialogOverlay", [rect(stretch=True), {"type": "Image", "color": [0.1, 0.06, 0.03, 0.55]}])
    overlay_obj["components"].append({"type": "Overlay", "id": ids(), "overlay": {"ref": overlay_obj["id"]}})
    yes = button(ids, "ConfirmButton", "art/home/button_yes", 220, (-170, -110))
    no = button(ids, "CancelButton", "art/home/button_no", 220, (170, -110))
    dialog = obj(ids, "ProgressResetDialog", [rect((0.5, 0.5), (820, 560), (0, 0)),
                                              {"type": "Image", "sprite": "art/home/dialog_panel"},
                                              {"type": "PopInOnEnable", "startScale": 0.6, "duration": 0.3}], [
        text(ids, "Question", "Start again?", 0, (0.5, 0.5), (760, 160), (0, 130), 84),
        obj(ids, "Leaf", [rect((0.5, 0.5), (96, 96), (0, 10)), {"type": "Image", "sprite": "art/home/button_again",
                                                                  "raycastTarget": False}]),
        yes, no], active=False)

    ui = obj(ids, "HomeUI", [{"type": "Canvas", "renderMode": 0, "referenceResolution": [1920, 1080],
                              "matchWidthOrHeight": 0.5, "sortingOrder": 10}, {"type": "RectTransform"}],
             [set_new, set_both, login, overlay_obj, dialog, obj(ids, "EventSystem", [{"type": "EventSystem"}])])

    dialog["components"].append({"type": "ProgressResetDialog", "id": ids(),
                                 "screenFaderManager": "data/ScreenFaderManager", "parentHome": {"ref": 0},
                                 "overlay": {"ref": overlay_obj["id"]}, "confirmButton": {"ref": yes["id"]},
                                 "cancelButton": {"ref": no["id"]}})
    controller = obj(ids, "HomeController", [
        {"type": "Home", "soundDatabase": "data/SoundDatabase", "screenFaderManager": "data/ScreenFaderManager",
         "proceed": proceed, "androidBackEvent": {"ref": 0}, "fadeOutLength": 1.5,
         "loginClaimGO": {"ref": login["id"]}, "progressResetDialog": {"ref": dialog["id"]},
         "contentsetNew": {"ref": set_new["id"]}, "playButton": {"ref": play["id"]},
         "contentsetNewAndConti": {"ref": set_both["id"]}, "continueButton": {"ref": cont["id"]},
         "playAgainButton": {"ref": again["id"]}, "musicTrack": 8},
        {"type": "AndroidBackEvent", "escOnAnyPlatform": True}])
    controller["components"][0]["androidBackEvent"] = {"ref": controller["id"]}
    dialog["components"][-1]["parentHome"] = {"ref": controller["id"]}

    objs += [controller, backdrop, sun, kelo, *leaves, logo, ui]
    return {"objects": objs}


STORIES = {
    "Intro": {
        "driver": "Intro", "sky": "#fcd9a4", "backdrop": "art/level01/backdrop", "backdrop_scale": 1.0,
        "texts": ["What a windy morning!", "All of Kelo's leaves have blown away.",
                  "Let's blow them back into the compost!"],
        "delays": [1.5, 5.0, 9.0], "kelo": (-5.0, -3.0), "props": [
            ("art/level01/tree", (5.8, -4.6), 1.0, "Midground", 2),
            ("art/level01/fence", (-2.0, -4.6), 1.0, "Midground", 3),
            ("art/pit/body", (2.0, -3.4), 1.0, "Props", 4)],
        "wind": True, "leaves_from": (-9.5, -1.0), "leaves_dir": 0, "fireworks": False, "snow": False},
    "Intermezzo01": {
        "driver": "Intermezzo", "sky": "#e6cfb4", "backdrop": "art/story/storm_backdrop", "backdrop_scale": 1.0,
        "texts": ["From the treetop Kelo sees more leaves\u2026", "\u2026flying up to the stormy hills!"],
        "delays": [1.5, 6.0], "kelo": (-4.6, -1.55), "props": [
            ("art/story/treetop", (-4.6, -5.6), 1.2, "Midground", 2),
            ("art/fire/cloud_idle", (4.2, 1.0), 1.5, "Midground", 3)],
        "wind": True, "leaves_from": (-3.0, -2.0), "leaves_dir": 25, "fireworks": False, "snow": False},
    "Intermezzo02": {
        "driver": "Intermezzo", "sky": "#e8eef2", "backdrop": "art/story/winter_backdrop", "backdrop_scale": 1.0,
        "texts": ["Look! The first snowflakes!", "Hurry! Tuck the leaves in before winter!"],
        "delays": [1.5, 6.0], "kelo": (-3.8, -3.0), "props": [
            ("art/story/compost_heap", (3.2, -4.5), 1.0, "Props", 4),
            ("art/level01/bush", (-7.0, -4.5), 1.2, "Midground", 2)],
        "wind": False, "leaves_from": None, "fireworks": False, "snow": True},
    "Outro": {
        "driver": "Outro", "sky": "#27305a", "backdrop": "art/story/night_backdrop", "backdrop_scale": 1.0,
        "texts": ["Every leaf is safe and snug.", "Thank you, Kelo!", "Good night!"],
        "delays": [1.5, 5.0, 8.5], "kelo": (-2.6, -3.1), "props": [
            ("art/story/compost_heap", (2.4, -4.6), 1.0, "Props", 4),
            ("art/story/zzz", (-1.5, -1.3), 0.9, "Foreground", 2)],
        "wind": False, "leaves_from": None, "fireworks": True, "snow": True},
}


def particles(ids, name, pos, rot, **fields):
    c = {"type": "ParticleSystem", "looping": True, "duration": 4, "playOnAwake": True, "worldSpace": True,
         "shape": 1, "seed": 5}
    c.update(fields)
    return obj(ids, name, [c], position=list(pos), rotation=[0, 0, rot])


def story(scene):
    s = STORIES[scene]
    ids = Ids(0)
    objs = services(ids, s["sky"])
    wire_common_sound(objs)
    proceed = "data/channels/proceed_intermezzo"

    world = [obj(ids, "Backdrop", [sprite(s["backdrop"], "Background", 0)],
                 scale=[s["backdrop_scale"], s["backdrop_scale"], 1])]
    for art, pos, scale, layer, order in s["props"]:
        comps = [sprite(art, layer, order)]
        if art.endswith("zzz"):
            comps.append({"type": "Levitate", "speed": 0.5, "amplitude": 0.2})
        world.append(obj(ids, art.split("/")[-1], comps, position=[pos[0], pos[1], 0], scale=[scale, scale, 1]))

    kelo_spot = obj(ids, "KeloSpot", [{"type": "Animator", "controller": "render/animators/Scenery"},
                                      {"type": "Scenery", "proceed": proceed, "proceedAnimTrigger": "Proceed"}],
                    [obj(ids, "Kelo", [sprite("art/kelo/idle_0" if scene != "Outro" else "art/kelo/land_0",
                                              "Props", 10)])],
                    position=[s["kelo"][0], s["kelo"][1], 0], scale=[-1.5, 1.5, 1])
    kelo_spot["components"][1]["animator"] = {"ref": kelo_spot["id"]}
    world.append(kelo_spot)

    if s["wind"]:
        world.append(particles(ids, "Wind", (-10, 1.5), -90, startLifetime=[3, 4], startSpeed=[5, 7],
                               startSize=[1.2, 2.0], startColor=[1, 1, 1, 0.6], maxParticles=12, rateOverTime=2,
                               angle=15, radius=3, sprite="art/story/wind_swirl", sortingLayer="Midground",
                               order=8, colorOverLifetime=[{"time": 0, "color": [1, 1, 1, 0]},
                                                           {"time": 0.2, "color": [1, 1, 1, 1]},
                                                           {"time": 0.8, "color": [1, 1, 1, 1]},
                                                           {"time": 1, "color": [1, 1, 1, 0]}]))
    if s["leaves_from"]:
        x, y = s["leaves_from"]
        for i, kind in enumerate(("maple_red", "oak_orange", "birch_yellow")):
            world.append(particles(ids, "FlyingLeaves", (x, y + i * 0.6), -90 + s["leaves_dir"],
                                   startLifetime=[3.5, 5], startSpeed=[3, 5.5], startSize=[0.5, 0.8],
                                   startRotation=[0, 360], rotationSpeed=[-180, 180], maxParticles=20,
                                   rateOverTime=1.6, angle=20, radius=0.8, seed=11 + i, gravityModifier=-0.03,
                                   sprite="art/leaves/" + kind, sortingLayer="Foreground", order=4 + i))
    if s["snow"]:
        world.append(particles(ids, "Snow", (0, 6.2), 180, startLifetime=[6, 8], startSpeed=[0.8, 1.4],
                               startSize=[0.25, 0.55], startRotation=[0, 360], rotationSpeed=[-40, 40],
                               maxParticles=80, rateOverTime=9, shape=2, radius=10, seed=21,
                               sprite="art/story/snowflake_big", sortingLayer="Foreground", order=1))
    fireworks = None
    if s["fireworks"]:
        burst = particles(ids, "Burst", (3.5, 2.8), 0, looping=False, duration=1, playOnAwake=False,
                          startLifetime=[0.9, 1.5], startSpeed=[2.5, 4.5], startSize=[0.25, 0.45],
                          startColor=[1, 0.85, 0.4, 1], gravityModifier=0.15, drag=1.0, maxParticles=120,
                          rateOverTime=0, bursts=[{"time": 0, "count": 60}], shape=0, radius=0.2, seed=31,
                          sprite="art/particles/star", sortingLayer="Midground", order=9,
                          colorOverLifetime=[{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.7, "color": [1, 1, 1, 1]},
                                             {"time": 1, "color": [1, 1, 1, 0]}])
        fireworks = obj(ids, "Fireworks", [{"type": "Fireworks", "area": {"x": -6.5, "y": 1.0, "width": 13,
                                                                           "height": 3.2},
                                            "particleSys": {"ref": burst["id"]}}], [burst])
        world.append(fireworks)

    # One line at a time in a cloud at the top; each line makes room for the next.
    blocks = []
    for i, (words, delay) in enumerate(zip(s["texts"], s["delays"])):
        b = obj(ids, "Text %d" % (i + 1), [rect((0.5, 1), (1500, 220), (0, -170)),
                                           {"type": "CanvasGroup", "alpha": 0, "blocksPointer": False}], [
            obj(ids, "Panel", [rect(stretch=True), {"type": "Image", "sprite": "art/story/text_panel",
                                                     "imageType": 1, "raycastTarget": False}]),
            text(ids, "Line", words, 0, (0.5, 0.5), (1400, 200), (0, 0), 60)])
        b["components"].append({"type": "DelayedText", "id": ids(), "proceed": proceed, "delay": delay,
                                "attack": 1, "release": 0.6,
                                "hideAnotherOnShow": [{"ref": blocks[-1]["id"]}] if blocks else []})
        blocks.append(b)

    leave = button(ids, "LeaveButton", "art/story/leave_button", 220, (0, 0),
                   extra=[{"type": "ButtonAlert", "initialDelay": 12}])
    wrapper = obj(ids, "LeaveButtonWrapper", [rect((1, 0), (220, 220), (-170, 170))], [leave])
    ui = obj(ids, "StoryUI", [{"type": "Canvas", "renderMode": 0, "referenceResolution": [1920, 1080],
                               "matchWidthOrHeight": 0.5, "sortingOrder": 10}, {"type": "RectTransform"}],
             [*blocks, wrapper, obj(ids, "EventSystem", [{"type": "EventSystem"}])])

    driver = obj(ids, "StoryController", [
        {"type": s["driver"], "gameConfig": "data/GameConfig", "soundDatabase": "data/SoundDatabase",
         "screenFaderManager": "data/ScreenFaderManager", "proceed": proceed, "androidBackEvent": {"ref": 0},
         "inputControlEvent": {"ref": 0}, "ambience": {"ref": 0}, "gui": {"ref": 0},
         "intermezzoDef": "data/intermezzos/" + scene, "proceedToFadePeriod": 1},
        {"type": "AndroidBackEvent", "escOnAnyPlatform": True},
        {"type": "InputControlEvent"},
        {"type": "AudioSource", "loop": True, "playOnAwake": False, "volume": 0.8},
        {"type": "LoopedAmbience", "fadeDuration": 1.0, "playWithFadeInOnStart": False}])
    d = driver["components"][0]
    for f in ("androidBackEvent", "inputControlEvent", "ambience"):
        d[f] = {"ref": driver["id"]}
    driver["components"][4]["audioSource"] = {"ref": driver["id"]}
    d["gui"] = {"ref": ui["id"]}
    ui["components"].append({"type": "IntermezzoGUI", "id": ids(), "intermezzo": {"ref": driver["id"]},
                             "leaveButton": {"ref": leave["id"]}, "leaveButtonWrapper": {"ref": wrapper["id"]}})

    objs += [driver, *world, ui]
    return {"objects": objs}


def write(name, doc):
    with open(os.path.join(ROOT, "assets", "scenes", name + ".json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write("Home", home())
    for scene in STORIES:
        write(scene, story(scene))
