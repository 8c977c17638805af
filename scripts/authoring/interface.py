#!/usr/bin/env python3
"""Writes data/templates/interface.json: the game's screens drawn over the run (the dialog box
and its manager, the options screen). The texts the player reads are the text table's (text.py)."""

from text import TEXT, keyed, keyed_field
from datafile import write
from widgets import label, node, text_label


GOLD = [1, 0.86, 0.45]
INK = [0.92, 0.93, 0.96]
PANEL = [0.09, 0.10, 0.15, 0.97]


def button(name, caption, size=(240, 64), font=30, **fields):
    # A caption is a text key; an empty one is filled in by code.
    text = keyed(caption) if caption else {"text": ""}
    return node(name, {"type": "UiButton", "size": list(size), **fields},
                children=[node("Text", {"type": "UiLabel", **text, "anchor": "stretch", "size": [0, 0],
                                        "fontSize": font})])


def hidden(n):
    n["active"] = False
    return n


def dialog_box():
    # The shield covers the whole screen, so nothing behind the box can be touched.
    shield = node("Shield", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                   "color": [0, 0, 0, 0.55], "blocksInput": True})
    panel = node("Panel", {"type": "UiPanel", "sprite": "frame", "size": [640, 360], "color": [0.14, 0.16, 0.24, 0.98],
                           "layer": 1, "screen": "Dialog"},
                 children=[
                     node("Header", label("", anchor="stretchTop", position=[0, -24], size=[-48, 50],
                                          fontSize=38, color=GOLD)),
                     node("Body", label("", anchor="stretchTop", position=[0, -90], size=[-64, 0],
                                        fontSize=26, vAlign="top", color=INK)),
                     button("Button1", "", anchor="bottom", position=[0, 30]),
                     button("Button2", "", anchor="bottom", position=[0, 30]),
                 ])
    return node("DialogBox", {"type": "DialogBox"}, children=[shield, panel])


def edit_dialog_box():
    # The body is a text the player writes. The field hangs from a line under the title: the
    # box's Setup sizes the background and the touch area below that line to BodyHeight.
    shield = node("Shield", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                             "color": [0, 0, 0, 0.55], "blocksInput": True})
    field = node("Field", {"type": "UiPanel", "anchor": "stretchTop", "position": [0, -86], "size": [-64, 0]},
                 children=[
                     node("InputBG", {"type": "UiSprite", "sprite": "frame", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                      "pivot": [0.5, 1], "size": [0, 200], "color": [0.22, 0.25, 0.34, 1]}),
                     node("InputBox", {"type": "UiPanel", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                       "pivot": [0.5, 0.5], "position": [0, -100], "size": [-24, 170]},
                          children=[node("Input", {"type": "UiTextInput", "anchor": "stretch", "size": [0, 0],
                                                   "maxLength": 140, "placeholder": keyed("general.postPlaceholder")["text"]})]),
                 ])
    logo = node("Logo", {"type": "UiSprite", "sprite": "bubble", "anchor": "top", "position": [0, -16],
                         "size": [60, 60], "color": [0.45, 0.72, 1, 1]})
    panel = node("Panel", {"type": "UiPanel", "sprite": "frame", "size": [720, 400], "color": [0.14, 0.16, 0.24, 0.98],
                           "layer": 1, "screen": "Dialog"},
                 children=[
                     node("Header", label("", anchor="stretchTop", position=[0, -24], size=[-48, 50],
                                          fontSize=38, color=GOLD)),
                     node("Body", label("", anchor="stretchTop", position=[0, -90], size=[-64, 0],
                                        fontSize=26, vAlign="top", color=INK)),
                     logo, field,
                     # Hidden until added: this box's Setup leaves its buttons alone.
                     hidden(button("Button1", "", anchor="bottom", position=[0, 24])),
                     hidden(button("Button2", "", anchor="bottom", position=[0, 24])),
                 ])
    return node("EditDialogBox", {"type": "EditDialogBox", "BodyHeight": 200}, children=[shield, panel])


