#!/usr/bin/env python3
"""Writes data/templates/menus.json: the screens between runs (main menu, game over, news,
credits), the title shown in staging, the menu camera with its two flights, and the screen
cross-fade. The texts the player reads are the text table's (text.py)."""

import palette
from text import keyed_field
from datafile import write
from widgets import label, node, text_label


GOLD = [1, 0.86, 0.45]
INK = [0.92, 0.93, 0.96]
DIM = [0.70, 0.75, 0.85]
PANEL = [0.09, 0.10, 0.15, 0.95]
ENTRY = [0.16, 0.18, 0.26, 1]

# The run camera's pose in staging, and the menu's view: up and back over the starting hall.
RUN_VIEW = {"position": [2.8, 2.1, 5.5], "rotation": [8, 208, 0]}
MENU_VIEW = {"position": [0, 9.5, 16], "rotation": [24, 180, 0]}
FLIGHT = 1.1  # seconds each way

# The texts are the text table's (text.py), by key.
TEXT = {
    "title": "general.title",
    "menu_opener": "menus.opener",
    "menu_title": "general.title",
    "play": "menus.play",
    "options": "menus.options",
    "news": "menus.news",
    "credits": "menus.credits",
    "store": "menus.store",
    "feats": "menus.feats",
    "game_over": "menus.gameOver",
    "score": "menus.score",
    "distance": "menus.distance",
    "loot": "menus.loot",
    "booster": "menus.booster",
    "run_again": "menus.runAgain",
    "to_menu": "menus.toMenu",
    "back": "general.back",
    "follow": "social.follow",
    "like": "social.like",
}

# The roles of our credits in the order shown (texts and names in the table); the major ones
# print larger.
CREDITS = [
    ("director", True), ("designers", False), ("developers", False), ("artDirector", True), ("artists", False),
    ("technicalArtist", False), ("soundDesign", False), ("music", False), ("voiceArtists", False),
    ("qualityManager", True), ("qualityAssurance", False), ("research", False), ("web", False),
    ("management", False), ("additionalTesting", False),
]


def button(name, caption, *extra, size=(300, 64), font=30, **fields):
    return node(name, {"type": "UiButton", "size": list(size), **fields}, *extra,
                children=[node("Text", text_label(caption, anchor="stretch", size=[0, 0], fontSize=font))])


def panel(name, screen, size, *components, children=(), active=True):
    return node(name, {"type": "UiPanel", "sprite": "frame", "size": list(size), "color": PANEL, "layer": 1,
                       "screen": screen}, *components, children=children, active=active)


def title(text, y=-26):
    return node("Title", text_label(text, anchor="stretchTop", position=[0, y], size=[-60, 56], fontSize=44, color=GOLD))


def badge(name="Badge"):
    # Hidden until the store has something the player can afford.
    return node(name, {"type": "UiSprite", "sprite": "disc", "anchor": "topRight", "position": [14, 14],
                       "size": [40, 40], "color": [0.85, 0.2, 0.2, 1]}, {"type": "BuyCountBadge"},
                children=[node("Count", label("0", anchor="stretch", size=[0, 0], fontSize=22))], active=False)


def main_menu():
    play = button("Play", TEXT["play"], {"type": "MenuButton", "Action": "RunAgain"}, {"type": "UIEnterAsClick"},
                  anchor="top", position=[0, -110], normalColor=[0.20, 0.52, 0.30, 1],
                  hoverColor=[0.26, 0.62, 0.36, 1], pressedColor=[0.14, 0.40, 0.22, 1])
    options = button("Options", TEXT["options"], {"type": "MenuButton", "Action": "Options"},
                     anchor="top", position=[0, -190])
    news = button("NewsButton", TEXT["news"], {"type": "EnableSubGUI", "MyPanel": "MainMenuGUI",
                                               "SubPanel": "NewsGUI"},
                  {"type": "AttentionPulse"}, anchor="top", position=[0, -350])
    news["active"] = False  # until there is news
    credits = button("CreditsButton", TEXT["credits"], {"type": "EnableSubGUI", "MyPanel": "MainMenuGUI",
                                                        "SubPanel": "CreditsGUI"},
                     size=(250, 64), anchor="top", position=[-130, -270])
    feats = button("Feats", TEXT["feats"], {"type": "EnableSubGUI", "MyPanel": "MainMenuGUI", "SubPanel": "FeatsGUI"},
                   size=(250, 64), anchor="top", position=[130, -270])
    store = button("Store", TEXT["store"], {"type": "EnableSubGUI", "MyPanel": "MainMenuGUI", "SubPanel": "StoreGUI"},
                   anchor="top", position=[0, -430])
    store["children"].append(badge())
    return panel("MainMenuGUI", "MainMenu", (560, 680),
                 {"type": "MainMenuGUI", "NewsButton": "NewsButton", "buyLabels": ["Store/Badge"]},
                 {"type": "BugRequester", "ShouldFlyIn": [1, 0, 1], "ShouldFlyOut": [1, 0, 1]},
                 children=[title(TEXT["menu_title"]), play, options, news, credits, feats, store, cross_promo(),
                           social_row()],
                 active=False)


