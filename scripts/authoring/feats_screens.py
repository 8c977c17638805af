#!/usr/bin/env python3
"""Writes data/templates/feats_screens.json: the feats screens between runs (every achievement
with the best and lifetime figures, what the last run earned, the vault of the twelve
treasures), their lines, and what the feats show during a run (the banner for records and
achievements, the challenge at the start of a run, the fanfare of a treasure taken).
menus.py puts the screens with the other menu screens, hud.py the banners over the run."""

from datafile import write
from widgets import label, node, text_label

GOLD = [1, 0.86, 0.45]
INK = [0.92, 0.93, 0.96]
DIM = [0.70, 0.75, 0.85]
PANEL = [0.09, 0.10, 0.15, 0.95]
ENTRY = [0.16, 0.18, 0.26, 1]
BANNER = [0.10, 0.12, 0.20, 0.94]
GREEN = [[0.20, 0.52, 0.30, 1], [0.26, 0.62, 0.36, 1], [0.14, 0.40, 0.22, 1]]

LINE_W = 600
LINE_H = 88

# The treasures in type order, as the vault shows them: four across, three down.
TREASURES = ["BlackPearl", "CrystalSkull", "GoldenStitch", "GoldenTeapot", "HolyGrail", "PuzzleCube",
             "KingsCrown", "MingVase", "QueeStatue", "SilverAnkh", "TempleIdol", "Ruvaveror"]


def button(name, key, *extra, size=(200, 60), font=28, colours=None, **fields):
    if colours:
        fields.update(normalColor=colours[0], hoverColor=colours[1], pressedColor=colours[2])
    return node(name, {"type": "UiButton", "size": list(size), **fields}, *extra,
                children=[node("Text", text_label(key, anchor="stretch", size=[0, 0], fontSize=font))])


def screen(name, screen_name, width, *components, children=()):
    # As tall as the screen allows, upright or sideways.
    return node(name, {"type": "UiPanel", "sprite": "frame", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
                       "size": [width, -50], "color": PANEL, "layer": 1, "screen": screen_name},
                *components, children=children, active=False)


def title(key):
    return node("Title", text_label(key, anchor="stretchTop", position=[0, -22], size=[-60, 56], fontSize=44,
                                    color=GOLD))


def to_panel(from_panel, to):
    return {"type": "EnableSubGUI", "MyPanel": from_panel, "SubPanel": to}


def scroll(*children, top=96, bottom=110):
    return node("Scroll", {"type": "UiScrollPanel", "anchor": "stretch", "position": [0, (bottom - top) / 2],
                           "size": [-40, -(top + bottom)], "vertical": True}, children=list(children))


STATS_H = 188


def table(name="Table", spacing=8, top=0):
    return node(name, {"type": "UiTable", "anchor": "stretchTop", "position": [0, -top], "size": [0, 0],
                       "columns": 1, "spacing": [0, spacing], "padding": [20, 0]})


def line_parts(icon_size=72):
    # Icon on the left; the name over the description beside it.
    return [node("Background", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch", "size": [0, 0],
                                "color": ENTRY}),
            node("Icon", {"type": "UiSprite", "sprite": "star", "anchor": "left", "position": [12, 0],
                          "size": [icon_size, icon_size]}),
            node("Name", label("", anchor="topLeft", position=[100, -12], size=[LINE_W - 116, 0], fontSize=28,
                               align="left", color=INK)),
            node("Description", label("", anchor="topLeft", position=[100, -48], size=[LINE_W - 116, 0],
                                      fontSize=20, align="left", color=DIM))]


def achievement_panel():
    return node("AchievementPanel", {"type": "UiPanel", "size": [LINE_W, LINE_H]},
                {"type": "AchievementPanel", "NameLabel": "Name", "DescriptionLabel": "Description",
                 "AchievementIcon": "Icon", "BackgroundSprite": "Background"},
                children=line_parts())


def collectable_panel():
    return node("CollectablePanel", {"type": "UiPanel", "size": [LINE_W, LINE_H]},
                {"type": "CollectablePanel", "NameLabel": "Name", "DescriptionLabel": "Description",
                 "CollectableIcon": "Icon", "BackgroundSprite": "Background"},
                children=line_parts())


