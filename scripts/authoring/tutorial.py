#!/usr/bin/env python3
"""Writes the guided first run as scene data: data/templates/tutorial.json (the tutorial manager
with its lessons and lane marker, the 3D arrow, the prompt and arrow-remover volumes, the
tutorial's own tiles, and the lesson panels with their swipe hints) and
data/sounds/voice_tutorial.json (the mentor's spoken prompts, synthesized by the sound bank).

A lesson is a run of tiles. The game gives each tile a tutorial id by its lesson and position
(a panel shows, a lane lights up, a prompt speaks, an arrow floats over a corner) and the last
tile of each lesson is a checkpoint: after a death the tutorial starts again at the next lesson.
The positions below must line up with those ids; `check_lessons` refuses lessons too short for
them."""
import dungeon as d
from datafile import write
from dungeon import HALF, HAZARD, HAZARD_LAYER, LANE, TRIGGER_LAYER
from shapes import mesh, obj
from widgets import node, text_label

S1, S2, S3 = "dungeon_straight_01_prefab", "dungeon_straight_02_prefab", "dungeon_straight_03_prefab"
LEFT_OPEN = "tutorial_obstacle_lanes_left_prefab"

# Lesson by lesson: the tiles, and the positions the game's ids sit on (for the check).
LESSONS = [
    ("Start", [S1, S2, S1], []),
    # Panel "change lanes" (0); the right lane lights up (3); rubble closes left and middle (4).
    ("LaneRight", [S1, S2, S1, S3, "dungeon_obstacle_lanes_prefab", S1, S2], [0, 3]),
    # The hint goes (0); the left lane lights up (2); rubble closes middle and right (3).
    ("LaneLeft", [S2, S1, S3, LEFT_OPEN, S1, S2], [0, 2]),
    # Panel "traps" (2); back to the middle (3) before the walls close in (4).
    ("Traps", [S1, S2, S1, S3, "CONST_dungeon_wall_press_01", S1, S2], [0, 2, 3]),
    # Panel "turn" (1); corners right (4), left (9) and right (14), each with its arrow.
    ("Turns", [S1, S2, S1, S3, "dungeon_rturn_01_prefab", S1, S2, S1, S3, "dungeon_lturn_01_prefab",
               S1, S2, S1, S3, "dungeon_rturn_01_prefab", S1, S2], [0, 1, 4, 9, 14]),
    # Panel "jump" (0); the crates to jump with an up arrow (3).
    ("Jump", [S1, S2, S1, "dungeon_obstacle_block_prefab", S1, S2], [0, 3]),
    # Panel "slide" and "nice jump" (1); the fallen beam with a down arrow (4).
    ("Slide", [S1, S2, S1, S3, "dungeon_obstacle_lowbeam_prefab", S1, S2], [1, 4]),
    # Panel "shield" (0); the shield in the middle lane (4); blade drums to crash through (5).
    ("Shield", [S1, S2, S1, S3, S1, "CONST_dungeon_straight_CWOD_moving_01", S2, S1], [0, 1, 4, 5]),
    # Panel "sword" (0); the sword (4); a gork to cut down (5).
    ("Sword", [S1, S2, S1, S3, S1, "dungeon_critter_gork_prefab", S2, S1], [0, 1, 4, 5]),
    # Panel "loot" (0); trails of coins (2, 3); the mentor's farewell (5); "good luck" (6); the
    # last tile ends the tutorial, a few tiles on so the farewell can be read.
    ("Loot", [S1, S2, S1, S3, S1, S2, S1, S3, S1, S2], [0, 2, 3, 5, 6]),
]


def check_lessons():
    for i, (name, tiles, ids) in enumerate(LESSONS):
        # The last tile is the checkpoint, so the ids must sit before it.
        assert all(p < len(tiles) - 1 for p in ids), f"lesson {i} ({name}) is too short for its ids"
        # The checkpoint counts as the knight comes within a tile of it: a hazard or a corner on
        # the tile just before would be passed before it is survived.
        assert all(t in (S1, S2, S3) for t in tiles[-2:]), f"lesson {i} ({name}) ends on a hazard"
        assert not any("tjunction" in t or "leftt" in t or "rightt" in t for t in tiles), name


