#!/usr/bin/env python3
"""Writes the hand-made levels into content/levels/levelNN.json and lists them, in play order,
in the scene controller's `allLevels` of content/scene.json.

    scripts/levels.py

Each level below is a short function that lays out its track from a few pieces (rows of cones,
gates, scoops, machines, hazards, holes, sellers, soldiers, gear pads, traps, bridges, fail zones
and the finish with its battle), so a level reads as a list of what the player meets, front to
back. Lanes are x = -1.5, -0.75, 0, 0.75, 1.5 (the column steers within ±2); z runs along the
track. The first eight levels teach one thing each; from the ninth on they combine them and ask
more. A player who never steers runs down the middle: from level 4 on the middle holds something
that empties the column (a hole, a hazard, a trap, a fail zone) where steering gets round it.

Sections with ChunkInverse may come mirrored from level 11 on, and a group with DeleteUnused then
keeps one of its alternatives at random; a section with ChunkSaver keeps its layout. Each gate's
label names the treat it makes of a cone that went through every gate before it, read from the
unit template's product models (the n-th gate along the track makes the n-th product). The files
keep the layout json.dump(indent=2) gives them. Run it again after changing a level.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_DIR = os.path.join(ROOT, 'content', 'levels')
SCENE = os.path.join(ROOT, 'content', 'scene.json')
UNIT = os.path.join(ROOT, 'content', 'templates', 'unit.json')

L2, L1, C, R1, R2 = -1.5, -0.75, 0.0, 0.75, 1.5
# Soldiers and pads stand further out than cones: a soldier is wider, and one beside the middle
# lane would join a column that never steers.
SL, SR = -1.4, 1.4


class Level:
    def __init__(self, name):
        self.root = {"name": name, "children": []}
        self.stack = [self.root["children"]]
        self.count = {}

    def _name(self, kind):
        n = self.count.get(kind, 0)
        self.count[kind] = n + 1
        return kind + str(n)

    def put(self, o):
        self.stack[-1].append(o)
        return o

    def inst(self, templ, kind, pos, **extra):
        o = {"instance": "templates/" + templ, "name": self._name(kind),
             "transform": {"position": [round(v, 3) for v in pos]}}
        o.update(extra)
        return self.put(o)

    # --- sections --------------------------------------------------------------------------------
    def section(self, behaviour):
        """A group of pieces: "ChunkInverse" (mirrored at random on later levels) or
        "ChunkSaver" (kept as made). Use it as `with lv.section(...):`."""
        level = self

        class Scope:
            def __enter__(self):
                group = level.put({"name": level._name("Section"),
                                   "components": [{"type": behaviour}], "children": []})
                level.stack.append(group["children"])

            def __exit__(self, *exc):
                level.stack.pop()
        return Scope()

    def choice(self, kind, make_each, xs):
        """Alternatives of one piece (DeleteUnused): the first stays up to level 10, later one at
        random. `make_each(x)` places a piece at x."""
        group = self.put({"name": self._name(kind + "Choice"),
                          "components": [{"type": "DeleteUnused"}], "children": []})
        self.stack.append(group["children"])
        for i, x in enumerate(xs):
            o = make_each(x)
            if i > 0:
                o["active"] = False
        self.stack.pop()

    # --- the track -------------------------------------------------------------------------------
    def track(self, length, ground=False, gaps=()):
        """Chunks from z = -5 to `length`; `ground` gives them the floor soldiers stand on, and
        `gaps` are (from, to) stretches left open for bridges. A combat track (`ground`) ends in
        a wide arena from 40 before `length` on: a soldier the boss knocks off its feet lands
        on the floor there and gets up, where beside a narrow track it would stand in the air."""
        templ = "ground_chunk" if ground else "track_chunk"
        cuts = [-5.0]
        for a, b in gaps:
            cuts += [a, b]
        cuts.append(float(length))
        for i in range(0, len(cuts), 2):
            a, b = cuts[i], cuts[i + 1]
            z = a
            while z < b - 1e-6:
                step = min(10.0, b - z)
                o = self.inst(templ, "Chunk", (0, -0.1, z + step / 2))
                o["transform"]["scale"] = [5, 0.2, round(step, 3)]
                z += step
        if ground:
            arena = self.inst(templ, "Arena", (0, -0.11, length - 20))
            arena["transform"]["scale"] = [24, 0.2, 40]

    def cones(self, x, z, n, dz=1.2):
        for i in range(n):
            self.inst("unit", "Waiting", (x, 0.5, z + dz * i))

    def gate(self, x, z):
        return self.inst("gate", "Gate", (x, 1, z))

    def scoops(self, x, z, n=3):
        for i in range(n):
            self.inst("scoop", "Scoop", (x, 0.9, z + i))

    def hazard(self, x, z):
        return self.inst("hazard", "Hazard", (x, 0.6, z))

    def hole(self, x, z):
        return self.inst("hole", "Hole", (x, 0, z))

    def fail(self, x, z):
        """A fail zone: the leader that runs into it loses the level. It is nearly half the
        track wide, so off the middle it leaves one way past, on the far side."""
        return self.inst("fail_zone", "FailZone", (x, 0.7, z))

    def seller(self, side, z):
        """A seller beside the track, its intake over the outer lane of that side (+1 right)."""
        o = self.inst("seller", "Seller", (3.2 * side, 0, z))
        o["transform"]["scale"] = [side, 1, 1]
        return o

    def narrow(self, z, opening):
        """Hazards side by side that leave one way through, about two cones wide, at `opening`
        (never the middle)."""
        for x in (opening - 1.6, opening + 1.6):
            if abs(x) <= 2.2:
                self.hazard(x, z)

    def obstacle(self, x, z):
        return self.inst("obstacle", "Obstacle", (x, 0.5, z))

    def machine(self, kind, z, lane, separate=None):
        """A topping machine over the track with its working parts over `lane`: scoop,
        softserve, syrup or swirl; sprinkler or sprinkle_shower."""
        templ = kind if kind.startswith("sprinkl") else "machine_" + kind
        o = self.inst(templ, "Machine", (0, 0, z))
        o["children"] = {"Lane": {"transform": {"position": [lane, 0, 0]}}}
        if separate is not None:
            o["components"] = {"MachineController": {"separate": separate}}
        return o

    # --- soldiers --------------------------------------------------------------------------------
    def soldiers(self, x, z, n, dz=1.2):
        for i in range(n):
            self.inst("soldier", "Soldier", (x, 0, z + dz * i))

    def pad(self, gear, x, z):
        """A gear pad: sword, shield, helmet or bow."""
        return self.inst(gear + "_pickup", gear.capitalize() + "Pad", (x, 0, z))

    def trap(self, x, z):
        return self.inst("trap", "Trap", (x, 0, z))

    def bridge(self, x, z, planks=3):
        """Planks over a pit that starts at z, as long as the planks: the track must leave the
        gap bridge_gap(z, planks) open. Each plank takes the first soldier over it, who lies down
        in it; the others cross on them, and a soldier beside the planks falls."""
        a, b = bridge_gap(z, planks)
        self.inst("chasm", "Chasm", (0, 0, (a + b) / 2))["transform"]["scale"] = [1, 1, b - a]
        zone = self.inst("bridge_zone", "BridgeZone", (0, 0, (a + b) / 2 - 0.25))
        zone["transform"]["scale"] = [6, 2, round(b - a + 0.5, 3)]
        for i in range(planks):
            self.inst("bridge_slot", "BridgeSlot", (x, -0.5, a + 0.4 + 0.8 * i))

    # --- the finish ------------------------------------------------------------------------------
    def finish(self, end, slots=10, fans=False):
        """The end line at z = end, the finish slots after it and the splash zone beyond; returns
        where the track may stop. (The end line's trigger reaches 60 on from the line, over the
        finish and the battle field: a soldier the column takes in once its front is past the
        line, and so puts past it, is in the ending zone all the same and goes to the battle.)"""
        self.inst("end_line", "EndLine", (0, 1, end))
        first = end + 4
        for i in range(slots):
            self.inst("finish_slot", "Slot", (0, 0.3, first + 1.1 * i))
        splash = first + 1.1 * slots + 2
        self.inst("splash_zone", "SplashZone", (0, 0.75, splash))
        if fans:
            left = self.inst("fans", "Fans", (-4.2, 0, end + 3))
            left["transform"]["rotation"] = [0, 90, 0]
            right = self.inst("fans", "Fans", (4.2, 0, end + 3))
            right["transform"]["rotation"] = [0, -90, 0]
        return splash + 5

    def battle_finish(self, end, slots=16):
        """A combat level's end: the line and a row of slots enough for every cone the column
        can bring (the unit upgrade adds up to nine), and the field beyond them; returns where
        the battle stands. No splash zone here: a battle fought over one stalls."""
        self.inst("end_line", "EndLine", (0, 1, end))
        for i in range(slots):
            self.inst("finish_slot", "Slot", (0, 0.3, end + 1.6 + 1.1 * i))
        return end + 1.6 + 1.1 * slots + 6

    def enemies(self, z, rows):
        """Rows of enemies from z on, each row a list of x."""
        for r, xs in enumerate(rows):
            for x in xs:
                self.inst("enemy", "Enemy", (x, 0, z + 3 * r))

    def boss(self, z, health, damage=90):
        o = self.inst("boss", "Boss", (0, 0, z))
        o["components"] = {"BossController": {"health": health, "damage": damage}}
        return o


def bridge_gap(z, planks):
    return z, z + 0.8 * planks


# === the levels, in play order ====================================================================

def level01(lv):
    """Steer to collect: cones wait on every lane; a few in the middle, most beside it."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 14, 4)
    lv.cones(L1, 24, 4)
    lv.cones(R2, 33, 4)
    lv.cones(L2, 42, 5)
    lv.cones(C, 50, 2)
    lv.obstacle(2.2, 20)
    lv.obstacle(-2.2, 38)
    return lv.finish(60)