def ad_dialog_box():
    # Another application's advert: its own two buttons, no others.
    shield = node("Shield", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                             "color": [0, 0, 0, 0.55], "blocksInput": True})

    def ad_button(name, caption, x, colour):
        b = button(name, caption, size=(260, 64), anchor="bottom", position=[x, 30], normalColor=colour)
        b["components"].append({"type": "DialogBoxButton"})
        return b

    panel = node("Panel", {"type": "UiPanel", "sprite": "frame", "size": [640, 380], "color": [0.14, 0.16, 0.24, 0.98],
                           "layer": 1, "screen": "Dialog"},
                 children=[
                     node("Background", {"type": "UiSprite", "sprite": "frame", "anchor": "stretch", "size": [-24, -24],
                                         "color": [0.20, 0.17, 0.30, 1]}),
                     node("Icon", {"type": "UiSprite", "sprite": "star", "anchor": "top", "position": [0, -18],
                                   "size": [56, 56], "color": GOLD}),
                     node("Header", label("", anchor="stretchTop", position=[0, -80], size=[-48, 50],
                                          fontSize=36, color=GOLD)),
                     node("Body", label("", anchor="stretchTop", position=[0, -136], size=[-72, 0],
                                        fontSize=26, vAlign="top", color=INK)),
                     ad_button("Dismiss", "general.notNow", -150, [0.30, 0.32, 0.40, 1]),
                     ad_button("GetApp", "general.getItFree", 150, [0.20, 0.52, 0.30, 1]),
                 ])
    return node("AdDialogBox", {"type": "AdDialogBox", "Button1": "", "Button2": "", "DismissButton": "Panel/Dismiss",
                                "GetAppButton": "Panel/GetApp", "AdBackground": "Panel/Background"},
                children=[shield, panel])


def dialogs():
    return node("Dialogs", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 100},
                {"type": "DialogManager", "DialogBoxPrefab": "UI/DialogBox", "EditDialogBoxPrefab": "UI/EditDialogBox",
                 "AdDialogBoxPrefab": "UI/AdDialogBox"})


CLEAR = [0, 0, 0, 0]
HIDDEN = {"normalColor": CLEAR, "hoverColor": CLEAR, "pressedColor": CLEAR, "disabledColor": CLEAR}


def row_label(name, key, y):
    return node(name, text_label(key, anchor="topLeft", position=[48, y], fontSize=28, align="left", color=INK))


def access_row(name, key, x, y):
    return node(name, text_label(key, anchor="topLeft", position=[x, y], fontSize=28, align="left", color=INK))


def controls_screen():
    # One row per action: its label, two key slots and two pad-button slots (ControlsScreen).
    actions = [("Left", "controls.left"), ("Right", "controls.right"), ("Jump", "controls.jump"),
               ("Slide", "controls.slide"), ("Pause", "controls.pause")]
    slot_x = [250, 420, 610, 780]
    rows = []
    for i, (action, key) in enumerate(actions):
        y = -150 - 64 * i
        row = [node("Label", text_label(key, anchor="topLeft", position=[48, -8], fontSize=28, align="left",
                                        color=INK))]
        for slot, x in enumerate(slot_x):
            pad = slot >= 2
            row.append(button("Slot%d" % slot, "", size=(160, 52), font=24, anchor="topLeft", position=[x, 0],
                              normalColor=[0.30, 0.26, 0.42, 1] if pad else [0.22, 0.36, 0.62, 1]))
        rows.append(node(action, {"type": "UiPanel", "anchor": "stretchTop", "position": [0, y], "size": [0, 52]},
                         children=row))
    header = [node("KeysHeader", text_label("controls.keys", anchor="topLeft", position=[250, -96], size=[330, 40],
                                            fontSize=24, color=GOLD)),
              node("PadHeader", text_label("controls.pad", anchor="topLeft", position=[610, -96], size=[330, 40],
                                           fontSize=24, color=GOLD))]
    texts = {**keyed_field("PressKey", "controls.pressKey"), **keyed_field("PressPad", "controls.pressPad"),
             **keyed_field("Conflict", "controls.conflict"), **keyed_field("Reserved", "controls.reserved"),
             **keyed_field("WrongKind", "controls.wrongKind"), **keyed_field("KeyKind", "controls.keyKind"),
             **keyed_field("PadKind", "controls.padKind"), **keyed_field("Restored", "controls.restored"),
             **keyed_field("Bound", "controls.bound"), **keyed_field("Cleared", "controls.cleared"),
             **keyed_field("Empty", "controls.empty"), **keyed_field("Hint", "controls.hint")}
    return node("Controls", {"type": "UiPanel", "sprite": "frame", "size": [1000, 620], "color": PANEL, "layer": 1,
                             "screen": "Controls", "fitParent": True},
                {"type": "ControlsScreen", "MainPanel": "Panel", "Message": "Message", "Restore": "Restore",
                 "Back": "Back", **texts},
                children=[
                    node("Title", text_label("controls.title", anchor="stretchTop", position=[0, -24], size=[-200, 50],
                                             fontSize=40, color=GOLD)),
                    *header,
                    node("Rows", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]}, children=rows),
                    node("Message", label(TEXT["controls.hint"], anchor="bottom", position=[0, 112],
                                          size=[900, 40], fontSize=24, color=[1, 0.86, 0.6])),
                    button("Restore", "controls.restore", size=(300, 64), font=28, anchor="bottom",
                           position=[-170, 32]),
                    button("Back", "general.back", size=(240, 64), anchor="bottom", position=[170, 32]),
                ])  # it hides itself as it wakes


