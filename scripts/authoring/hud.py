#!/usr/bin/env python3
"""Writes data/templates/hud.json: the run display. Big figures in the top corners (loot on the
left with the pause button, score and multiplier on the right), the mana crystals and the sword
and shield charges under the loot, announcements in the middle, the pause plate and its
count-down over everything. Anchored to the corners, so it reads the same upright and sideways."""

from datafile import write
from widgets import label, node, text_label


GOLD = [1, 0.86, 0.45, 1]
INK = [0.96, 0.96, 0.98, 1]
EMBER = [1, 0.55, 0.2, 1]
MANA = [0.45, 0.75, 1, 1]
BACKING = [0.02, 0.02, 0.04, 0.55]


def panel(**fields):
    return {"type": "UiPanel", **fields}


def sprite(name, **fields):
    return {"type": "UiSprite", "sprite": name, **fields}


def backing(width, height, **fields):
    # A dark rounded plate behind figures: the dungeon behind them is any colour.
    return node("Backing", sprite("frame", size=[width, height], color=BACKING, **fields))


def top_left():
    pause = node("PauseHolder", panel(anchor="topLeft", position=[20, -20], size=[84, 84]), children=[
        node("Button", {"type": "UiButton", "sprite": "disc", "anchor": "stretch", "size": [0, 0],
                        "normalColor": [0.05, 0.05, 0.08, 0.6], "hoverColor": [0.15, 0.15, 0.2, 0.7],
                        "pressedColor": [0.3, 0.3, 0.35, 0.8]},
             {"type": "PauseButton"},
             children=[node("Icon", sprite("pause", anchor="center", size=[44, 44], color=INK))])])
    loot = node("Loot", panel(anchor="topLeft", position=[118, -22], size=[240, 80]),
                {"type": "ShowCoins", "Label": "Value"},
                children=[
                    backing(240, 80, anchor="left", pivot=[0, 0.5]),
                    node("Icon", sprite("coin", anchor="left", position=[10, 0], size=[56, 56], color=GOLD)),
                    node("Value", label("0", anchor="left", pivot=[0, 0.5], position=[76, 0], fontSize=54,
                                        align="left", color=GOLD)),
                ])
    crystals = node("Crystals", panel(anchor="topLeft", position=[118, -110], size=[224, 56]),
                    {"type": "CrystalIndiators", "Crystals": ["C0", "C1", "C2", "C3"]},
                    children=[backing(224, 56, anchor="left", pivot=[0, 0.5])] + [
                        node(f"C{i}", sprite("mana_empty", anchor="left", pivot=[0, 0.5], position=[8 + 54 * i, 0],
                                             size=[48, 48], color=[0.5, 0.5, 0.5, 0.5]))
                        for i in range(4)])

    def charge(name, kind, icon, type_, x, colour):
        return node(name, panel(anchor="topLeft", position=[x, -176], size=[130, 64]),
                    {"type": kind, "Label": "Count"},
                    {"type": "PickupIndicator", "Type": type_, "IndicatorSprite": "Icon", "Label": "Count"},
                    children=[
                        node("Icon", sprite(icon, anchor="left", pivot=[0, 0.5], size=[60, 60], color=colour),
                             active=False),
                        node("Count", label("", anchor="left", pivot=[0, 0.5], position=[62, 0], fontSize=44,
                                            align="left", color=INK), active=False),
                    ])
    return [pause, loot, crystals,
            charge("Sword", "ShowSwords", "sword", 0, 118, [0.85, 0.9, 1, 1]),
            charge("Shield", "ShowShields", "shield", 1, 252, [0.55, 0.8, 1, 1])]


def top_right():
    score = node("Score", label("", anchor="topRight", pivot=[1, 1], position=[-28, -16], size=[520, 84],
                                fontSize=72, align="right", color=INK),
                 {"type": "ShowScore"})
    multiplier = node("Multiplier", panel(anchor="topRight", pivot=[1, 1], position=[-28, -104], size=[200, 64]),
                      {"type": "ShowMultiplier", "Label": "Text"},
                      {"type": "MultiplierVisibility", "Label": "Text", "Magnifier": 2},
                      children=[node("Text", label("", anchor="right", pivot=[1, 0.5], fontSize=52, align="right",
                                                   color=EMBER), active=False)])
    return [score, multiplier]