def level02(lv):
    """A gate: each one turns every cone that runs through it into a dearer treat."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 4)
    lv.gate(R1, 20)
    lv.cones(L1, 26, 4)
    lv.gate(L1, 34)
    lv.cones(R2, 40, 4)
    lv.gate(R2, 48)
    lv.cones(C, 54, 2)
    lv.gate(L2, 60)
    lv.obstacle(-2.2, 15)
    return lv.finish(68)


def level03(lv):
    """A scoop machine presses scoops onto the lane under it; loose scoops wait further on."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 5)
    lv.machine("scoop", 22, R1)
    lv.cones(L1, 30, 5)
    lv.scoops(L1, 38)
    lv.cones(R1, 45, 4)
    lv.scoops(R2, 53)
    lv.gate(C, 60)
    lv.obstacle(2.2, 30)
    return lv.finish(68)


def level04(lv):
    """A hole across the middle: the cones that run into it are gone."""
    lv.cones(C, 6, 4)
    lv.cones(L1, 14, 4)
    lv.gate(L1, 22)
    lv.hole(C, 32)
    lv.cones(R2, 38, 4)
    lv.cones(L2, 46, 4)
    lv.gate(R1, 54)
    lv.obstacle(2.2, 30)
    return lv.finish(76)


def level05(lv):
    """A seller buys the cones that pass its counter; a hole in the middle on the way."""
    lv.cones(C, 6, 4)
    lv.cones(R1, 14, 5)
    lv.seller(1, 26)
    lv.cones(L1, 30, 5)
    lv.gate(L1, 38)
    lv.hole(C, 46)
    lv.cones(L2, 52, 4)
    lv.cones(R1, 60, 4)
    lv.seller(-1, 70)
    lv.gate(R1, 70)
    return lv.finish(82, fans=True)