def options():
    # Hidden buttons: the panel's top corners, and the user id itself once it shows.
    fps = node("FPSButton", {"type": "UiButton", "anchor": "topLeft", "size": [90, 90], **HIDDEN},
               {"type": "GameOptions"})
    secret = node("SecretButton", {"type": "UiButton", "anchor": "topRight", "size": [90, 90], **HIDDEN},
                  {"type": "GameOptions"})
    user_id = node("UserID", label("", anchor="top", position=[0, -494], fontSize=22, color=[0.7, 0.75, 0.85]),
                   children=[node("userIdButton", {"type": "UiButton", "anchor": "stretch", "size": [20, 16], **HIDDEN},
                                  {"type": "GameOptions"})])
    # Two columns: sound and play on the left, accessibility on the right.
    right = 540
    panel = node("Panel", {"type": "UiPanel", "sprite": "frame", "size": [1000, 620], "color": PANEL, "layer": 1,
                           "screen": "Options", "fitParent": True},
                 {"type": "GameOptions", "TutorialCheck": "TutorialCheck", "SoundSlider": "SoundSlider",
                  "MusicSlider": "MusicSlider", "UserID": "UserID",
                  **keyed_field("MailSubject", "options.mailSubject"),
                  **keyed_field("MailUserPrefix", "options.mailUserPrefix"),
                  **keyed_field("MailBody", "options.mailBody")},
                 {"type": "AccessibilityPanel", "SubtitlesCheck": "SubtitlesCheck",
                  "ReducedMotionCheck": "ReducedMotionCheck", "HighContrastCheck": "HighContrastCheck",
                  "ShapeCuesCheck": "ShapeCuesCheck", "SensitivitySlider": "SensitivitySlider", "InterfaceScaleSlider": "InterfaceScaleSlider",
                  "ControlsButton": "Controls"},
                 children=[
                     node("Title", text_label("options.title", anchor="stretchTop", position=[0, -24], size=[-200, 50],
                                         fontSize=40, color=GOLD)),
                     fps, secret,
                     row_label("SoundLabel", "options.sound", -128),
                     node("SoundSlider", {"type": "UiSlider", "anchor": "topLeft", "position": [210, -124],
                                          "size": [260, 44]}),
                     row_label("MusicLabel", "options.music", -204),
                     node("MusicSlider", {"type": "UiSlider", "anchor": "topLeft", "position": [210, -200],
                                          "size": [260, 44]}),
                     node("TutorialCheck", {"type": "UiCheckbox", "anchor": "topLeft", "position": [210, -272],
                                            "size": [48, 48]}),
                     row_label("TutorialLabel", "options.tutorial", -280),
                     node("TutorialHint", text_label("options.tutorialHint", anchor="topLeft",
                                                position=[48, -322], fontSize=22, align="left",
                                                color=[0.7, 0.75, 0.85])),
                     row_label("SensitivityLabel", "access.sensitivity", -432),
                     node("SensitivitySlider", {"type": "UiSlider", "anchor": "topLeft", "position": [300, -428],
                                                "size": [170, 44], "minValue": 0, "maxValue": 0.9, "steps": 18}),
                     access_row("SubtitlesLabel", "access.subtitles", right, -128),
                     node("SubtitlesCheck", {"type": "UiCheckbox", "anchor": "topLeft", "position": [right + 340, -120],
                                             "size": [48, 48]}),
                     access_row("ReducedMotionLabel", "access.reducedMotion", right, -204),
                     node("ReducedMotionCheck", {"type": "UiCheckbox", "anchor": "topLeft",
                                                 "position": [right + 340, -196], "size": [48, 48]}),
                     access_row("HighContrastLabel", "access.highContrast", right, -280),
                     node("HighContrastCheck", {"type": "UiCheckbox", "anchor": "topLeft",
                                                "position": [right + 340, -272], "size": [48, 48]}),
                     access_row("ShapeCuesLabel", "access.shapeCues", right, -356),
                     node("ShapeCuesCheck", {"type": "UiCheckbox", "anchor": "topLeft",
                                             "position": [right + 340, -348], "size": [48, 48]}),
                     access_row("InterfaceScaleLabel", "access.interfaceScale", right, -432),
                     node("InterfaceScaleSlider", {"type": "UiSlider", "anchor": "topLeft",
                                                   "position": [right + 230, -428], "size": [180, 44],
                                                   "minValue": 80, "maxValue": 115, "steps": 7, "value": 100}),
                     user_id,
                     button("Controls", "access.controls", size=(240, 64), font=28, anchor="bottom",
                            position=[-300, 32]),
                     button("Reset", "options.reset", size=(280, 64), font=28, anchor="bottom",
                            position=[0, 32], normalColor=[0.62, 0.22, 0.2, 1], hoverColor=[0.76, 0.3, 0.26, 1],
                            pressedColor=[0.46, 0.16, 0.14, 1]),
                     button("Back", "general.back", size=(240, 64), anchor="bottom", position=[300, 32]),
                 ])
    # The reset button asks first; its texts are the dialog's.
    reset = panel["children"][-2]
    reset["components"].append({"type": "ResetProgress", "OptionsGUI": "Options/Screen/Panel",
                                **keyed_field("ConfirmHeader", "options.resetHeader"),
                                **keyed_field("ConfirmBody", "options.resetBody"),
                                **keyed_field("CancelText", "general.cancel"),
                                **keyed_field("ResetText", "options.resetConfirm"),
                                **keyed_field("DoneBody", "options.resetDone")})
    shield = node("Shield", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                             "color": [0, 0, 0, 0.5], "blocksInput": True})
    screen = node("Screen", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                  children=[shield, panel, controls_screen()], active=False)
    opener = button("Opener", "options.opener", size=(180, 56), font=26, anchor="topRight", position=[-20, -20])
    frame_rate = node("FrameRate", label("", anchor="topLeft", position=[16, -12], fontSize=22, align="left",
                                         color=[0.6, 1, 0.6]),
                      {"type": "FrameRateLabel", **keyed_field("Suffix", "options.fpsSuffix")})
    # Subtitles of the knight's voice and the spoken prompts, over the run and the menus.
    subtitles = node("Subtitles", {"type": "UiPanel", "anchor": "stretch", "size": [0, 0]},
                     {"type": "SubtitleDisplay", "Box": "Box", "Label": "Box/Text"},
                     children=[node("Box", {"type": "UiPanel", "sprite": "frame", "anchor": "bottom",
                                            "position": [0, 36], "size": [860, 64], "color": [0, 0, 0, 0.78],
                                            "fitParent": True},
                                    children=[node("Text", label("", anchor="stretch", size=[-24, 0], fontSize=30,
                                                                 color=[1, 1, 1]))],
                                    active=False)])
    # The hazards' and pick-ups' accessibility look keeps its shape cues under here.
    cues = node("Cues", {"type": "AccessCues"})
    return node("Options", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 50},
                {"type": "OptionsScreen", "Opener": "Opener", "Screen": "Screen", "Back": "Screen/Panel/Back"},
                children=[subtitles, opener, screen, frame_rate, cues])