def cross_promo():
    # A line about another game of ours, cycling through its three texts above the social buttons.
    texts = {**keyed_field("Text1", "promo.cross1"), **keyed_field("Text2", "promo.cross2"),
             **keyed_field("Text3", "promo.cross3")}
    return node("CrossPromo", {"type": "UiPanel", "anchor": "bottom", "position": [0, 156], "size": [520, 30]},
                {"type": "CrossPromoTextCycler", **texts},
                children=[node("Text", label("", anchor="center", size=[520, 30], fontSize=20, align="center",
                                             color=[0.83, 0.74, 0.55, 0.9]))])


PARCHMENT = [0.83, 0.74, 0.55, 1]
BUG_BODY = [0.10, 0.16, 0.08, 1]


def bug(kind, name):
    # Drawn from discs: a body, a head and two wings; the code poses them per animation.
    wing = [0.92, 0.96, 1.0, 0.75]
    vis = node("Vis", {"type": "UiPanel", "size": [40, 44]}, children=[
        node("WingL", {"type": "UiSprite", "sprite": "disc", "position": [-10, 4], "size": [18, 28], "color": wing}),
        node("WingR", {"type": "UiSprite", "sprite": "disc", "position": [10, 4], "size": [18, 28], "color": wing}),
        node("Body", {"type": "UiSprite", "sprite": "disc", "position": [0, -2], "size": [22, 30], "color": BUG_BODY}),
        node("Head", {"type": "UiSprite", "sprite": "disc", "position": [0, 15], "size": [14, 13],
                      "color": [0.18, 0.26, 0.12, 1]}),
    ], active=False)
    # A layer above the caption, so the bug walks over the button's text.
    return node(name, {"type": "UiButton", "size": [44, 48], "position": [0, 30], "scale": [1.25, 1.25], "layer": 1,
                       **{k: [0, 0, 0, 0] for k in ("normalColor", "hoverColor", "pressedColor", "disabledColor")}},
                {"type": kind, "InitialPos": [0, 30], "WalkChance": 0.08, "WalkSpeed": 14, "TimesToWalk": 3,
                 "SplatPrefab": "UI/Menus/BugSplat"},
                children=[vis], active=False)


def social_button(name, caption, bug_kind, x):
    # The parchment behind the button takes the splat of a squashed bug.
    paper = node("parchment", {"type": "UiSprite", "sprite": "frame", "size": [170, 100], "color": PARCHMENT})
    press = button("Button", caption, {"type": "SocialLink", "Network": name}, size=(118, 54), font=26,
                   normalColor=[0.24, 0.36, 0.58, 1], hoverColor=[0.30, 0.44, 0.68, 1],
                   pressedColor=[0.18, 0.28, 0.46, 1])
    press["children"].append(bug(bug_kind, "Bug"))
    return node(name, {"type": "UiPanel", "anchor": "bottom", "position": [x, 24], "size": [170, 100]},
                children=[paper, press])


def social_row():
    return node("Social", {"type": "UiPanel", "anchor": "stretchBottom", "size": [0, 150]},
                children=[social_button("Twitter", TEXT["follow"], "TwitterBug", -95),
                          social_button("Facebook", TEXT["like"], "FacebookBug", 95)])


def bug_splat():
    return node("BugSplat", {"type": "UiPanel", "size": [116, 80]}, {"type": "SplatFade", "FadeTime": 3.0},
                children=[node("Vis", {"type": "UiSprite", "sprite": "star", "size": [116, 80],
                                       "color": [0.45, 0.68, 0.10, 0.95]})])


