#!/usr/bin/env python3
"""Writes data/templates/store.json: the store screen (a scrolling table of upgrade, potion,
trinket and outfit rows, each collapsed or expanded), the get-loot screen with its free offers,
and the equip panel shown before a run. The texts the player reads are the text table's
(text.py); the wares' names and descriptions come from their managers."""

from text import keyed_field
from datafile import write
from widgets import label, node, text_label


GOLD = [1, 0.86, 0.45]
INK = [0.92, 0.93, 0.96]
DIM = [0.70, 0.75, 0.85]
GREEN = [0.55, 0.9, 0.55]
PANEL = [0.09, 0.10, 0.15, 0.95]
ROW = [0.16, 0.18, 0.26, 1]
ROW_HOVER = [0.20, 0.23, 0.33, 1]
ROW_OPEN = [0.21, 0.24, 0.36, 1]
BUY = {"normalColor": [0.20, 0.52, 0.30, 1], "hoverColor": [0.26, 0.62, 0.36, 1],
       "pressedColor": [0.14, 0.40, 0.22, 1]}

ROW_WIDTH = 620
COLLAPSED, EXPANDED = 104, 196
# The free offers: (kind, loot, sort order). The offer wall's entry has nothing to show here.
OFFERS = [("FollowTwitter", 1000, 1), ("LikeFacebook", 1000, 2)]


def button(name, key, *extra, size=(240, 60), font=28, **fields):
    return node(name, {"type": "UiButton", "size": list(size), **fields}, *extra,
                children=[node("Text", text_label(key, anchor="stretch", size=[0, 0], fontSize=font))])


def sub_gui(name, from_panel, to_panel, key, *extra, **fields):
    return button(name, key, {"type": "EnableSubGUI", "MyPanel": from_panel, "SubPanel": to_panel}, *extra, **fields)


def form(name, expand, colour, children=(), active=True):
    # A row's background in one of its forms: a click on it opens or closes the row.
    return node(name, {"type": "UiButton", "anchor": "stretch", "size": [0, 0], "normalColor": colour,
                       "hoverColor": ROW_HOVER if expand else colour, "pressedColor": colour},
                {"type": "ExpandToggle", "Expand": expand}, children=list(children), active=active)


def gems():
    # Six sockets, and a gem over each bought level (the row shows "gem0" up to its level).
    sockets = [node(f"Socket{i}", {"type": "UiSprite", "sprite": "gem", "anchor": "left", "pivot": [0, 0.5],
                                   "position": [i * 32, 0], "size": [28, 28], "color": [0.3, 0.32, 0.4, 1]})
               for i in range(6)]
    lit = [node(f"gem{i}", {"type": "UiSprite", "sprite": "gem", "anchor": "left", "pivot": [0, 0.5],
                            "position": [i * 32, 0], "size": [28, 28], "color": [0.5, 0.95, 0.6, 1]}, active=False)
           for i in range(6)]
    return node("GemHolder", {"type": "UiPanel", "anchor": "bottomRight", "position": [-16, 16], "size": [188, 30]},
                children=sockets + lit)


def row(name, kind, buy, upgrade=False, potion=False):
    icon_children = []
    if potion:
        icon_children.append(node("Quantity", {"type": "UiSprite", "sprite": "disc", "anchor": "topRight",
                                               "position": [10, 10], "size": [36, 36], "color": [0.85, 0.2, 0.2, 1]},
                                  children=[node("Count", label("0", anchor="stretch", size=[0, 0], fontSize=20))],
                                  active=False))
    expanded = [node("Details", label("", anchor="bottomLeft", pivot=[0, 0], position=[108, 20], fontSize=22,
                                      align="left", color=DIM))]
    if upgrade:
        expanded.append(gems())
    return node(name, {"type": "UiPanel", "size": [ROW_WIDTH, COLLAPSED]},
                {"type": kind, "CollapsedSize": COLLAPSED, "ExpandedSize": EXPANDED},
                children=[
                    form("Collapsed", True, ROW),
                    form("Expanded", False, ROW_OPEN, expanded, active=False),
                    node("Icon", {"type": "UiSprite", "sprite": "white", "anchor": "topLeft", "position": [12, -12],
                                  "size": [80, 80]}, children=icon_children),
                    node("Name", label("", anchor="topLeft", position=[108, -12], fontSize=28, align="left",
                                       color=GOLD)),
                    node("Description", label("", anchor="topLeft", position=[108, -50], fontSize=20, align="left",
                                              lineWidth=340, color=INK)),
                    node("CostSection", {"type": "UiPanel", "anchor": "topRight", "position": [-16, -12],
                                         "size": [150, 34]},
                         children=[node("Coin", {"type": "UiSprite", "sprite": "coin", "anchor": "left",
                                                 "pivot": [0, 0.5], "size": [28, 28], "color": GOLD}),
                                   node("Cost", label("", anchor="right", pivot=[1, 0.5], fontSize=26, align="right",
                                                      color=GOLD))]),
                    node("OwnedSection", text_label("store.owned", anchor="topRight", position=[-20, -14],
                                                    fontSize=26, color=GREEN), active=False),
                    node("BuyHolder", {"type": "UiPanel", "anchor": "topRight", "position": [-16, -54],
                                       "size": [120, 42]},
                         children=[button("Buy", "store.buy", {"type": buy}, size=(0, 0), font=24,
                                          anchor="stretch", **BUY)]),
                ])