def level06(lv):
    """Soldiers join the column, pads arm them, and they fight at the end."""
    lv.cones(C, 5, 2)
    lv.soldiers(C, 10, 2)
    lv.soldiers(SL, 15, 3)
    lv.pad("sword", SL, 21)
    lv.soldiers(SR, 26, 3)
    lv.pad("shield", SR, 32)
    lv.pad("helmet", SR, 36)
    lv.fail(-0.6, 40)
    lv.trap(C, 44)
    lv.cones(R1, 46, 3)
    field = lv.battle_finish(56)
    lv.enemies(field, [[-0.8, 0.8], [0]])
    return field + 30, True, ()


def level07(lv):
    """A bridge: soldiers lie across its planks so the others get over the pit."""
    gap = [bridge_gap(38, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(C, 10, 2)
    lv.soldiers(SR, 14, 4)
    lv.pad("sword", SR, 20)
    lv.soldiers(SL, 24, 4)
    lv.pad("shield", SL, 30)
    lv.fail(0.6, 34)
    lv.bridge(-1.2, 38, 3)
    lv.soldiers(SL, 46, 3)
    lv.pad("helmet", SL, 51)
    lv.cones(R1, 54, 2)
    field = lv.battle_finish(60)
    lv.enemies(field, [[-0.8, 0.8], [0]])
    return field + 30, True, gap


def level08(lv):
    """A battle against a boss: every soldier counts, and quick taps make them strike faster."""
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 10, 4)
    lv.pad("sword", SL, 16)
    lv.soldiers(SR, 20, 4)
    lv.pad("shield", SR, 26)
    lv.trap(C, 31)
    lv.soldiers(L2, 35, 4)
    lv.pad("helmet", L2, 41)
    lv.pad("bow", SR, 46)
    lv.soldiers(SR, 49, 2)
    field = lv.battle_finish(56)
    lv.boss(field + 4, 350)
    return field + 30, True, ()


def level09(lv):
    """Gates and scoops together; a hazard guards the best gate."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.scoops(L1, 20)
    lv.gate(R1, 27)
    lv.hazard(R2, 31)
    lv.cones(L2, 36, 5)
    lv.hazard(C, 44)
    lv.gate(L1, 50)
    lv.cones(R1, 56, 4)
    lv.gate(R2, 64)
    lv.obstacle(2.2, 12)
    return lv.finish(78)


def level10(lv):
    """Soft serve on each cone under the nozzle, then a seller tempting beside a hole."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("softserve", 22, R1, separate=True)
    lv.cones(R1, 26, 4)
    lv.hazard(C, 33)
    lv.cones(L1, 38, 5)
    lv.seller(-1, 46)
    lv.hole(C, 52)
    lv.gate(L1, 58)
    lv.cones(R1, 62, 4)
    return lv.finish(80, fans=True)


def level11(lv):
    """Syrup over the column and a narrow way; the far half may come mirrored."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.machine("syrup", 22, L1, separate=False)
    with lv.section("ChunkInverse"):
        lv.narrow(32, L2)
        lv.cones(L1, 38, 4)
        lv.gate(L1, 44)
        lv.choice("Hazard", lambda x: lv.hazard(x, 50), [C, L1, R1])
        lv.hole(C, 56)
        lv.cones(R2, 60, 4)
        lv.gate(R1, 66)
    return lv.finish(84)


def level12(lv):
    """Enemies behind traps: arm the soldiers on the side lanes."""
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 4)
    lv.pad("sword", SR, 15)
    lv.trap(C, 19)
    lv.soldiers(SL, 23, 4)
    lv.pad("shield", SL, 29)
    lv.fail(0.6, 31.5)
    with lv.section("ChunkInverse"):
        lv.soldiers(SR, 35, 3)
        lv.pad("helmet", SR, 39)
        lv.trap(C, 42)
        lv.pad("bow", SL, 47)
    lv.cones(L1, 50, 3)
    field = lv.battle_finish(58)
    lv.enemies(field, [[-1, 0, 1], [0]])
    return field + 30, True, ()


def level13(lv):
    """A scoop press, then a swirl of soft serve and syrup; holes narrow the way."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("scoop", 22, R1)
    lv.hole(C, 30)
    lv.cones(L2, 34, 5)
    lv.machine("swirl", 42, L2, separate=True)
    with lv.section("ChunkInverse"):
        lv.hole(R2, 50)
        lv.cones(L2, 52, 4)
        lv.choice("Hazard", lambda x: lv.hazard(x, 60), [C, R2])
        lv.gate(L1, 64)
    return lv.finish(88, fans=True)


def level14(lv):
    """Sprinkles by rays and by a shower; a fail zone blocks the middle."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("sprinkler", 22, R1)
    lv.cones(R1, 28, 4)
    lv.fail(0.6, 36)
    lv.cones(L1, 40, 4)
    lv.machine("sprinkle_shower", 48, L1)
    with lv.section("ChunkInverse"):
        lv.cones(R2, 54, 4)
        lv.choice("Gate", lambda x: lv.gate(x, 62), [R2, R1])
    lv.seller(-1, 70)
    return lv.finish(88)


def level15(lv):
    """A boss with more health; a bridge on the way there."""
    gap = [bridge_gap(42, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 4)
    lv.pad("sword", SL, 15)
    lv.soldiers(SR, 20, 4)
    lv.pad("shield", SR, 26)
    lv.trap(C, 30)
    lv.soldiers(SR, 33, 4)
    lv.bridge(1.2, 42, 3)
    lv.soldiers(SR, 49, 3)
    lv.pad("helmet", SR, 54)
    lv.pad("bow", SL, 59)
    field = lv.battle_finish(64)
    lv.boss(field + 4, 420)
    return field + 30, True, gap


def level16(lv):
    """A long run: gates guarded by hazards, a seller, holes and a fail zone in the middle."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 5)
    lv.gate(R1, 20)
    lv.hazard(R2, 25)
    lv.cones(L1, 30, 5)
    lv.hole(C, 38)
    lv.gate(L1, 44)
    with lv.section("ChunkInverse"):
        lv.seller(1, 50)
        lv.cones(L1, 52, 5)
        lv.narrow(62, R1)
        lv.scoops(R1, 66)
        lv.choice("Hole", lambda x: lv.hole(x, 74), [L2, R2])
    with lv.section("ChunkInverse"):
        lv.cones(R1, 80, 4)
        lv.gate(R2, 87)
        lv.fail(-0.6, 94)
        lv.gate(L1, 100)
    return lv.finish(124, slots=12, fans=True)


def level17(lv):
    """Soldiers and cones mixed; a bridge at the side, enemies in three rows."""
    gap = [bridge_gap(40, 4)]
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 5)
    lv.pad("sword", SR, 16)
    lv.trap(C, 21)
    lv.soldiers(SL, 25, 5)
    lv.pad("shield", SL, 32)
    lv.fail(0.6, 36)
    lv.bridge(-1.2, 40, 4)
    with lv.section("ChunkInverse"):
        lv.soldiers(SR, 48, 4)
        lv.pad("helmet", SR, 54)
        lv.pad("bow", SR, 58)
        lv.cones(L1, 60, 3)
    field = lv.battle_finish(66)
    lv.enemies(field, [[-1, 1], [-0.5, 0.5]])
    return field + 30, True, gap