def stats():
    def figure(name, key, row, col):
        x = -LINE_W / 4 if col == 0 else LINE_W / 4
        return node(name, {"type": "UiPanel", "anchor": "top", "position": [x, -8 - 56 * row], "size": [280, 52]},
                    children=[node("Caption", text_label(key, anchor="top", size=[280, 24], fontSize=20, color=DIM)),
                              node("Value", label("0", anchor="bottom", size=[280, 32], fontSize=30, color=INK))])
    high = node("HighScore", {"type": "UiPanel", "anchor": "top", "position": [0, -8], "size": [LINE_W, 66]},
                children=[node("Caption", text_label("feats.highScore", anchor="top", size=[LINE_W, 26],
                                                     fontSize=22, color=DIM)),
                          node("Value", label("0", anchor="bottom", size=[LINE_W, 44], fontSize=42, color=GOLD))])
    rows = [high]
    for row, (left, right) in enumerate([(("BestDistance", "feats.bestDistance"), ("TotalDistance", "feats.totalDistance")),
                                         (("BestLoot", "feats.bestLoot"), ("TotalLoot", "feats.totalLoot"))]):
        rows.append(figure(left[0], left[1], row + 1.25, 0))
        rows.append(figure(right[0], right[1], row + 1.25, 1))
    return node("Stats", {"type": "UiPanel", "anchor": "top", "size": [LINE_W, STATS_H]},
                {"type": "StatsGUI"},
                children=[node("Background", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch",
                                              "size": [0, 0], "color": [0.13, 0.14, 0.22, 1]})] + rows)


def feats_gui():
    back = button("Back", "general.back", to_panel("FeatsGUI", "MainMenuGUI"),
                  {"type": "UIEnterAsClick", "alsoEscape": True}, anchor="bottom", position=[-115, 24])
    vault = button("Vault", "feats.vault", to_panel("FeatsGUI", "VaultGUI"), anchor="bottom", position=[115, 24],
                   colours=GREEN)
    return screen("FeatsGUI", "Feats", 680,
                  {"type": "FeatsGUI", "AchievementsTable": "Scroll/Table", "FeatsScroll": "Scroll",
                   "AchievementPrefab": "UI/Feats/AchievementPanel", "StatsPrefab": "UI/Feats/Stats"},
                  children=[title("feats.title"), scroll(table(top=STATS_H + 10)), back, vault])


def post_run_feats_gui():
    def part(name, heading):
        return node(name, {"type": "UiPanel", "size": [LINE_W, 0]}, children=[
            node("Heading", text_label(heading, anchor="topLeft", size=[LINE_W, 40], fontSize=30, align="left",
                                       color=GOLD)),
            node("Table", {"type": "UiTable", "anchor": "topLeft", "position": [0, -44], "size": [LINE_W, 0],
                           "columns": 1, "spacing": [0, 8]})])
    contents = node("Contents", {"type": "UiTable", "anchor": "stretchTop", "size": [0, 0], "columns": 1,
                                 "spacing": [0, 14], "padding": [20, 0]},
                    children=[part("Achievements", "feats.achievements"), part("Treasures", "feats.treasures")])
    run_again = button("RunAgain", "menus.runAgain", {"type": "MenuButton", "Action": "RunAgain"},
                       {"type": "UIEnterAsClick"}, anchor="bottom", position=[-210, 24], colours=GREEN)
    menu = button("Menu", "menus.toMenu", {"type": "MenuButton", "Action": "ToMenu"}, {"type": "UIEscapeAsClick"},
                  anchor="bottom", position=[0, 24])
    vault = button("Vault", "feats.vault", to_panel("PostRunFeatsGUI", "VaultGUI"), anchor="bottom",
                   position=[210, 24])
    return screen("PostRunFeatsGUI", "PostRunFeats", 680,
                  {"type": "PostRunFeatsGUI", "ContentsTable": "Scroll/Contents",
                   "AchievementsTable": "Scroll/Contents/Achievements/Table",
                   "CollectablesTable": "Scroll/Contents/Treasures/Table", "FeatsScroll": "Scroll",
                   "AchievementPrefab": "UI/Feats/AchievementPanel", "CollectablePrefab": "UI/Feats/CollectablePanel"},
                  children=[title("feats.postRunTitle"), scroll(contents), run_again, menu, vault])