def section(name, key):
    return node(name, text_label(key, size=[ROW_WIDTH, 44], fontSize=30, align="left", color=GOLD))


def scroll(children):
    table = node("Table", {"type": "UiTable", "anchor": "stretchTop", "size": [0, 0], "columns": 1,
                           "spacing": [0, 8], "padding": [10, 0]}, children=children)
    return node("Scroll", {"type": "UiScrollPanel", "anchor": "stretch", "position": [0, 10], "size": [-40, -180],
                           "vertical": True}, children=[table])


def loot_total():
    return node("TotalLoot", {"type": "UiPanel", "anchor": "topLeft", "position": [24, -20], "size": [200, 44]},
                {"type": "LootLabel", "Label": "Value"},
                children=[node("Coin", {"type": "UiSprite", "sprite": "coin", "anchor": "left", "pivot": [0, 0.5],
                                        "size": [36, 36], "color": GOLD}),
                          node("Value", label("0", anchor="left", pivot=[0, 0.5], position=[44, 0], fontSize=30,
                                              align="left", color=GOLD))])


def panel(name, screen, component, children):
    # As tall as the screen allows, less a margin: upright screens show more of the list.
    return node(name, {"type": "UiPanel", "sprite": "frame", "anchorMin": [0.5, 0], "anchorMax": [0.5, 1],
                       "size": [680, -60], "color": PANEL, "layer": 1, "screen": screen},
                component, children=children, active=False)


def store():
    texts = {**keyed_field("FullyUpgradedText", "store.fullyUpgraded"),
             **keyed_field("NextUpgradeText", "store.nextUpgrade"), **keyed_field("LevelPrefix", "store.levelPrefix"),
             **keyed_field("StockPrefix", "store.stockPrefix"), **keyed_field("OwnedHint", "store.ownedHint"),
             **keyed_field("ForSaleHint", "store.forSaleHint"),
             **keyed_field("MoreCoinsHeader", "store.moreCoinsHeader"),
             **keyed_field("MoreCoinsText", "store.moreCoinsText"), **keyed_field("NoText", "general.no"),
             **keyed_field("YesText", "general.yes")}
    sections = [section("aa00 UpgradesLabel", "store.upgradesLabel"), section("bb00 PotionsLabel", "store.potionsLabel"),
                section("bc00 TrinketsLabel", "store.trinketsLabel"), section("cc00 SkinsLabel", "store.skinsLabel")]
    return panel("StoreGUI", "Store",
                 {"type": "StoreGUI", "UpgradePrefab": "UI/Store/UpgradeRow", "PotionPrefab": "UI/Store/PotionRow",
                  "TrinketStoreItemPrefab": "UI/Store/TrinketRow", "SkinStoreItemPrefab": "UI/Store/SkinRow",
                  "ItemTable": "Scroll/Table", "Scroller": "Scroll", "TotalLoot": "TotalLoot",
                  "GetLootGUI": "GetLootGUI", **texts},
                 [node("Title", text_label("store.title", anchor="stretchTop", position=[0, -20], size=[-60, 56],
                                           fontSize=44, color=GOLD)),
                  loot_total(), scroll(sections),
                  sub_gui("Back", "StoreGUI", "MainMenuGUI", "general.back", {"type": "UIEscapeAsClick"},
                          anchor="bottom", position=[-150, 24]),
                  sub_gui("GetLoot", "StoreGUI", "GetLootGUI", "store.getLootButton", anchor="bottom",
                          position=[150, 24], **BUY)])