def figure(name, caption, y):
    return node(name, text_label(caption, anchor="top", position=[-120, y], size=[220, 40], fontSize=30, align="left",
                            color=DIM),
                children=[node("Value", label("0", anchor="right", position=[260, 0], size=[260, 40], fontSize=32,
                                              align="right", color=INK))])


def game_over():
    run_again = button("RunAgain", TEXT["run_again"], {"type": "MenuButton", "Action": "RunAgain"},
                       {"type": "UIEnterAsClick"}, size=(250, 64), anchor="bottom", position=[-135, 30],
                       normalColor=[0.20, 0.52, 0.30, 1], hoverColor=[0.26, 0.62, 0.36, 1],
                       pressedColor=[0.14, 0.40, 0.22, 1])
    to_menu = button("Menu", TEXT["to_menu"], {"type": "MenuButton", "Action": "ToMenu"}, {"type": "UIEscapeAsClick"},
                     size=(250, 64), anchor="bottom", position=[135, 30])
    store = button("Store", TEXT["store"], {"type": "EnableSubGUI", "MyPanel": "GameOverGUI", "SubPanel": "StoreGUI"},
                   size=(250, 56), font=26, anchor="bottom", position=[-135, 104])
    store["children"].append(badge())
    feats = button("Feats", TEXT["feats"], {"type": "EnableSubGUI", "MyPanel": "GameOverGUI", "SubPanel": "FeatsGUI"},
                   size=(250, 56), font=26, anchor="bottom", position=[135, 104])
    return panel("GameOverGUI", "GameOver", (600, 470),
                 {"type": "GameOverScreen", "ScoreLabel": "Score/Value", "DistanceLabel": "Distance/Value",
                  "LootLabel": "Loot/Value", "BoosterLabel": "Booster/Value", "StoreButton": "Store",
                  "FeatsButton": "Feats", "ShowStore": True, "ShowFeats": True},
                 children=[title(TEXT["game_over"]),
                           figure("Score", TEXT["score"], -100), figure("Distance", TEXT["distance"], -150),
                           figure("Loot", TEXT["loot"], -200), figure("Booster", TEXT["booster"], -250),
                           store, feats, run_again, to_menu], active=False)


def back_to_menu(from_panel):
    return button("Back", TEXT["back"], {"type": "EnableSubGUI", "MyPanel": from_panel, "SubPanel": "MainMenuGUI"},
                  {"type": "UIEnterAsClick", "alsoEscape": True}, size=(240, 60), anchor="bottom", position=[0, 24])


def scroll_list():
    # Lines 580 wide, centred in the list's 600.
    table = node("Table", {"type": "UiTable", "anchor": "stretchTop", "size": [0, 0], "columns": 1,
                           "spacing": [0, 10], "padding": [10, 0]})
    return node("Scroll", {"type": "UiScrollPanel", "anchor": "stretch", "position": [0, 10], "size": [-40, -200],
                           "vertical": True}, children=[table])


def news():
    return panel("NewsGUI", "News", (640, 600),
                 {"type": "NewsPanel", "NewsItemPrefab": "UI/Menus/NewsItem", "NewsTable": "Scroll/Table",
                  "DraggablePanel": "Scroll", "NewsButton": "NewsButton"},
                 children=[title(TEXT["news"]), scroll_list(), back_to_menu("NewsGUI")], active=False)


def credits():
    roles = [{**keyed_field("header", "credits." + role), **keyed_field("names", "credits." + role + ".names"),
              "major": major} for role, major in CREDITS]
    return panel("CreditsGUI", "Credits", (640, 600),
                 {"type": "Credits", "Header": "UI/Menus/CreditsHeader", "Label": "UI/Menus/CreditsLabel",
                  "LabelMajor": "UI/Menus/CreditsLabelMajor", "Table": "Scroll/Table", "Roles": roles},
                 children=[title(TEXT["credits"]), scroll_list(), back_to_menu("CreditsGUI")], active=False)