def vault_gui():
    # Two places have kinds of their own; the Ruvaveror's pulse waits for an ad offer there is none of.
    kinds = {"Ruvaveror": ("RuvaverorVaultIcon", {"adSupported": False}), "TempleIdol": ("TempleIdolVaultIcon", {})}

    def slot(i, kind):
        component, extra = kinds.get(kind, ("VaultIcon", {}))
        icon_extra = [{"type": "AttentionPulse", "period": 1.2, "amount": 0.08}] if kind == "Ruvaveror" else []
        return node("%02d %s" % (i, kind), {"type": "UiPanel", "size": [140, 128]},
                    {"type": component, "MyType": kind, "Label": "Name", "Icon": "Icon", "EmptyIcon": "Empty", **extra},
                    children=[
                        node("Plinth", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch", "size": [0, 0],
                                        "color": ENTRY}),
                        node("Empty", {"type": "UiSprite", "sprite": "white", "anchor": "top", "position": [0, -8],
                                       "size": [84, 84], "color": [0.02, 0.02, 0.04, 0.75]}),
                        node("Icon", {"type": "UiSprite", "sprite": "white", "anchor": "top", "position": [0, -8],
                                      "size": [84, 84]}, *icon_extra, active=False),
                        node("Name", label("", anchor="bottom", position=[0, 8], size=[136, 0], fontSize=18,
                                           color=INK))])
    grid = node("Grid", {"type": "UiTable", "anchor": "top", "position": [0, -86], "size": [4 * 140 + 3 * 10, 0],
                         "columns": 4, "spacing": [10, 10]},
                children=[slot(i, k) for i, k in enumerate(TREASURES)])
    info = node("Info", text_label("feats.vaultInfo", anchor="bottom", position=[0, 100], size=[600, 40], fontSize=26,
                                   color=GOLD),
                {"type": "VaultInfoText"})
    back = button("Back", "general.back", to_panel("VaultGUI", "MainMenuGUI"),
                  {"type": "UIEnterAsClick", "alsoEscape": True}, anchor="bottom", position=[0, 24])
    return screen("VaultGUI", "Vault", 680, children=[title("feats.vaultTitle"), grid, info, back])


def mid_run_banner():
    # Slides in from the left below the figures; the challenge's line hangs under it.
    challenge = node("Challenge", {"type": "UiPanel", "sprite": "frame", "anchor": "bottom", "pivot": [0.5, 1],
                                   "position": [0, 6], "size": [460, 50], "color": [0.20, 0.45, 0.24, 0.95]},
                     children=[node("Text", label("", anchor="stretch", size=[0, 0], fontSize=24, color=GOLD))],
                     active=False)
    panel = node("Panel", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                 {"type": "AchievementPanel", "NameLabel": "Name", "DescriptionLabel": "Description",
                  "AchievementIcon": "Icon", "BackgroundSprite": "Background"},
                 children=[
                     node("Background", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch", "size": [0, 0],
                                         "color": BANNER}),
                     node("Icon", {"type": "UiSprite", "sprite": "star", "anchor": "left", "position": [14, 0],
                                   "size": [80, 80]}),
                     node("Name", label("", anchor="topLeft", position=[104, -14], size=[440, 0], fontSize=30,
                                        align="left", color=GOLD)),
                     node("Description", label("", anchor="topLeft", position=[104, -54], size=[440, 0],
                                               fontSize=20, align="left", color=INK))], active=False)
    offset = node("Offset", {"type": "UiPanel", "anchor": "top", "position": [0, -250], "size": [560, 106]},
                  {"type": "MidRunOffset", "HiddenPosition": [-1500, 0], "SlideSeconds": 0.35},
                  children=[panel, challenge])
    return node("MidRunAchievement", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                {"type": "MidRunAchievement", "DurationToShow": 3.0, "Offset": "Offset", "Panel": "Offset/Panel",
                 "ChallengeCompletePanel": "Offset/Challenge", "DoubleLootText": "Offset/Challenge/Text"},
                children=[offset])