def announcements():
    proc = node("Proc", panel(anchor="stretch", size=[0, 0]), {"type": "ProcPanel", "Container": "Container",
                                                               "Label": "Container/Text"},
                children=[node("Container", panel(anchor="center", position=[0, 120], size=[700, 80]), children=[
                    node("Text", label("", anchor="stretch", size=[0, 0], fontSize=50, color=GOLD))],
                    active=False)])
    potion = node("Potion", panel(anchor="stretch", size=[0, 0]),
                  {"type": "PotionLabelPanel", "Label": "Text", "animTime": 1, "animationPositionOffset": [0, 60]},
                  children=[node("Text", label("", anchor="center", position=[0, 20], fontSize=46))])
    return [proc, potion]


def demo_banner():
    demo = node("Demo", panel(anchor="bottom", position=[0, 40], size=[440, 150]), children=[
        backing(440, 150, anchor="center"),
        node("Title", text_label("hud.demo", anchor="top", position=[0, -10], fontSize=64, color=GOLD)),
        node("Prompt", text_label("hud.tapToPlay", anchor="bottom", position=[0, 16], fontSize=36, color=INK)),
    ], active=False)
    ready = node("Ready", panel(anchor="bottom", position=[0, 60], size=[520, 90]), children=[
        backing(520, 90, anchor="center"),
        node("Text", text_label("hud.ready", anchor="stretch", size=[0, 0], fontSize=44, color=GOLD)),
    ], active=False)
    return node("Attract", panel(anchor="stretch", size=[0, 0]),
                {"type": "DemoBanner", "Demo": "Demo", "Ready": "Ready", "ReadySeconds": 4},
                children=[demo, ready])


def pause_overlay():
    def button(name, key, x, colour, behaviour):
        return node(name, {"type": "UiButton", "anchor": "bottom", "position": [x, 36], "size": [220, 72],
                           "normalColor": colour}, behaviour,
                    children=[node("Text", text_label(key, anchor="stretch", size=[0, 0], fontSize=32))])
    shield = node("Shield", panel(sprite="white", anchor="stretch", size=[0, 0], color=[0, 0, 0, 0.55],
                                  blocksInput=True))
    plate = node("Panel", panel(sprite="frame", size=[540, 340], color=[0.09, 0.10, 0.15, 0.97], layer=1,
                                screen="Pause"), children=[
        node("Icon", sprite("pause", anchor="top", position=[0, -26], size=[84, 84], color=GOLD)),
        node("Title", text_label("hud.paused", anchor="top", position=[0, -116], fontSize=54, color=GOLD)),
        button("Resume", "hud.resume", 124, [0.2, 0.52, 0.3, 1], {"type": "ResumeButton", "PausePanel": "HUD/Pause"}),
        button("Quit", "hud.quitRun", -124, [0.62, 0.22, 0.2, 1], {"type": "QuitRunButton"}),
    ])
    return node("Pause", panel(anchor="stretch", size=[0, 0]), children=[shield, plate], active=False)


def resume_plate():
    return node("Resume", panel(anchor="stretch", size=[0, 0]),
                {"type": "ResumePlate", "CountLabel": "Count", "PauseSprite": "HUD/Pause/Panel/Icon",
                 "PauseLabel": "HUD/Pause/Panel/Title", "PausePlate": "HUD/Pause/Panel", "ResumeTimerStart": 2.99},
                children=[node("Count", label("", anchor="center", size=[300, 220], fontSize=180, color=GOLD),
                               active=False)])


def hud():
    run = node("Run", panel(anchor="stretch", size=[0, 0]), children=top_left() + top_right())
    return node("HUD", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 20},
                {"type": "HighContrastLook"},
                children=[run] + announcements() + [{"template": "UI/Feats/Banners"},  # feats_screens.py
                                                    demo_banner(), pause_overlay(), resume_plate()])


write("templates/hud.json", ascii_only=False, doc={"templates": {"UI/HUD": hud()}})
