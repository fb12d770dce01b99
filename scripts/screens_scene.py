#!/usr/bin/env python3
"""Writes the screens around a level into content/scene.json: the layout of the interface over
the level (the top row and the switches, kept out of the view of the track ahead), the switches'
pictures, the money with its coin, the tap prompt's hands, the start layer's drag hint, upgrade cards and shop
button, the level-5 arrow, the victory screen with its wheel, the loss screen, the skin shop's
twelve cells, the controller's references to them, the glove the leader wears, the loss
watcher, and what makes the game feel alive without changing what it computes (the pops of the
value, the wheel's ticks, the coins flying into the money counter, the view's kick and shake, the
hand's trail), each with its measures. Twelve cells and four cards are easier to keep alike from
one place.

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
# Levels from one free skin to the next: the shop's 500 stays the way to a skin now.
FREE_SKIN_COOLDOWN = 6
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

# --- the interface over the level ----------------------------------------------------------------
# The reference screen fits inside any screen, so on a phone taller than 9:16 it keeps its width
# and nothing laid out side by side meets. Everything the player reads while running sits in one
# row along the top edge (restart, value, level, money) with the progress just under the level,
# and the switches down the right edge: the middle of the screen below that row, where the track
# ahead comes into view, stays clear.
cv = comp(canvas, 'Canvas')
cv.pop('matchWidthOrHeight', None)
cv['fitReference'] = True
for name in ['GameplayGUI', 'MoneyGUI', 'Price']:
    o = next(k for k in canvas['children'] if k['name'] == name)
    o['components'] = [c for c in o['components'] if c.get('type') != 'SafeArea']
    o['components'].append({"type": "SafeArea"})


def place(name, anchor, size, pos, pivot=None, font=None, under='GameplayGUI'):
    group = next(k for k in canvas['children'] if k['name'] == under)
    o = find(name, [group])
    r = comp(o, 'RectTransform')
    new = rect(anchor, size, pos, pivot or anchor)
    if r:
        r.clear()
        r.update(new)
    else:
        o.setdefault('components', []).insert(0, new)
    if font:
        comp(o, 'Text')['fontSize'] = font


TOP, LEFT, RIGHT, C = (0.5, 1), (0, 1), (1, 1), (0.5, 0.5)
place('RestartButton', LEFT, (104, 104), (32, -32))
# The value hangs from the level plate's left end, so on a wide window it stays beside it; it is
# placed by its middle, about which it pops when the value changes (see the end).
place('PriceBack', TOP, (200, 96), (-282, -84), pivot=C, under='Price')
place('PriceText', TOP, (184, 96), (-282, -84), pivot=C, font=56, under='Price')
place('LevelBack', TOP, (340, 96), (0, -36))
place('LevelCaption', TOP, (200, 96), (-62, -36), font=48)
place('LevelText', TOP, (120, 96), (96, -36), font=60)
place('MoneyBack', RIGHT, (290, 96), (-32, -36), under='MoneyGUI')
place('MoneyText', RIGHT, (200, 96), (-36, -36), font=52, under='MoneyGUI')
place('LevelProgress', TOP, (400, 64), (0, -140))
place('Bar', (0.5, 0.5), (272, 14), (0, 0))
place('Dot1', (0, 0.5), (64, 64), (0, 0))
place('Dot2', (1, 0.5), (64, 64), (0, 0))
place('LevelN1', (0, 0.5), (64, 64), (0, 0), font=34)
place('LevelN2', (1, 0.5), (64, 64), (0, 0), font=34)
place('Check1', (0, 0.5), (32, 32), (58, -22), pivot=(0.5, 0.5))
place('Check2', (1, 0.5), (32, 32), (-6, -22), pivot=(0.5, 0.5))
place('SoundButton', RIGHT, (96, 96), (-32, -152))
place('VibrButton', RIGHT, (96, 96), (-32, -264))

# --- switches: pictures instead of text icons -------------------------------------------------
for name in ['SoundButton', 'VibrButton']:
    b = find(name)
    remove_child(b, 'Icon')
    comp(b, 'Image')['color'] = [1, 1, 1, 1]
comp(find('SoundButton'), 'Image')['sprite'] = 'soundOn'
comp(find('VibrButton'), 'Image')['sprite'] = 'vibrOn'

# --- money: a coin beside the total ------------------------------------------------------------
money_gui = find('MoneyGUI')
set_child(money_gui, obj('MoneyCoin', [rect((1, 1), (68, 68), (-240, -50), (1, 1)), image('coin')]))

# --- the tap prompt blinks two hands ------------------------------------------------------------
# Yellow on the mint track needs its dark outline to be read; it goes when the battle is decided.
taptap = find('TapTap')
tap_label = comp(find('TapLabel'), 'Text')
tap_label.update({"color": "#FFEB3B", "outlineColor": "#4A148C", "outlineWidth": 7})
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
# Each upgrade's highest level (the scene controller's maxLevels). The gear stops at the last of
# the four looks the soldier template has for it; the units go on for long: the next level costs
# 100 more each time, so they are still being bought long after the gear is done.
UPGRADE_MAX = [3, 3, 3, 35]
CARDS = "/Canvas/StartButton/UpgradesCanvas/Upgrade"
NOTICE = "/Canvas/StartButton/UpgradesCanvas/UpgradeNotice"
cards = []
for i, (title, sprite) in enumerate(UPGRADES):
    x = (i - 1.5) * 250
    card = CARDS + title
    # The card shows whether it can be bought (greyed when too dear, a plain MAX at the top) and
    # shakes when pressed without the money; the purchase itself is the controller's.
    look = {"type": "UpgradeCard", "index": i, "SC": SC,
            "card": {"ref": card, "component": "Image"},
            "icon": {"ref": card + "/Icon", "component": "Image"},
            "priceBack": {"ref": card + "/PriceBack", "component": "Image"},
            "price": {"ref": card + "/PriceBack/Price", "component": "Text"},
            "coin": {"ref": card + "/PriceBack/Coin"},
            "notice": {"ref": NOTICE, "component": "CanvasGroup"}}
    cards.append(obj('Upgrade' + title, [rect((0.5, 0), (232, 300), (x, 40), (0.5, 0)),
                                         image('upgradeCard', "#FFFFFF"),
                                         button(call('Pressed', target={
                                             "ref": card, "component": "UpgradeCard"}),
                                                call('Upgrade', [i])), look], [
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
# The cards, the notice a press on a dear one shows and the prompt to play stand on the bottom
# edge of the screen's safe part, one above the other; the level-5 arrow above them (see below).
start_label = find('StartLabel', [start])
start_label['components'][0] = rect((0.5, 0), (980, 100), (0, 430), (0.5, 0))
comp(start_label, 'Text')['fontSize'] = 56
remove_child(start, 'StartLabel')
notice = obj('UpgradeNotice', [
    rect((0.5, 0), (760, 76), (0, 348), (0.5, 0)),
    {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
    dict(text('NOT ENOUGH MONEY', 50, "#E53935"), outlineColor="#FFFFFF", outlineWidth=5)])
remove_child(start, 'UpgradeNotice')
arrow = find('CanvasArrow')
set_child(start, obj('UpgradesCanvas', [rect((0.5, 0), (1080, 380), (0, 0), (0.5, 0)),
                                        {"type": "SafeArea"}],
                     cards + [notice, start_label, arrow]))
set_child(start, obj('ShopButton', [rect((0, 0.5), (170, 170), (36, 80), (0, 0.5)),
                                    image('roundButton', "#FFFFFF"),
                                    button(call('OpenShop')), {"type": "AnticipationWiggle"}], [
    obj('Icon', [rect((0.5, 0.5), (120, 120), (0, 12)), image('skin0')]),
    label('Label', 'SKINS', 30, "#6D4C41", (0.5, 0), (160, 40), (0, 10), (0.5, 0)),
]))

# --- the level-5 arrow points at the upgrades ----------------------------------------------------
# It points at the upgrade cards, so it goes with the start layer when the level starts, and
# stands over the prompt to play however far it bobs.
remove_child(canvas, 'CanvasArrow')
remove_child(start, 'CanvasArrow')
set_child(find('UpgradesCanvas', [start]), arrow)
# Its bob sets its place round its anchor, a third of the way up.
arrow['components'] = [rect((0.5, 0.333), (140, 140)), {"type": "ArrowWiggle", "amplitude": 30}]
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
# Title, face, then a line for why the level was lost, then the tap to go on: far enough apart
# that a reason of two lines never meets the prompt.
set_child(loss, label('LossTitle', 'LEVEL FAILED', 96, "#FFFFFF", (0.5, 0.84), (1000, 150)),
          before='FailText')
set_child(loss, obj('SadEmoji', [rect((0.5, 0.72), (260, 260)), image('emojiSad')]), before='FailText')
set_child(loss, label('LossReason', '', 56, "#FFFFFF", (0.5, 0.5), (1000, 120)), before='ReviveButton')
fail = find('FailText')
fail['components'][0] = rect((0.5, 0.47), (1000, 160))
comp(fail, 'Text').update({"outlineColor": "#3E2723", "outlineWidth": 5})
# A line the level end may add to say why the level was lost sits in the gap under the face.
for k in loss.get('children', []):
    if k['name'] not in ('LossTitle', 'SadEmoji', 'FailText', 'ReviveButton') and comp(k, 'Text'):
        r = comp(k, 'RectTransform')
        if r:
            r.update(rect((0.5, 0.585), (960, 150)))
        comp(k, 'Text').update({"outlineColor": "#3E2723", "outlineWidth": 4})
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
    # The free skin waits FREE_SKIN_COOLDOWN levels after the last one taken; the button says so.
    obj('AdSkinBtn', [rect(C, (520, 150), (0, -440)), image('button', "#AB47BC"),
                      button(call('Press', target={"ref": "/Canvas/ShopCanvas/AdSkinBtn",
                                                   "component": "FreeSkinOffer"})),
                      {"type": "FreeSkinOffer", "SC": SC, "cooldownLevels": FREE_SKIN_COOLDOWN,
                       "label": {"ref": "/Canvas/ShopCanvas/AdSkinBtn/Label",
                                 "component": "Text"},
                       "face": {"ref": "/Canvas/ShopCanvas/AdSkinBtn", "component": "Image"}}],
        [label('Label', 'FREE SKIN', 44, "#FFFFFF", C, (500, 130))]),
    obj('BuySkinBtn', [rect(C, (520, 150), (0, -440)), image('button', "#FFA726"),
                       button(call('BuyRandomSkin', [False]))],
        [obj('Coin', [rect(C, (80, 80), (-110, 0)), image('coin')]),
         label('Label', '500', 64, "#FFFFFF", C, (220, 120), (50, 0))]),
    obj('CloseShopButton', [rect(C, (120, 120), (420, 580)), image('close'),
                            button(call('CloseShop'))]),
]

# --- the controller: shop, wheel --------------------------------------------------------------------
sc = comp(find('SceneController'), 'SceneController')
sc['maxLevels'] = UPGRADE_MAX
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
hand['components'] = [c for c in hand['components']
                      if c.get('type') not in ('SkinLook', 'SeeThroughFocus')]
# Scenery between the camera and the leader gives way to the view of it.
hand['components'].append({"type": "SeeThroughFocus", "radius": 0.6})
hand['components'].append({"type": "SkinLook", "glove": {"material": "Hand"},
                           "cuff": {"material": "HandCuff"}, "gloveColors": PALETTE_GLOVE,
                           "cuffColors": PALETTE_CUFF})

# --- losing a level ------------------------------------------------------------------------------------
# Each way of losing passes the loss screen its reason.
set_root(obj('LossWatcher', [{"type": "LossWatcher", "grace": 1.5,
                              "onLoss": [call('EndLevelLoss', ["THE COLUMN IS EMPTY"])],
                              "onHole": [call('EndLevelLoss', ["THE COLUMN FELL INTO A HOLE"])],
                              "onFailZone": [call('EndLevelLoss', ["YOU RAN INTO A STOP SIGN"])]}]),
         after='PlayerController')

# --- what the player feels of the column ------------------------------------------------------------
# Pop-ups over the column (a pool of labels in the world), a red flash over the screen on a loss,
# and the level's progress bar under the level number filled along the track.
N_POPUPS = 10
popup_root = obj('Popups', children=[
    obj('Popup%d' % i, [{"type": "Canvas", "renderMode": "label", "labelMinHeight": 0.05,
                         "labelMaxHeight": 0.08},
                        {"type": "RectTransform", "sizeDelta": [300, 120]}],
        [obj('Text', [dict(text("+1", 72, "#FFFFFF"), outlineColor="#3E2723", outlineWidth=5)])],
        active=False)
    for i in range(N_POPUPS)])
for p in popup_root['children']:
    p['transform'] = {"scale": [0.0045, 0.0045, 0.0045]}
set_root(popup_root, after='LossWatcher')
set_root(obj('TapPrompt', [{"type": "BattlePrompt", "parts": [
    {"ref": "/Canvas/TapTap/TapLabel"}, {"ref": "/Canvas/TapTap/TapHands"}]}]), after='Popups')
set_root(obj('Feedback', [{
    "type": "ColumnFeedback",
    "popups": [{"ref": "/Popups/Popup%d/Text" % i, "component": "Text"} for i in range(N_POPUPS)],
    "flash": {"ref": "/Canvas/LossFlash", "component": "CanvasGroup"},
    "trackFill": {"ref": "/Canvas/GameplayGUI/LevelProgress/Fill", "component": "Image"},
    "gainColor": "#B9F6CA", "lossColor": "#FF8A80"}]), after='TapPrompt')
set_child(canvas, obj('LossFlash', [
    {"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
    image(color=[0.9, 0.1, 0.1, 1])]), before='Price')
progress = find('LevelProgress')
set_child(progress, obj('Fill', [rect((0.5, 0.5), (272, 14)), dict(image('bar', '#FF6F91'),
                                                                  fillAmount=0)]), before='Dot1')

# --- juice: what makes the game feel alive, changing nothing it computes ---------------------------
def put_component(o, c):
    o['components'] = [k for k in o.get('components', []) if k.get('type') != c['type']]
    o['components'].append(c)


def canvas_child(name):
    return next(k for k in canvas['children'] if k['name'] == name)


# The column's value pops whenever it changes: the figure well, its pill a little (any more and
# it would meet the level plate beside it).
PRICE = {"ref": "/Canvas/Price/PriceText", "component": "Text"}
put_component(canvas_child('Price'), {"type": "PopOnChange", "watched": PRICE,
                                      "targets": [{"ref": "/Canvas/Price/PriceBack"}],
                                      "amplitude": 0.08, "seconds": 0.3})
put_component(find('PriceText', [canvas_child('Price')]), {
    "type": "PopOnChange", "watched": PRICE, "targets": [{"ref": "/Canvas/Price/PriceText"}],
    "amplitude": 0.25, "seconds": 0.3})

# The money counter takes in what was won: the game's bare figure (MoneyText) stays hidden and the
# counter shows its own, counting up as coins from the middle of the screen land on its coin. The
# coins fly in a layer of their own that never takes a tap.
money_gui = find('MoneyGUI')
find('MoneyText', [money_gui])['active'] = False
COUNTER = "/Canvas/MoneyGUI/MoneyShown"
N_COINS = 10
COIN = (68, 68)
set_child(money_gui, obj('MoneyShown', [
    rect(RIGHT, (200, 96), (-136, -84), C), text('0', 52, "#FFD54F"),
    {"type": "MoneyCounter", "SC": SC,
     "coins": [{"ref": "/Canvas/MoneyGUI/CoinFlight/Coin%d" % i, "component": "RectTransform"}
               for i in range(N_COINS)],
     "from": {"ref": "/Canvas/MoneyGUI/CoinFlight/CoinsFrom", "component": "RectTransform"},
     "to": {"ref": "/Canvas/MoneyGUI/MoneyCoin", "component": "RectTransform"},
     "cover": {"ref": "/Canvas/Blackout", "component": "CanvasGroup"},
     "flightSeconds": 0.6, "stagger": 0.07, "spread": 150, "landPop": 0.3, "popSeconds": 0.18},
    {"type": "PopOnChange", "watched": {"ref": COUNTER, "component": "Text"},
     "targets": [{"ref": COUNTER}], "amplitude": 0.15, "seconds": 0.16}]), before='MoneyCoin')
# A coin's place is a share of the way from CoinsFrom to the counter's coin: all three are placed
# alike (same parent frame, size and pivot).
set_child(money_gui, obj('CoinFlight', [
    {"type": "CanvasGroup", "interactable": False, "blocksRaycasts": False}],
    [obj('CoinsFrom', [rect((0.5, 0.45), COIN, (COIN[0] / 2, COIN[1] / 2), RIGHT)])] +
    [obj('Coin%d' % i, [rect((0.5, 0.45), COIN, (0, 0), RIGHT), image('coin')], active=False)
     for i in range(N_COINS)]))

# The wheel ticks as its pointer passes from band to band: the band's label and the hub pop; the
# bonus on the claim button pops whenever it changes.
WHEEL = "/Canvas/VictoryScreen/Wheel/"
put_component(find('Wheel'), {
    "type": "WheelTicks", "pointer": {"ref": WHEEL + "MultArrow"},
    "bands": [{"ref": WHEEL + b} for b in ['X1Left', 'X2Left', 'X3', 'X2Right', 'X1Right']],
    "hub": {"ref": WHEEL + "Hub"}, "tickScale": 0.35, "tickSeconds": 0.22})
mult = "/Canvas/VictoryScreen/ClaimButton/MultText"
put_component(find('MultText'), {"type": "PopOnChange", "watched": {"ref": mult, "component": "Text"},
                                 "targets": [{"ref": mult}], "amplitude": 0.25, "seconds": 0.2})

# The view kicks when many units join at once and shakes when one is lost: the eye the scene is
# drawn from moves, the camera the game steers does not.
put_component(find('Main Camera'), {"type": "CameraKick", "bigGain": 5, "kickDistance": 0.45,
                                    "kickSeconds": 0.3, "shakeAmplitude": 0.12,
                                    "shakeSeconds": 0.25})
comp(find('Feedback'), 'ColumnFeedback')['kick'] = {"ref": "/Main Camera", "component": "CameraKick"}

# A light trail behind the hand, from its cuff.
set_root(obj('HandTrail', [{"type": "MeshRenderer", "color": [0.95, 0.88, 1, 0.55]},
                           {"type": "HandTrail", "hand": {"ref": "/Hand"},
                            "offset": [0, 0.05, -0.45], "seconds": 0.3, "width": 0.46,
                            "spacing": 0.15}]), after='Feedback')

# The confetti emitters' particles belong to the effects and are left as they are.

with open(PATH, 'w') as f:
    f.write(json.dumps(s, indent=2) + '\n')
print('screens written into', PATH)