def news_item():
    # The whole entry is its touch area; the item lays its labels out from the top.
    return node("NewsItem", {"type": "UiButton", "size": [580, 100], **{k: [0, 0, 0, 0] for k in (
        "normalColor", "hoverColor", "pressedColor", "disabledColor")}},
                {"type": "NewsItem", "HeaderLabel": "Header", "BodyLabel": "Body", "DateLabel": "Date",
                 "BackgroundSprite": "Background", **keyed_field("OpenHeader", "news.openHeader"),
                 **keyed_field("OpenText", "news.openText"), **keyed_field("CancelText", "general.cancel"),
                 **keyed_field("OpenButton", "news.openButton")},
                children=[node("Background", {"type": "UiSprite", "sprite": "frame", "size": [580, 100],
                                              "color": ENTRY}),
                          node("Header", label("", size=[540, 0], fontSize=30, align="left", color=GOLD)),
                          node("Date", label("", size=[540, 0], fontSize=20, align="left", color=DIM)),
                          node("Body", label("", size=[540, 0], fontSize=24, align="left", color=INK))])


def credits_line(name, size, colour):
    return node(name, label("", size=[580, 0], fontSize=size, color=colour))


def title_gui():
    # The name over the starting hall; a flash behind it springs open and fades at start-up.
    flash = node("Flash", {"type": "UiPanel", "size": [520, 140]},
                 {"type": "TitleFade", "TotalTime": 1.6, "FadeAmount": [[0, 0], [0.25, 0.9], [1.6, 0]],
                  "SpringCurve": [[0, 0.4], [0.35, 1.15], [0.7, 0.95], [1.0, 1.0]]},
                 children=[node("Glow", {"type": "UiSprite", "sprite": "disc", "anchor": "stretch", "size": [0, 0],
                                         "color": [1, 1, 1, 1]})])
    name = node("Name", text_label(TEXT["title"], anchor="stretch", size=[0, 0], fontSize=84, color=GOLD))
    return node("TitleGUI", {"type": "UiPanel", "anchor": "top", "position": [0, -150], "size": [600, 120]},
                children=[flash, name])


def menus():
    opener = button("Opener", TEXT["menu_opener"], {"type": "MenuButton", "Action": "ZoomIn"},
                    size=(180, 56), font=26, anchor="topRight", position=[-20, -88])
    # The feats screens are written by feats_screens.py.
    feats = [{"template": "UI/Feats/" + name} for name in ("FeatsGUI", "PostRunFeatsGUI", "VaultGUI")]
    screens = node("Screens", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                   children=[main_menu(), game_over(), news(), credits(),
                             # written by store.py
                             {"template": "UI/Store", "name": "StoreGUI"}, {"template": "UI/GetLoot", "name": "GetLootGUI"}]
                            + feats, active=False)
    return node("Menus", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 40},
                {"type": "MenuScreens", "Screens": "Screens", "Opener": "Opener"},
                {"type": "BugController", "BugList": ["Screens/MainMenuGUI/Social/Twitter/Button/Bug", "",
                                                      "Screens/MainMenuGUI/Social/Facebook/Button/Bug"],
                 "FlyInAfter": [0.6, 0.6, 1.1]},
                {"type": "ScreenWipe"},
                children=[title_gui(), opener, screens])


def menu_camera():
    flights = []
    for event, target in (("ZoomIn", MENU_VIEW), ("ZoomOut", RUN_VIEW)):
        for prop in ("position", "rotation"):
            flights.append({"type": "Tween", "name": event, "property": prop, "path": [target[prop]],
                            "duration": FLIGHT, "ease": "inOutCubic"})
    return node("MenuCamera", {"type": "Camera", "fieldOfView": 60, "far": 220, "clearColor": palette.CLEAR_COLOR,
                               "depth": 1},
                {"type": "MenuGUICamera", "MainGameCamera": "GameCamera", "ZoomInEvent": "ZoomIn",
                 "ZoomOutEvent": "ZoomOut", "ZoomedOutTransform": RUN_VIEW, "ZoomedInTransform": MENU_VIEW},
                *flights)


write("templates/menus.json", ascii_only=False, doc={"templates": {
    "UI/Menus": menus(),
    "UI/MenuCamera": menu_camera(),
    "UI/Menus/NewsItem": news_item(),
    "UI/Menus/BugSplat": bug_splat(),
    "UI/Menus/CreditsHeader": credits_line("Header", 30, GOLD),
    "UI/Menus/CreditsLabel": credits_line("Label", 24, INK),
    "UI/Menus/CreditsLabelMajor": credits_line("LabelMajor", 34, INK),
}})