def objective_banner():
    header = node("Header", text_label("feats.objectiveHeader", anchor="top", pivot=[0.5, 0], position=[0, -4],
                                       size=[260, 34], fontSize=24, color=GOLD))
    panel = node("Panel", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                 {"type": "AchievementPanel", "NameLabel": "Name", "DescriptionLabel": "Description",
                  "AchievementIcon": "Icon", "BackgroundSprite": "Background"},
                 children=[
                     node("Background", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch", "size": [0, 0],
                                         "color": BANNER}),
                     node("Icon", {"type": "UiSprite", "sprite": "star", "anchor": "left", "position": [14, 0],
                                   "size": [80, 80]}),
                     node("Name", label("", anchor="topLeft", position=[104, -12], size=[470, 0], fontSize=28,
                                        align="left", color=INK)),
                     node("Description", label("", anchor="topLeft", position=[104, -48], size=[470, 0],
                                               fontSize=20, align="left", color=DIM))])
    bounty = node("Bounty", label("", anchor="bottom", pivot=[0.5, 1], position=[0, -4], size=[560, 34],
                                  fontSize=26, color=GOLD))
    offset = node("Offset", {"type": "UiPanel", "anchor": "bottom", "position": [0, 150], "size": [600, 110]},
                  {"type": "ObjectiveOffset", "HiddenPosition": [0, -500], "SlideSeconds": 0.4},
                  children=[header, panel, bounty])
    return node("ObjectivePanel", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                {"type": "ObjectivePanel", "DurationToShow": 4.0, "Offset": "Offset", "Panel": "Offset/Panel",
                 "LootRewardLabel": "Offset/Bounty"},
                children=[offset])


def collectible_fanfare():
    parts = [
        node("Spot", {"type": "UiSprite", "sprite": "spotlight", "anchor": "center", "position": [0, 60],
                      "size": [300, 360], "color": [1, 0.95, 0.75, 0.55]}),
        node("Glow", {"type": "UiSprite", "sprite": "glow", "anchor": "center", "size": [300, 300],
                      "color": [1, 0.85, 0.4, 0.8]}),
        node("Icon", {"type": "UiSprite", "sprite": "holy_grail", "anchor": "center", "size": [180, 180]}),
        node("Burst", {"type": "UiSprite", "sprite": "burst", "anchor": "center", "size": [260, 260],
                       "color": [1, 0.9, 0.5, 1]}, active=False),
        node("Name", label("", anchor="center", position=[0, -120], size=[500, 50], fontSize=40, color=GOLD)),
    ]
    # Above the middle, clear of the challenge's banner at the bottom.
    offset = node("Offset", {"type": "UiPanel", "anchor": "center", "position": [0, 130], "size": [320, 320]},
                  children=parts)
    return node("CollectibleFanfare", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                {"type": "CollectibleFanfare", "Duration": 3.0, "TurnDegreesPerFrame": 1.2,
                 "CollectibleOffset": "Offset", "Icon": "Offset/Icon", "SpotLight": "Offset/Spot",
                 "UIGlow": "Offset/Glow", "DestroyEffect": "Offset/Burst", "NameLabel": "Offset/Name"},
                children=[offset])


def banners():
    return node("Feats", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                children=[objective_banner(), mid_run_banner(), collectible_fanfare()])


write("templates/feats_screens.json", ascii_only=False, doc={"templates": {
    "UI/Feats/FeatsGUI": feats_gui(),
    "UI/Feats/PostRunFeatsGUI": post_run_feats_gui(),
    "UI/Feats/VaultGUI": vault_gui(),
    "UI/Feats/AchievementPanel": achievement_panel(),
    "UI/Feats/CollectablePanel": collectable_panel(),
    "UI/Feats/Stats": stats(),
    "UI/Feats/Banners": banners(),
}})