def level18(lv):
    """Narrow ways: hazards leave one lane open at a time."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.narrow(22, L2)
    lv.cones(R1, 28, 5)
    with lv.section("ChunkInverse"):
        lv.narrow(38, R2)
        lv.machine("softserve", 44, R1, separate=False)
        lv.cones(R1, 46, 4)
        lv.choice("Hazard", lambda x: lv.hazard(x, 54), [C, L1])
        lv.gate(R1, 60)
    lv.cones(L1, 62, 4)
    lv.narrow(70, L1)
    return lv.finish(96, slots=8)


def level19(lv):
    """Scoops, syrup and sprinkles on one run, with a seller near the end of it."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.scoops(R1, 20)
    lv.hazard(C, 26)
    lv.cones(L1, 30, 5)
    lv.machine("syrup", 38, L1, separate=True)
    with lv.section("ChunkInverse"):
        lv.hole(C, 46)
        lv.cones(R2, 50, 4)
        lv.fail(-0.6, 56)
        lv.machine("sprinkler", 60, R2)
        lv.choice("Hazard", lambda x: lv.hazard(x, 66), [L2, C])
        lv.gate(R1, 70)
    lv.seller(-1, 76)
    return lv.finish(94, fans=True)


def level20(lv):
    """A heavier boss; traps between the pads."""
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 5)
    lv.pad("sword", SR, 16)
    lv.trap(C, 20)
    lv.soldiers(SL, 24, 5)
    lv.pad("shield", SL, 31)
    with lv.section("ChunkInverse"):
        lv.soldiers(SR, 36, 4)
        lv.pad("helmet", SR, 42)
        lv.trap(C, 45)
        lv.trap(L2, 45)
        lv.pad("bow", SR, 50)
    lv.soldiers(SL, 53, 3)
    field = lv.battle_finish(60)
    lv.boss(field + 4, 500)
    return field + 30, True, ()