def offer_entry(name, key, icon):
    return node(name, {"type": "UiPanel", "size": [ROW_WIDTH, 96]}, {"type": "GetLootItem"}, children=[
        form("Collapsed", True, ROW),
        form("Expanded", False, ROW_OPEN, [
            node("Description", text_label(key + "Desc", anchor="bottomLeft", pivot=[0, 0], position=[108, 18],
                                           fontSize=22, align="left", lineWidth=480, color=DIM))], active=False),
        node("Icon", {"type": "UiSprite", "sprite": icon, "anchor": "topLeft", "position": [16, -12], "size": [72, 72],
                      "color": [0.55, 0.78, 1, 1]}),
        node("Name", text_label(key + "Name", anchor="topLeft", position=[108, -14], fontSize=28, align="left",
                                color=GOLD)),
        node("Amount", label("", anchor="topLeft", position=[108, -52], fontSize=24, align="left", color=INK)),
        node("ClaimHolder", {"type": "UiPanel", "anchor": "topRight", "position": [-16, -24], "size": [130, 48]},
             children=[button("Claim", "getLoot.claim", {"type": "BuyLootButton"}, size=(0, 0), font=26,
                              anchor="stretch", **BUY)]),
    ])


def free_loot_offer():
    # The offer wall's panel: it slides in from the right when shown; its button hides itself, as
    # no offer wall is attached.
    button = node("FreeLootButton", {"type": "UiButton", "size": [200, 64]}, {"type": "FreeLootOfferButton"},
                  children=[node("Text", text_label("getLoot.offerWallName", anchor="center", size=[200, 64],
                                                    fontSize=24, align="center"))])
    return node("FreeLootOffer", {"type": "UiPanel", "anchor": "right", "position": [240, 0], "size": [220, 80]},
                {"type": "FreeLootOfferPanel", "extendTween": [-120, 0], "retractTween": [240, 0],
                 "freeLootButton": "FreeLootButton"}, children=[button])


def get_loot():
    texts = {**keyed_field("LootSuffix", "getLoot.lootSuffix"), **keyed_field("VisitHeader", "getLoot.visitHeader"),
             **keyed_field("VisitFollowText", "getLoot.visitFollowText"),
             **keyed_field("VisitLikeText", "getLoot.visitLikeText"), **keyed_field("VisitGo", "getLoot.visitGo"),
             **keyed_field("NoText", "general.no"), **keyed_field("AwardHeader", "getLoot.awardHeader"),
             **keyed_field("AwardPrefix", "getLoot.awardPrefix"), **keyed_field("AwardSuffix", "getLoot.awardSuffix")}
    return panel("GetLootGUI", "GetLoot",
                 {"type": "GetLootGUI", "GetLootItemTable": "Scroll/Table", "Scroller": "Scroll",
                  "FacebookItemPrefab": "UI/GetLoot/LikeEntry", "TwitterItemPrefab": "UI/GetLoot/FollowEntry",
                  "OfferWallItemPrefab": "UI/GetLoot/OfferWallEntry",
                  "Offers": [{"kind": k, "loot": n, "sortOrder": o} for k, n, o in OFFERS], **texts},
                 [node("Title", text_label("getLoot.title", anchor="stretchTop", position=[0, -20], size=[-60, 56],
                                           fontSize=44, color=GOLD)),
                  loot_total(), scroll([section("cc00 FreeOffers", "getLoot.freeOffers")]), free_loot_offer(),
                  sub_gui("Back", "GetLootGUI", "StoreGUI", "general.back", {"type": "UIEscapeAsClick"},
                          anchor="bottom", position=[0, 24])])


# ---- the equip panel before a run

def equip_control(name, component, icon, potion=False):
    children = [node("Icon", {"type": "UiSprite", "sprite": icon, "anchor": "center", "size": [50, 50]}),
                node("Check", {"type": "UiSprite", "sprite": "check", "anchor": "bottomRight", "position": [4, -4],
                               "size": [28, 28], "color": [0.45, 1, 0.5, 1]}, active=False)]
    if potion:
        children.append(node("Quantity", label("+", anchor="topRight", pivot=[1, 1], position=[-3, -1], fontSize=20,
                                               align="right", color=INK)))
    return node(name, {"type": "UiButton", "size": [62, 62], "normalColor": [0.14, 0.16, 0.24, 0.9],
                       "hoverColor": [0.22, 0.25, 0.36, 1], "pressedColor": [0.1, 0.11, 0.16, 1]},
                component, children=children)