def lessons():
    return [{"name": f"Tutorial{i}_{name}", "TileSequence": tiles, "TutorialSequence": True}
            for i, (name, tiles, _) in enumerate(LESSONS)]


# ---------------------------------------------------------------------------------------------
# The tutorial's own tile: the lane lesson's mirror of the rubble corridor, the left lane open.

def obstacle_lanes_left():
    kids = d.base_corridor()
    for i, lane in enumerate(("Left", "Mid", "Right")):
        kids.append(d.floor_arrow(f"Arrow{lane}", [(i - 1) * LANE, 0.045, -5.5], 0, 1.6, 1.4, HAZARD))
    kids.append(d.hazard_stripes("WarningNear", -3.0))
    kids.append(d.span("DividerLeft", -LANE / 2 - 0.1, -LANE / 2 + 0.1, 0.0, 0.04, -2.5, HALF, HAZARD,
                       castsShadow=False))
    kids.append(d.span("DividerRight", LANE / 2 - 0.1, LANE / 2 + 0.1, 0.0, 0.04, -2.5, HALF, HAZARD,
                       castsShadow=False))
    kids.append(d.rubble("RubbleRight", [5.75, 0, 4.0], 0.7, seed=8))
    kids.append(d.beam("BeamMid", 0))
    kids.append(d.side_torch("TorchLeft", -1, 6))
    kids.append(d.side_torch("TorchRight", 1, -4))
    heaps = []
    for lane in (0, 1):
        heaps.append(obj(f"Heap{lane + 1}", [lane * LANE, 0, 1.5], [
            mesh("Box", [3.0, 3.2, 1.6], d.palette.OBSTACLE_STONE, "stone", [1, 1], offset=[0, 1.6, 0]),
            {"type": "Collider", "shape": "Box", "size": [3.0, 3.2, 1.6], "center": [0, 1.6, 0]},
            d.obstacle()], layer=HAZARD_LAYER, tag="MutualDestruction"))
    heaps.append(d.volume("DodgeLeft1", (0, 1.5, -8), (12, 3, 1), "MoveTrigger", intent="ShiftLeft"))
    heaps.append(d.volume("DodgeLeft2", (0, 1.5, -4), (12, 3, 1), "MoveTrigger", intent="ShiftLeft"))
    kids.append(obj("ObstacleSlot", [0, 0, 0], None, heaps))
    # Loot, when the rules ever put some here, runs down the open lane.
    return d.viz(LEFT_OPEN, d.hazard_fields("Obstacle", TutorialVizOnly=True, ValidTrails=["Trail_Straight_L"]), kids)


# ---------------------------------------------------------------------------------------------
# In the dungeon: the lane marker, the arrow, the volumes.

TEAL = [0.0, 1.0, 0.71]


def lane_marker():
    # A glowing band along the lane to reach, with chevrons pointing on.
    parts = [mesh("Plane", [2.6, 1, 18], TEAL + [0.5], unlit=True, castsShadow=False, offset=[0, 0.07, 0])]
    for k, z in enumerate((-5.0, 0.0, 5.0)):
        parts.append(mesh("Wedge", [1.8, 2.0, 0.03], [0.7, 1.0, 0.9, 0.8], unlit=True, castsShadow=False,
                          rot=[90, 0, 0], offset=[0, 0.09, z]))
    return obj("LaneMarker", [0, 0, 50], [{"type": "TutorialLaneGlow", "PulseSeconds": 0.9, "MinAlpha": 0.3,
                                           "MaxAlpha": 0.75}] + parts)