def level21(lv):
    """The longest cone run: every kind of topping and three gates behind hazards."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("scoop", 22, R1)
    lv.hazard(C, 28)
    lv.cones(L1, 32, 5)
    lv.gate(L1, 39)
    lv.hazard(L2, 44)
    with lv.section("ChunkInverse"):
        lv.cones(R1, 48, 4)
        lv.machine("softserve", 54, R1, separate=True)
        lv.hole(C, 60)
        lv.choice("Gate", lambda x: lv.gate(x, 66), [R1, L1])
    with lv.section("ChunkInverse"):
        lv.cones(L1, 72, 5)
        lv.machine("sprinkle_shower", 80, L1)
        lv.fail(0.6, 86)
        lv.gate(R1, 92)
    with lv.section("ChunkSaver"):
        lv.cones(L2, 98, 4)
        lv.hole(C, 104)
        lv.gate(L1, 110)
    return lv.finish(136, slots=12, fans=True)


def level22(lv):
    """Two bridges to cross and four enemies at the end."""
    gaps = [bridge_gap(28, 3), bridge_gap(54, 2)]
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 5)
    lv.pad("sword", SR, 16)
    lv.soldiers(SR, 18, 3)
    lv.fail(-0.6, 24)
    lv.bridge(1.2, 28, 3)
    lv.pad("shield", SR, 35)
    with lv.section("ChunkInverse"):
        lv.soldiers(SL, 38, 6)
        lv.trap(C, 46)
        lv.pad("helmet", SL, 48)
    lv.bridge(-1.2, 54, 2)
    lv.soldiers(SL, 60, 4)
    lv.pad("bow", SL, 65)
    field = lv.battle_finish(70)
    lv.enemies(field, [[-0.6, 0.6]])
    return field + 30, True, gaps


def level23(lv):
    """Narrow ways and a fail zone: the way zigzags from side to side."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.narrow(22, R2)
    lv.gate(R2, 26)
    with lv.section("ChunkInverse"):
        lv.cones(L1, 30, 5)
        lv.narrow(38, L1)
        lv.machine("swirl", 44, L1, separate=False)
        lv.choice("Hazard", lambda x: lv.hazard(x, 50), [C, R2])
        lv.gate(L1, 54)
    with lv.section("ChunkInverse"):
        lv.cones(R1, 58, 4)
        lv.fail(-0.6, 66)
        lv.seller(-1, 70)
        lv.gate(R1, 74)
    return lv.finish(98, slots=8, fans=True)