POTION_ICONS = {"NotDying": "potion_of_not_dying", "Valor": "potion_of_valor", "InsaneSpeed": "potion_of_insane_speed",
                "Extortion": "potion_of_infestation", "Power": "potion_of_power", "Fireball": "potion_of_fireballs",
                "Thunderclap": "potion_of_thunderclaps", "ManaMetabolism": "potion_of_mana_metabolism"}
TRINKET_ICONS = ["EquipOMatic", "PouchOPotions", "MoonRockSlippers", "MonkeyPaw", "TurkeyBone", "CrystalBaller",
                 "ArmoryKey"]
TRINKET_FILES = ["equip_o_matic", "pouch_o_potions", "moon_rock_slippers", "monkey_paw", "turkey_bone",
                 "crystal_baller", "armory_key"]
OUTFITS = ["Brevarion", "MayorKnight", "ChickenSuit", "MarathonKnight", "DreadKnight"]


def equip_row(name, key, y, controls):
    lined = []
    for i, c in enumerate(controls):
        c[0]["components"][0].update({"anchor": "left", "pivot": [0, 0.5], "position": [126 + i * 70, 0]})
        lined.append(c[0])
    return node(name, {"type": "UiPanel", "anchor": "stretchTop", "position": [0, y], "size": [0, 66]},
                children=[node("Label", text_label(key, anchor="left", pivot=[0, 0.5], position=[16, 0], fontSize=22,
                                                   align="left", color=DIM))] + lined)


def equip():
    potions = [(equip_control(f"EquipPotion{i}", {"type": "EquipPotionButton", "PotionType": k},
                              "Potions/" + POTION_ICONS[k], potion=True),) for i, k in enumerate(POTION_ICONS)]
    trinkets = [(equip_control("Equip" + t, {"type": "EquipTrinketCheckbox", "trinketType": t}, "trinkets/" + f),)
                for t, f in zip(TRINKET_ICONS, TRINKET_FILES)]
    outfits = [(equip_control("Equip" + o, {"type": "EquipSkinCheckbox", "SkinType": o}, "Skins/Skin_" + o),) for o in OUTFITS]
    questions = {"type": "EquipTexts", **keyed_field("GetMoreHeader", "store.getMoreHeader"),
                 **keyed_field("NoPotionText", "store.noPotionText"), **keyed_field("NoSkinText", "store.noSkinText"),
                 **keyed_field("NoTrinketText", "store.noTrinketText"),
                 **keyed_field("WhoopsHeader", "store.whoopsHeader"), **keyed_field("WhoopsText", "store.whoopsText"),
                 **keyed_field("NoText", "general.no"), **keyed_field("YesText", "general.yes")}
    # Taps on the panel between its buttons do not start the run.
    gui = node("EquipGUI", {"type": "UiPanel", "sprite": "frame", "anchor": "bottom", "position": [0, 12],
                            "size": [700, 222], "color": [0.06, 0.07, 0.1, 0.78], "blocksInput": True,
                            "screen": "Equip"}, questions,
               children=[equip_row("Potions", "store.equipPotions", -6, potions),
                         equip_row("Trinkets", "store.equipTrinkets", -78, trinkets),
                         equip_row("Outfits", "store.equipSkins", -150, outfits)], active=False)
    return node("Equip", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 30}, children=[gui])


write("templates/store.json", ascii_only=False, doc={"templates": {
    "UI/Store": store(),
    "UI/Store/UpgradeRow": row("UpgradeRow", "UpgradeItem", "BuyUpgradeButton", upgrade=True),
    "UI/Store/PotionRow": row("PotionRow", "PotionItem", "BuyPotionButton", potion=True),
    "UI/Store/TrinketRow": row("TrinketRow", "TrinketItem", "BuyTrinketButton"),
    "UI/Store/SkinRow": row("SkinRow", "SkinStoreItem", "BuySkinButton"),
    "UI/GetLoot": get_loot(),
    "UI/GetLoot/FollowEntry": offer_entry("FollowEntry", "getLoot.follow", "bubble"),
    "UI/GetLoot/LikeEntry": offer_entry("LikeEntry", "getLoot.like", "star"),
    "UI/GetLoot/OfferWallEntry": offer_entry("OfferWallEntry", "getLoot.offerWall", "gem"),
    "UI/Equip": equip(),
}})