def swipe_arrow():
    # Drawn pointing along its -x, flat in its x-z plane; the tutorial turns it to the swipe.
    # Its own up is the tile's forward, along which the jump and slide arrows move back.
    # Short enough that the slide's arrow, high under the ceiling, still shows most of itself.
    shaft = mesh("Box", [2.4, 0.2, 1.2], TEAL + [1.0], unlit=True, castsShadow=False, offset=[0.7, 0, 0])
    head = mesh("Wedge", [2.8, 2.0, 0.2], TEAL + [1.0], unlit=True, castsShadow=False, rot=[90, -90, 0],
                offset=[-1.5, 0, 0])
    rim = mesh("Wedge", [3.4, 2.4, 0.1], [1, 1, 1, 1], unlit=True, castsShadow=False, rot=[90, -90, 0],
               offset=[-1.6, -0.08, 0])
    return obj("SwipeArrow", None, [{"type": "SwipeArrow", "MinDist": 10, "FadeInStartDistance": 70,
                                     "MaxOpacity": 0.9, "basecol": TEAL + [1.0]}, rim, head, shaft], rot=[90, 0, 0])


def phrase_trigger():
    return obj("TutorialPhrase", None, [{"type": "Collider", "shape": "Box", "size": [1, 1, 1], "isTrigger": True},
                                        {"type": "TutorialPhraseTrigger"}], layer=TRIGGER_LAYER)


def arrow_despawner():
    return obj("ArrowDespawner", None, [{"type": "Collider", "shape": "Box", "size": [12, 6, 1], "isTrigger": True},
                                        {"type": "SwipeArrowDespawner"}], layer=TRIGGER_LAYER)


def manager():
    return obj("Tutorial", None, [{
        "type": "TutorialManager", "TutorialSequences": lessons(), "TutorialPanel": "TutorialUI/Panels",
        "TutorialLaneHighLight": "LaneMarker", "Swipe3DHint": "Prefabs/Tutorial/SwipeArrow",
        "TutorialPhrasePrefab": "Prefabs/Tutorial/PhraseTrigger",
        "ArrowDespawnerPrefab": "Prefabs/Tutorial/ArrowDespawner"}], [dict(lane_marker(), active=False)])


# ---------------------------------------------------------------------------------------------
# On the screen: a lesson panel at the top for each lesson, a swipe hint in the middle.

GOLD = [1, 0.86, 0.45, 1]
INK = [0.96, 0.96, 0.98, 1]
PLATE = [0.03, 0.04, 0.07, 0.82]
TEAL_UI = TEAL + [1]

LESSON_PANELS = [
    # name, icon, title key, text key, seconds shown
    ("ChangeLanes", "arrow", "changeLanes", 6.0),
    ("Loot", "coin", "loot", 5.5),
    ("Jump", "arrow_up", "jump", 5.0),
    ("Slide", "arrow_down", "slide", 4.0),
    ("Sword", "sword", "sword", 5.5),
    ("Shield", "shield", "shield", 6.0),
    ("Luck", "star", "luck", 6.0),
    ("Turn", "arrow", "turn", 6.0),
    ("AvoidTraps", "cross", "avoidTraps", 5.5),
]


def sprite(name, **fields):
    return {"type": "UiSprite", "sprite": name, **fields}


def lesson_panel(name, icon, key, seconds):
    return node(name, {"type": "UiPanel", "sprite": "frame", "anchor": "top", "position": [0, -128],
                       "size": [820, 150], "color": PLATE, "alpha": 0},
                {"type": "TutorialPanelFade", "ShowSeconds": seconds, "FadeSeconds": 0.35},
                children=[
                    node("Icon", sprite(icon, anchor="left", position=[28, 0], pivot=[0, 0.5], size=[92, 92],
                                        color=GOLD)),
                    node("Title", text_label(f"tutorial.{key}.title", anchor="topLeft", pivot=[0, 1],
                                             position=[148, -14], size=[640, 56], fontSize=46, align="left",
                                             color=GOLD)),
                    node("Text", text_label(f"tutorial.{key}.text", anchor="topLeft", pivot=[0, 1],
                                            position=[148, -70], size=[650, 70], fontSize=28, align="left",
                                            color=INK)),
                ], active=False)


HINTS = [
    # name, finger's direction, track size, arrow sprite and where it stands, label key
    ("SwipeLeft", "Left", [420, 10], "arrow_left", [-250, 0]),
    ("SwipeRight", "Right", [420, 10], "arrow", [250, 0]),
    ("SwipeUp", "Up", [10, 240], "arrow_up", [0, 150]),
    ("SwipeDown", "Down", [10, 240], "arrow_down", [0, -150]),
]