def level24(lv):
    """The great boss, after a bridge and a gauntlet of traps."""
    gap = [bridge_gap(46, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 5)
    lv.pad("sword", SR, 16)
    lv.trap(C, 20)
    lv.soldiers(SL, 23, 5)
    lv.pad("shield", SL, 30)
    with lv.section("ChunkInverse"):
        lv.soldiers(SR, 34, 4)
        lv.pad("helmet", SR, 40)
    lv.soldiers(SL, 41, 2)
    lv.bridge(-1.2, 46, 3)
    with lv.section("ChunkInverse"):
        lv.soldiers(SL, 54, 4)
        lv.pad("bow", SL, 60)
    field = lv.battle_finish(66)
    lv.boss(field + 4, 500)
    return field + 30, True, gap


PLAY_ORDER = [level01, level02, level03, level04, level05, level06, level07, level08, level09,
          level10, level11, level12, level13, level14, level15, level16, level17, level18,
          level19, level20, level21, level22, level23, level24]


def products():
    """The unit's product models in exchange order, as the player reads them: "Milkshake" is
    MILKSHAKE. The first is what a unit starts as."""
    unit = json.load(open(UNIT))
    for c in unit["components"]:
        if c["type"] == "IceCreamController":
            return [r["ref"].split("/")[-1].upper() for r in c["replacements"]]
    return []


def name_gates(root, names):
    """Labels every gate with what it makes: gates side by side (one z) are the same step."""
    gates = []

    def walk(nodes):
        for o in nodes:
            if o.get("instance") == "templates/gate":
                gates.append(o)
            walk(o.get("children", []) if isinstance(o.get("children"), list) else [])
    walk(root["children"])
    steps = sorted({g["transform"]["position"][2] for g in gates})
    for g in gates:
        n = min(steps.index(g["transform"]["position"][2]) + 1, len(names) - 1)
        g["children"] = {"Label": {"children": {"Text": {"components": {
            "Text": {"text": names[n] + "\n+2 $"}}}}}}


def build(make, number):
    name = "Level%02d" % number
    lv = Level(name)
    pieces = Level(name)  # what the level places, laid after its track
    made = make(pieces)
    length, ground, gaps = made if isinstance(made, tuple) else (made, False, ())
    lv.track(length, ground=ground, gaps=gaps)
    lv.root["children"] += pieces.root["children"]
    name_gates(lv.root, products())
    return lv.root


def main():
    out = []
    for i, make in enumerate(PLAY_ORDER, start=1):
        name = "level%02d" % i
        with open(os.path.join(LEVEL_DIR, name + ".json"), "w") as f:
            json.dump(build(make, i), f, indent=2)
            f.write("\n")
        out.append(name)
    for f in os.listdir(LEVEL_DIR):
        if f.endswith(".json") and f[:-5] not in out:
            os.remove(os.path.join(LEVEL_DIR, f))
    scene = json.load(open(SCENE))
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "SceneController":
                c["allLevels"] = [{"asset": "levels/" + n} for n in out]
    with open(SCENE, "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")
    print("levels.py: wrote %d levels" % len(out))


if __name__ == "__main__":
    main()
