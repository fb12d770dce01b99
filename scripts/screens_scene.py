#!/usr/bin/env python3
"""Writes the screens around a level into content/scene.json: the switches' pictures, the money
with its coin, the tap prompt's hands, the start layer's drag hint, upgrade cards and shop
button, the level-5 arrow, the victory screen with its wheel, the loss screen, the skin shop's
twelve cells, the controller's references to them, the glove the leader wears and the loss
watcher. Twelve cells and four cards are easier to keep alike from one place.

    scripts/screens_scene.py [scene.json]

It can be run again at any time: it replaces the objects and fields it owns, by name, and leaves
everything else in the scene as it is (after a merge of scene.json, take the other side's file
and run it). The file keeps the layout json.dump(indent=2) gives it.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATH = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'content', 'scene.json')
s = json.load(open(PATH))
ROOTS = s['objects']

SC = {"ref": "/SceneController", "component": "SceneController"}
N_SKINS = 12
PALETTE_GLOVE = ["#FFCCBC", "#B2EBF2", "#8D6E63", "#FFD54F", "#B0BEC5", "#AED581",
                 "#64B5F6", "#FF8A65", "#5C6BC0", "#F48FB1", "#FFF59D", "#BA68C8"]
PALETTE_CUFF = ["#7E57C2", "#00897B", "#4E342E", "#F57F17", "#455A64", "#33691E",
                "#0D47A1", "#BF360C", "#1A237E", "#AD1457", "#F9A825", "#4A148C"]


def find(name, nodes=None):
    for o in (ROOTS if nodes is None else nodes):
        if o.get('name') == name:
            return o
        r = find(name, o.get('children', []))
        if r:
            return r
    return None


def comp(o, t):
    for c in o.get('components', []):
        if c.get('type') == t:
            return c
    return None


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(sprite=None, color=None):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color is not None:
        c["color"] = color
    return c


def text(t, size=48, color=None):
    c = {"type": "Text", "text": t, "fontSize": size}
    if color is not None:
        c["color"] = color
    return c


def call(method, args=None, target=SC):
    c = {"target": target, "call": method}
    if args is not None:
        c["args"] = args
    return c


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def obj(name, components=None, children=None, active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, t, size, color, anchor, box, pos=(0, 0), pivot=(0.5, 0.5)):
    return obj(name, [rect(anchor, box, pos, pivot), text(t, size, color)])


def set_child(parent, child, before=None):
    """Puts `child` under `parent`, replacing a child of the same name in place, else appending
    (or inserting before the child named `before`)."""
    kids = parent.setdefault('children', [])
    for i, k in enumerate(kids):
        if k.get('name') == child['name']:
            kids[i] = child
            return
    if before:
        for i, k in enumerate(kids):
            if k.get('name') == before:
                kids.insert(i, child)
                return
    kids.append(child)


def remove_child(parent, name):
    parent['children'] = [k for k in parent.get('children', []) if k.get('name') != name]
    if not parent['children']:
        del parent['children']


def set_root(o, after=None):
    for i, k in enumerate(ROOTS):
        if k.get('name') == o['name']:
            ROOTS[i] = o
            return
    if after:
        for i, k in enumerate(ROOTS):
            if k.get('name') == after:
                ROOTS.insert(i + 1, o)
                return
    ROOTS.append(o)


canvas = find('Canvas')

# --- switches: pictures instead of text icons -------------------------------------------------
for name in ['SoundButton', 'VibrButton']:
    b = find(name)
    remove_child(b, 'Icon')
    comp(b, 'Image')['color'] = [1, 1, 1, 1]
comp(find('SoundButton'), 'Image')['sprite'] = 'soundOn'
comp(find('VibrButton'), 'Image')['sprite'] = 'vibrOn'

# --- money: a coin beside the total ------------------------------------------------------------
money_gui = find('MoneyGUI')
set_child(money_gui, obj('MoneyCoin', [rect((1, 1), (72, 72), (-250, -56), (1, 1)), image('coin')]))
mt = find('MoneyText')
mt['components'][0] = rect((1, 1), (210, 96), (-40, -44), (1, 1))

# --- the tap prompt blinks two hands ------------------------------------------------------------
taptap = find('TapTap')
set_child(taptap, obj('TapHands', [rect((0.5, 0.22), (200, 200)), {"type": "TapTap"}], [
    obj('HandUp', [image('tapUp')]),
    obj('HandDown', [image('tapDown')], active=False),
]))

# --- the start layer: drag hint, upgrades, shop button -------------------------------------------
start = find('StartButton')
set_child(start, obj('DragHint', [rect((0.5, 0.47), (640, 200))], [
    obj('Track', [rect((0.5, 0.5), (620, 26), (0, 0)), image('bar', [1, 1, 1, 0.7])]),
    obj('Finger', [rect((0.5, 0.5), (150, 150), (25, -70), (0.5, 0.5)), image('finger'),
                   {"type": "FingerMover", "a": 250}]),
]))

UPGRADES = [("Sword", "sword"), ("Shield", "shield"), ("Helmet", "helmet"), ("Units", "units")]
cards = []
for i, (title, sprite) in enumerate(UPGRADES):
    x = (i - 1.5) * 250
    cards.append(obj('Upgrade' + title, [rect((0.5, 0), (232, 300), (x, 40), (0.5, 0)),
                                         image('upgradeCard', "#FFFFFF"),
                                         button(call('Upgrade', [i]))], [
        obj('Icon', [rect((0.5, 1), (120, 120), (0, -18), (0.5, 1)), image(sprite)]),
        label('Name', title.upper(), 34, "#6D4C41", (0.5, 1), (220, 44), (0, -140), (0.5, 1)),
        label('LevelShadow', 'LEVEL 1', 30, [0, 0, 0, 0.25], (0.5, 1), (220, 40), (2, -186),
              (0.5, 1)),
        label('Level', 'LEVEL 1', 30, "#FF6F91", (0.5, 1), (220, 40), (0, -184), (0.5, 1)),
        obj('PriceBack', [rect((0.5, 0), (196, 64), (0, 14), (0.5, 0)),
                          image('pill', "#66BB6A")], [
            obj('Coin', [rect((0, 0.5), (44, 44), (14, 0), (0, 0.5)), image('coin')]),
            label('Price', '100', 36, "#FFFFFF", (0.5, 0.5), (130, 60), (22, 0)),
        ]),
    ]))
set_child(start, obj('UpgradesCanvas', [rect((0.5, 0), (1080, 380), (0, 0), (0.5, 0))], cards))
set_child(start, obj('ShopButton', [rect((0, 0.5), (170, 170), (36, 80), (0, 0.5)),
                                    image('roundButton', "#FFFFFF"),
                                    button(call('OpenShop')), {"type": "AnticipationWiggle"}], [
    obj('Icon', [rect((0.5, 0.5), (120, 120), (0, 12)), image('skin0')]),
    label('Label', 'SKINS', 30, "#6D4C41", (0.5, 0), (160, 40), (0, 10), (0.5, 0)),
]))

# --- the level-5 arrow points at the upgrades ----------------------------------------------------
arrow = find('CanvasArrow')
# It points at the upgrade cards, so it goes with the start layer when the level starts.
remove_child(canvas, 'CanvasArrow')
set_child(start, arrow)
arrow['components'] = [rect((0.5, 0.255), (140, 140)), {"type": "ArrowWiggle", "amplitude": 30}]
arrow['children'] = [
    obj('Icon', [rect((0.5, 0.5), (120, 120)), image('arrowDown')]),
    label('Label', 'UPGRADE!', 44, "#FF6F91", (0.5, 1), (420, 60), (0, 10), (0.5, 0)),
]

# --- the victory screen ----------------------------------------------------------------------------
victory = find('VictoryScreen')
victory['components'] = [{"type": "CanvasGroup", "alpha": 0},
                         {"type": "ScreenShown", "onShown": [call('Multiplier')]}]
C = (0.5, 0.5)
victory['children'] = [
    obj('Dim', [image(None, [0.05, 0.02, 0.12, 0.55])]),
    obj('Card', [rect(C, (940, 1560), (0, 20)), image('card', [1, 1, 1, 1])]),
    label('VictoryTitle', 'LEVEL COMPLETE', 84, "#FF6F91", C, (860, 130), (0, 700)),
    # The sparkle's figure eight is centred on its holder, around the face.
    obj('SparkleHolder', [rect(C, (10, 10), (0, 590))], [
        obj('Sparkle', [rect(C, (70, 70)), image('sparkle'), {"type": "InfinityMovement"}])]),
    obj('Emoji', [rect(C, (220, 220), (0, 530))], [
        obj('Grin', [image('emojiGrin')], active=False),
        obj('StarEyes', [image('emojiStar')], active=False),
        obj('Cool', [image('emojiCool')], active=False),
    ]),
    label('TimeText', 'TIME : 0s', 40, "#8D6E63", C, (700, 64), (0, 385)),
    label('RewardCaption', 'REWARD', 40, "#8D6E63", C, (500, 56), (0, 320)),
    # The bare figure the controller writes; RewardText shows it with its "$".
    dict(label('RewardValue', '0', 96, "#43A047", C, (500, 120), (0, 240)), active=False),
    obj('RewardText', [rect(C, (640, 124), (0, 240)), text('0 $', 100, "#43A047"),
                       {"type": "LabelFormat",
                        "source": {"ref": "/Canvas/VictoryScreen/RewardValue",
                                   "component": "Text"},
                        "suffix": " $"}]),
    label('UnitNCaption', 'UNITS AT THE FINISH', 34, "#8D6E63", C, (640, 50), (0, 155)),
    label('UnitNText', '0', 56, "#5D4037", C, (300, 76), (0, 100)),
    obj('Wheel', [rect(C, (640, 320), (0, -300), (0.5, 0))], [
        obj('Bands', [image('wheel')]),
        label('X1Left', 'x1', 34, "#FFFFFF", (0.5, 0), (80, 48), (-265, 40)),
        label('X2Left', 'x2', 38, "#FFFFFF", (0.5, 0), (80, 48), (-190, 180)),
        label('X3', 'x3', 44, "#FFFFFF", (0.5, 0), (80, 52), (0, 250)),
        label('X2Right', 'x2', 38, "#FFFFFF", (0.5, 0), (80, 48), (190, 180)),
        label('X1Right', 'x1', 34, "#FFFFFF", (0.5, 0), (80, 48), (265, 40)),
        obj('MultArrow', [rect((0.5, 0), (56, 290), (0, 0), (0.5, 0.06)), image('pointer')]),
        obj('Hub', [rect((0.5, 0), (70, 70), (0, 0)), image('hub')]),
    ]),
    obj('ClaimButton', [rect(C, (600, 150), (0, -405)), image('button', "#FFA726"),
                        button(call('RewardedMultiplierButton'), call('GetExtraRewardCallback'))],
        [label('ClaimLabel', 'CLAIM', 52, "#FFFFFF", C, (220, 110), (-150, 0)),
         label('MultText', '+0', 60, "#FFFFFF", C, (220, 110), (60, 0)),
         obj('Coin', [rect(C, (70, 70), (215, 0)), image('coin')])]),
    obj('NextButton', [rect(C, (440, 120), (0, -565)), image('button', "#66BB6A"),
                       button(call('RestartScene', [True]))],
        [obj('NextLabel', [text('NEXT', 54)])]),
    obj('Total', [rect(C, (700, 60), (0, -680)), text('TOTAL 0 $', 40, "#8D6E63"),
                  {"type": "LabelFormat",
                   "source": {"ref": "/Canvas/MoneyGUI/MoneyText", "component": "Text"},
                   "prefix": "TOTAL ", "suffix": " $"}]),
]

# --- the loss screen: a sad face, the tap to replay; the revive stays hidden by the loss ---------
loss = find('LossScreen')
set_child(loss, label('LossTitle', 'LEVEL FAILED', 96, "#FFFFFF", (0.5, 0.84), (1000, 150)),
          before='FailText')
set_child(loss, obj('SadEmoji', [rect((0.5, 0.72), (260, 260)), image('emojiSad')]), before='FailText')
set_child(loss, label('LossReason', '', 56, "#FFFFFF", (0.5, 0.5), (1000, 120)), before='ReviveButton')
revive = find('ReviveButton')
revive['components'] = [c for c in revive['components'] if c.get('type') != 'Button']
revive['components'].append(button(call('ReviveButton')))

# --- the skin shop -----------------------------------------------------------------------------------
shop = find('ShopCanvas')
cells = []
for i in range(N_SKINS):
    col, row = i % 4, i // 4
    x, y = (col - 1.5) * 235, 330 - row * 235
    cells.append(obj('Skin%d' % i, [
        rect(C, (215, 215), (x, y)), image('skinLocked', "#FFFFFF"),
        {"type": "Toggle", "interactable": False,
         "onValueChanged": [call('ChangeToggleValue', target={
             "ref": "/Canvas/ShopCanvas/Grid/Skin%d" % i, "component": "SkinPurchaseSetup"})]},
        {"type": "SkinPurchaseSetup", "ID": i, "SC": SC,
         "TG": {"ref": "/Canvas/ShopCanvas/Grid", "component": "ToggleGroup"},
         "selected": {"ref": "/Canvas/ShopCanvas/Grid/Skin%d/Selected" % i}},
    ], [
        obj('Picture', [image('skin%d' % i)], active=False),
        obj('Highlight', [rect(C, (245, 245)), image('skinHighlight')], active=False),
        obj('Selected', [rect((1, 1), (76, 76), (8, 8), (1, 1)), image('check')], active=False),
    ]))
shop['components'] = [{"type": "CanvasGroup", "alpha": 0}]
shop['children'] = [
    # Takes every tap on the shop that no control of it takes, so none reaches the start layer.
    obj('Back', [image(None, [0.05, 0.02, 0.12, 0.6]), button()]),
    obj('Panel', [rect(C, (1000, 1300), (0, 40)), image('card', "#FFFFFF")]),
    label('ShopTitle', 'SKINS', 88, "#FF6F91", C, (600, 120), (0, 580)),
    obj('Grid', [rect(C, (960, 720), (0, 0)), {"type": "ToggleGroup"}], cells),
    obj('AdSkinBtn', [rect(C, (520, 150), (0, -440)), image('button', "#AB47BC"),
                      button(call('BuyRandomSkin', [True]))],
        [label('Label', 'FREE SKIN', 54, "#FFFFFF", C, (480, 120))]),
    obj('BuySkinBtn', [rect(C, (520, 150), (0, -440)), image('button', "#FFA726"),
                       button(call('BuyRandomSkin', [False]))],
        [obj('Coin', [rect(C, (80, 80), (-110, 0)), image('coin')]),
         label('Label', '500', 64, "#FFFFFF", C, (220, 120), (50, 0))]),
    obj('CloseShopButton', [rect(C, (120, 120), (420, 580)), image('close'),
                            button(call('CloseShop'))]),
]

# --- the controller: shop, wheel --------------------------------------------------------------------
sc = comp(find('SceneController'), 'SceneController')
sc['NumberOfSkins'] = N_SKINS
sc['PurchasedSkins'] = [0] * N_SKINS
sc['forRandom'] = [{"ref": "/Canvas/ShopCanvas/Grid/Skin%d/Highlight" % i, "component": "Image"}
                   for i in range(N_SKINS)]
sc['upgradeLevelsTexts'] = [{"ref": "/Canvas/StartButton/UpgradesCanvas/Upgrade%s/Level" % t,
                             "component": "Text"} for t, _ in UPGRADES]
sc['upgradeLevelsTextsShadows'] = [
    {"ref": "/Canvas/StartButton/UpgradesCanvas/Upgrade%s/LevelShadow" % t, "component": "Text"}
    for t, _ in UPGRADES]
sc['upgradeCostsTexts'] = [
    {"ref": "/Canvas/StartButton/UpgradesCanvas/Upgrade%s/PriceBack/Price" % t, "component": "Text"}
    for t, _ in UPGRADES]
sc['rewardText'] = {"ref": "/Canvas/VictoryScreen/RewardValue", "component": "Text"}
sc['lossReasonText'] = {"ref": "/Canvas/LossScreen/LossReason", "component": "Text"}
sc['emoji'] = {"ref": "/Canvas/VictoryScreen/Emoji"}
sc['counterSound'] = "counter"
sc['multArrow'] = {"ref": "/Canvas/VictoryScreen/Wheel/MultArrow"}
sc['multText'] = {"ref": "/Canvas/VictoryScreen/ClaimButton/MultText", "component": "Text"}
emoji = find('Emoji')
emoji['components'].append({"type": "EnableRandom", "options": [
    {"ref": "/Canvas/VictoryScreen/Emoji/Grin"}, {"ref": "/Canvas/VictoryScreen/Emoji/StarEyes"},
    {"ref": "/Canvas/VictoryScreen/Emoji/Cool"}]})

# --- the leader wears the skin ------------------------------------------------------------------------
hand = find('Hand')
hand['components'] = [c for c in hand['components'] if c.get('type') != 'SkinLook']
hand['components'].append({"type": "SkinLook", "glove": {"material": "Hand"},
                           "cuff": {"material": "HandCuff"}, "gloveColors": PALETTE_GLOVE,
                           "cuffColors": PALETTE_CUFF})

# --- losing a level ------------------------------------------------------------------------------------
# Each way of losing passes the loss screen its reason.
set_root(obj('LossWatcher', [{"type": "LossWatcher", "grace": 1.5,
                              "onLoss": [call('EndLevelLoss', ["THE COLUMN IS EMPTY"])],
                              "onFailZone": [call('EndLevelLoss', ["YOU RAN INTO A STOP SIGN"])]}]),
         after='PlayerController')

# --- what the player feels of the column ------------------------------------------------------------
# Pop-ups over the column (a pool of labels in the world), a red flash over the screen on a loss,
# and the level's progress bar under the level number filled along the track.
N_POPUPS = 10
popup_root = obj('Popups', children=[
    obj('Popup%d' % i, [{"type": "Canvas", "renderMode": "world", "faceCamera": True},
                        {"type": "RectTransform", "sizeDelta": [300, 120]}],
        [obj('Text', [text("+1", 72, "#FFFFFF")])], active=False)
    for i in range(N_POPUPS)])
for p in popup_root['children']:
    p['transform'] = {"scale": [0.0045, 0.0045, 0.0045]}
set_root(popup_root, after='LossWatcher')
set_root(obj('Feedback', [{
    "type": "ColumnFeedback",
    "popups": [{"ref": "/Popups/Popup%d/Text" % i, "component": "Text"} for i in range(N_POPUPS)],
    "flash": {"ref": "/Canvas/LossFlash", "component": "CanvasGroup"},
    "trackFill": {"ref": "/Canvas/GameplayGUI/LevelProgress/Fill", "component": "Image"},
    "gainColor": "#2E9D4F", "lossColor": "#E53935"}]), after='Popups')
set_child(canvas, obj('LossFlash', [
    {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
    image(color=[0.9, 0.1, 0.1, 1])]), before='Price')
progress = find('LevelProgress')
set_child(progress, obj('Fill', [rect((0.5, 0.5), (320, 18)), dict(image('bar', '#FF6F91'),
                                                                  fillAmount=0)]), before='Dot1')

# The confetti emitters' particles belong to the effects and are left as they are.

with open(PATH, 'w') as f:
    f.write(json.dumps(s, indent=2) + '\n')
print('screens written into', PATH)