def swipe_hint(name, direction, track, arrow, arrow_at):
    key = "tutorial." + name[0].lower() + name[1:]
    # Below the knight, so the hint does not hide what lies ahead.
    return node(name, {"type": "UiPanel", "anchor": "center", "position": [0, -150], "size": [600, 300]}, children=[
        node("Track", sprite("bar", anchor="center", size=track, color=TEAL[:3] + [0.35])),
        node("Arrow", sprite(arrow, anchor="center", position=arrow_at, size=[70, 70], color=TEAL_UI)),
        node("Finger", sprite("finger", anchor="center", size=[120, 120]),
             {"type": "SwipeSprite", "Direction": direction, "StaticDistanceToMove": 400}),
        node("Label", text_label(key, anchor="bottom", position=[0, -6], size=[500, 50], fontSize=40,
                                 color=TEAL_UI)),
    ], active=False)


def tutorial_ui():
    children = [swipe_hint(*h) for h in HINTS]
    children += [lesson_panel(*p) for p in LESSON_PANELS]
    # Kept for the web build's panels, which the game never shows.
    children += [node(n, {"type": "UiPanel", "size": [0, 0]}, active=False)
                 for n in ("WebChangeLanes", "WebSlide", "WebJump", "WebTurn")]
    panels = node("Panels", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]}, {"type": "TutorialPanel"},
                  children=children)
    return node("TutorialUI", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 15},
                children=[panels])


# ---------------------------------------------------------------------------------------------
# The mentor's voice: the prompts the tiles speak, and the start lines of a tutorial run.

VOICE = {
    "Tutorial_Start_1": "Welcome, young knight. Let us begin.",
    "Tutorial_Start_2": "First lesson: keep running!",
    "Tutorial_Begin1": "Swipe to move between lanes.",
    "Tutorial_LaneChangeRight": "Swipe right to move right.",
    "Tutorial_LaneChangeLeft": "Now swipe left.",
    "Tutorial_LaneChangeMid": "Back to the middle.",
    "Tutorial_Turn1": "A corner! Swipe right to turn.",
    "Tutorial_Turn2": "Turn left here.",
    "Tutorial_Turn3": "And right again.",
    "Tutorial_Jump": "Swipe up to jump!",
    "Tutorial_JumpSuccess": "Nice jump!",
    "Tutorial_Slide": "Swipe down to slide under.",
    "Tutorial_Shield1": "Good! The shield takes one hit for you.",
    "Tutorial_Shield2": "Shield up! Crash right through.",
    "Tutorial_Sword1": "Now cut that gork down!",
    "Tutorial_End2": "You are ready. Good luck, knight!",
}


def voice_bank():
    return {"comment": "The old sword master who teaches the tutorial (written by scripts/authoring/tutorial.py).",
            "presets": {"mentor": {"type": "voice", "pitch": 98, "formant": 0.92, "rate": 0.9, "breath": 0.12,
                                   "expression": 0.9, "rasp": 0.25}},
            "recipes": {name: {"parts": [{"preset": "mentor", "text": text}]} for name, text in VOICE.items()}}


def main():
    check_lessons()
    templates = {
        "Prefabs/Tutorial/Tutorial": manager(),
        "Prefabs/Tutorial/SwipeArrow": swipe_arrow(),
        "Prefabs/Tutorial/PhraseTrigger": phrase_trigger(),
        "Prefabs/Tutorial/ArrowDespawner": arrow_despawner(),
        "Prefabs/Dungeons/Terrain/" + LEFT_OPEN: obstacle_lanes_left(),
        "UI/Tutorial": tutorial_ui(),
    }
    d.dress({"Prefabs/Dungeons/Terrain/" + LEFT_OPEN: templates["Prefabs/Dungeons/Terrain/" + LEFT_OPEN]})
    write("templates/tutorial.json", {"templates": templates}, ascii_only=False)
    write("sounds/voice_tutorial.json", voice_bank())


if __name__ == "__main__":
    main()