def loader():
    # The first, light scene: a title and the bar that follows the game scene's preparation.
    back = node("Backdrop", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                             "color": [0.03, 0.025, 0.04, 1], "blocksInput": True})
    title = node("Title", text_label("general.title", anchor="center", position=[0, 90], fontSize=72, color=GOLD))
    bar = node("Bar", {"type": "UiSprite", "sprite": "bar", "anchor": "center", "position": [0, -40],
                       "size": [560, 28], "color": [0.12, 0.13, 0.18, 1]},
               children=[node("Fill", {"type": "UiSprite", "sprite": "bar", "anchor": "stretch", "size": [0, 0],
                                       "fill": "horizontal", "fillAmount": 0, "color": [0.95, 0.75, 0.3, 1]})])
    text = {"template": "UI/GameText", "name": "Text"}  # first, so the labels read the table
    caption = node("Caption", text_label("general.loading", anchor="center", position=[0, -96], fontSize=26, color=INK))
    return node("Loader", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 1000,
                           "followsInterfaceScale": False},
                {"type": "Loader", "ProgressSprite": "Bar/Fill", "LevelToLoad": "Scenes/Game"},
                children=[text, back, title, bar, caption])


write("templates/interface.json", ascii_only=False, doc={"templates": {
    "UI/DialogBox": dialog_box(),
    "UI/EditDialogBox": edit_dialog_box(),
    "UI/AdDialogBox": ad_dialog_box(),
    "UI/Dialogs": dialogs(),
    "UI/Options": options(),
    "Scenes/Loader": loader(),
}})
