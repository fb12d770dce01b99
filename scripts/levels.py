#!/usr/bin/env python3
"""Writes the hand-made levels into content/levels/levelNN.json and lists them, in play order,
in the scene controller's `allLevels` of content/scene.json.

    scripts/levels.py

Each level below is a short function that lays out its track from a few pieces (rows of cones,
gates, scoops, machines, hazards, holes, sellers, soldiers, gear pads, traps, bridges, fail zones
and the finish with its battle), so a level reads as a list of what the player meets, front to
back. Lanes are x = -1.5, -0.75, 0, 0.75, 1.5 (the column steers within ±2); z runs along the
track. PLAY_ORDER at the end is the order the player meets them in.

The first four levels teach one thing each and are short: steering to collect, a gate, a scoop
machine, a hole. From the fifth on is the game itself, and the random levels after the last one
come from there on (the first four never come back): each level teaches one more thing or asks
more of what came before, and most offer choices side by side (fork): a richer lane guarded by a
hazard, gates or machines on one side and a few cones on the other, a seller that buys the
column's cones before they reach the finish, soldiers or cones. A sign over each option says
what it gives, read from its pieces. What asks more, level after level: fail zones closer
together (a slalom), narrower ways, holes and hazards beside the cones, longer tracks. A player
who never steers runs down the middle: from the fourth level on the middle holds something that
empties the column or ends the level (a hole, a hazard, a trap, a fail zone).

Sections with ChunkInverse may come mirrored from level 11 on, and a group with DeleteUnused then
keeps one of its alternatives at random (variant); a section with ChunkSaver keeps its layout.
Each gate's label names the treat it makes of a cone that went through every gate before it,
read from the unit template's product models (gates at the same z are the same step: the n-th
step along the track makes the n-th product, so the options of a fork keep their gates on the
same steps). The files keep the layout json.dump(indent=2) gives them. Run it again after
changing a level.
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
# The first levels, played before any upgrade and never again once past: they begin at once.
# The others begin where the longest column the upgrades start with ends, and end with a home
# stretch as long as the longest column the level can make (home_stretch).
LESSONS = 4
SPACING = 0.8  # from one entry of the column to the next
# Finish slots enough for every cone of the longest column, on a cone level as on a battle level:
# the n-th cone in pays the n-th of the unit's finish rewards, so both kinds of level pay by the
# same table.
SLOTS = 50
BATTLE_SLOTS = 70

# What each piece adds to a cone that passes it, for the signs over the options of a fork.
VALUE = {"templates/gate": 2, "templates/machine_scoop": 2, "templates/machine_softserve": 2,
         "templates/machine_syrup": 2, "templates/machine_swirl": 4, "templates/sprinkler": 2,
         "templates/sprinkle_shower": 2}
# Machines whose strands are drawn one per cone in a fork's options.
STRANDS = ("softserve", "syrup", "swirl")
GEAR = {"templates/sword_pickup": "SWORD", "templates/shield_pickup": "SHIELD",
        "templates/helmet_pickup": "HELMET", "templates/bow_pickup": "BOW"}


class Level:
    def __init__(self, name):
        self.root = {"name": name, "children": []}
        self.home = None  # where the home stretch begins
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

    def group(self, name, components=()):
        """A named group of pieces. Use it as `with lv.group(...):`."""
        level = self

        class Scope:
            def __enter__(self):
                g = level.put({"name": name, "children": []})
                if components:
                    g["components"] = list(components)
                level.stack.append(g["children"])
                return g

            def __exit__(self, *exc):
                level.stack.pop()
        return Scope()

    # --- sections --------------------------------------------------------------------------------
    def section(self, behaviour):
        """A group of pieces: "ChunkInverse" (mirrored at random on later levels) or
        "ChunkSaver" (kept as made). Use it as `with lv.section(...):`."""
        return self.group(self._name("Section"), [{"type": behaviour}])

    def variant(self, kind, make_each, xs):
        """Alternatives of one piece (DeleteUnused): the first stays up to level 10, later one at
        random. `make_each(x)` places a piece at x."""
        with self.group(self._name(kind + "Choice"), [{"type": "DeleteUnused"}]):
            for i, x in enumerate(xs):
                o = make_each(x)
                if i > 0:
                    o["active"] = False

    def fork(self, z, richer, plainer):
        """Two options side by side for the player to choose between: `richer` and `plainer`
        each place one option's pieces (the richer one pays more to a player who takes it). Each
        option is a group of its own, Fork<n>Richer and Fork<n>Plainer, with a sign a little
        after z over its pieces saying what it gives (clear of a gate's label just before)."""
        n = self.count.get("Fork", 0)
        self.count["Fork"] = n + 1
        for role, make in (("Richer", richer), ("Plainer", plainer)):
            with self.group("Fork%d%s" % (n, role)) as g:
                make()
                # A seller counts where its intake is, over the outer lane.
                xs = [o["transform"]["position"][0] * (2.0 / 3.2
                                                       if o["instance"] == "templates/seller"
                                                       else 1)
                      for o in g["children"] if "instance" in o]
                x = sum(xs) / len(xs) if xs else 0
                # The sign says what a seller of the option does: the seller's own label would
                # stand right under it.
                for o in g["children"]:
                    if o.get("instance") == "templates/seller":
                        o["children"] = {"Label": {"active": False}}
                sign = self.inst("sign", "Sign", (x, 0, z + 4))
                sign["children"] = {"Label": {"children": {"Text": {"components": {
                    "Text": {"text": describe(g["children"])}}}}}}

    def sign(self, x, z, text):
        o = self.inst("sign", "Sign", (x, 0, z))
        o["children"] = {"Label": {"children": {"Text": {"components": {"Text": {"text": text}}}}}}
        return o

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

    def slalom(self, z, n, step, first=1):
        """`n` fail zones, `step` apart, on alternate sides from side `first` (+1 right): the
        way past swings from one edge of the track to the other."""
        for i in range(n):
            self.fail(0.6 * first * (-1) ** i, z + step * i)

    def seller(self, side, z):
        """A seller beside the track, its intake over the outer lane of that side (+1 right).
        It buys every cone that passes the intake, for the cone's price: less than the cone
        would bring at the finish."""
        o = self.inst("seller", "Seller", (3.2 * side, 0, z))
        o["transform"]["scale"] = [side, 1, 1]
        return o

    def narrow(self, z, opening):
        """Hazards side by side that leave one way through, about two cones wide, at `opening`
        (never the middle)."""
        for x in (opening - 1.6, opening + 1.6):
            if abs(x) <= 2.2:
                self.hazard(x, z)

    def divider(self, a, b, step=2.0):
        """Hazards down the middle from z = a to b: the two sides of a fork."""
        z = a
        while z <= b + 1e-6:
            self.hazard(C, z)
            z += step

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
    def home_stretch(self, z, treat="gate"):
        """The last stretch before the end line, from z: cones and a treat down the middle and
        nothing that harms. Once the column's front reaches the end line the ending begins and
        the column runs down the middle on its own, however long it is: this stretch is as long
        as the longest column the level can make (the upgrade's units, and every cone and
        soldier the level holds joining them). `treat`: "gate", "scoops" or "sprinkles". Returns
        the end line's z."""
        self.home = z
        self.cones(C, z + 3, 3)
        if treat == "gate":
            self.gate(C, z + 12)
        elif treat == "scoops":
            self.scoops(C, z + 10)
        else:
            self.machine("sprinkler", z + 12, C)
        self.cones(C, z + 17, 2)
        joining = count(self.root["children"], ("templates/unit", "templates/soldier"))
        return z + round(SPACING * (1 + units_max() + joining) + 2)

    def finish(self, end, slots=SLOTS, fans=False):
        """The end line at z = end, the finish slots after it and the splash zone beyond (for a
        column longer than the slots); returns where the track may stop. (The end line's trigger
        reaches 60 on from the line, over the finish and the battle field: a soldier the column
        takes in once its front is past the line, and so puts past it, is in the ending zone all
        the same and goes to the battle.)"""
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

    def battle_finish(self, end, slots=BATTLE_SLOTS):
        """A combat level's end: the line and a row of slots enough for every cone the longest
        column can bring, and the field beyond them; returns where the battle stands. No splash
        zone here (the fighters would take it for an enemy), so a cone with no slot left would
        run on with the leader for ever: there is one for every cone the longest column holds
        (the unit template's finish rewards go as far)."""
        self.inst("end_line", "EndLine", (0, 1, end))
        for i in range(slots):
            self.inst("finish_slot", "Slot", (0, 0.3, end + 1.6 + 1.1 * i))
        return end + 1.6 + 1.1 * slots + 6

    def battle(self, end, enemies=None, boss=None, gaps=()):
        """A combat level's finish from its end line at `end` (battle_finish), and who stands on
        the field: rows of `enemies`, or a boss with `boss` health. Returns what a level returns:
        where its track stops, that it needs a floor, and the gaps its bridges leave."""
        field = self.battle_finish(end)
        if boss:
            self.boss(field + 4, boss)
        else:
            self.enemies(field, enemies)
        return field + 30, True, gaps

    def enemies(self, z, rows):
        """Rows of enemies from z on, each row a list of x."""
        for r, xs in enumerate(rows):
            for x in xs:
                self.inst("enemy", "Enemy", (x, 0, z + 3 * r))

    def boss(self, z, health, damage=90):
        o = self.inst("boss", "Boss", (0, 0, z))
        o["components"] = {"BossController": {"health": health, "damage": damage}}
        return o


# --- the options of a fork: lv.fork(z, richer, plainer) ------------------------------------------
def treats(lv, x, z, cones=7, treat="sprinkler"):
    """The richer option: cones on lane x from z, then two treats over that lane for every cone
    of the column that follows it: a machine (`treat`) and a gate."""
    def place():
        lv.cones(x, z, cones)
        at = z + 1.2 * cones + 1
        lv.machine(treat, at, x, separate=True if treat in STRANDS else None)
        lv.gate(x, at + 5)
    return place


def guarded(lv, x, z, **treat):
    """The richer option behind a hazard: treats on the outer lane of x's side, more cones than
    an open lane offers, and a hazard in the middle before them, so the column must be over
    there early to get there whole."""
    side = 1 if x > 0 else -1

    def place():
        lv.hazard(C, z - 2)
        treats(lv, 1.5 * side, z, cones=10, **treat)()
    return place


def few(lv, x, z, n=1, pad=None):
    """The plainer option: a cone on lane x, and a gear pad after it."""
    def place():
        lv.cones(x, z, n)
        if pad:
            lv.pad(pad, SL if x < 0 else SR, z + 1.2 * n + 2)
    return place


def sold(lv, side, z):
    """The plainer option: two cones on the outer lane of `side` and a seller just after them,
    whose counter takes the cones of a column that follows them."""
    def place():
        lv.cones(1.5 * side, z, 2)
        lv.seller(side, z + 5)
    return place


def recruits(lv, x, z, pad):
    """The plainer option: soldiers on lane x and a gear pad for them; they fight at the end but
    bring nothing to the finish."""
    def place():
        lv.soldiers(x, z, 3)
        lv.pad(pad, x, z + 5)
    return place


def bridge_gap(z, planks):
    return z, z + 0.8 * planks


def describe(pieces):
    """What an option of a fork gives, as its sign says it: the cones or soldiers that join, what
    a cone gains on the way, the gear, and a seller that buys the column's cones."""
    found = {}

    def walk(nodes):
        for o in nodes:
            t = o.get("instance")
            if t:
                found[t] = found.get(t, 0) + 1
            if isinstance(o.get("children"), list):
                walk(o["children"])
    walk(pieces)
    lines = []
    gained = []
    for templ, one in (("templates/unit", "CONE"), ("templates/soldier", "SOLDIER")):
        n = found.get(templ, 0)
        if n:
            gained.append("+%d %s%s" % (n, one, "S" if n > 1 else ""))
    if gained:
        lines.append(" ".join(gained))
    value = sum(v * found.get(t, 0) for t, v in VALUE.items())
    value += 2 if found.get("templates/scoop") else 0
    if value:
        lines.append("+%d $ A CONE" % value)
    gear = [name for t, name in GEAR.items() if found.get(t)]
    if gear:
        lines.append("+ " + " + ".join(gear))
    if found.get("templates/seller"):
        lines.append("SELLS YOUR CONES")
    return "\n".join(lines[:2]) if lines else "NOTHING"


# === the levels ==================================================================================
# Fail zones that swing the way from one edge of the track to the other (slalom) are what a level
# asks most of a player: the closer together, the quicker the hands must be. Steps of 9.6 and
# more ask little, 9.2 asks some care, 9.0 and less ask a quick player.
EASY, STEADY, QUICK, SHARP = 9.6, 9.2, 9.0, 8.8

# --- four short lessons --------------------------------------------------------------------------

def collect(lv):
    """Steer to collect: cones wait on every lane; a few in the middle, most beside it."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 13, 4)
    lv.cones(L1, 21, 4)
    lv.cones(R2, 29, 4)
    lv.cones(L2, 37, 4)
    lv.obstacle(2.2, 18)
    lv.obstacle(-2.2, 34)
    return lv.finish(48, slots=14)


def first_gate(lv):
    """A gate: each one turns every cone that runs through it into a dearer treat."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 4)
    lv.gate(R1, 20)
    lv.cones(L1, 26, 4)
    lv.gate(L1, 34)
    lv.cones(R1, 40, 3)
    lv.gate(C, 47)
    return lv.finish(54, slots=14)


def scoop_machine(lv):
    """A scoop machine presses scoops onto the lane under it; loose scoops wait further on."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 5)
    lv.machine("scoop", 21, R1)
    lv.cones(L1, 28, 4)
    lv.scoops(L1, 35)
    lv.gate(C, 44)
    lv.obstacle(2.2, 30)
    return lv.finish(52, slots=14)


def first_hole(lv):
    """A hole across the middle: the cones that run into it are gone."""
    lv.cones(C, 6, 4)
    lv.cones(L1, 13, 4)
    lv.gate(L1, 21)
    lv.hole(C, 28)
    lv.cones(R2, 33, 4)
    lv.gate(R1, 42)
    return lv.finish(50, slots=14)


# --- the game: one new thing at a time -----------------------------------------------------------

def seller_lane(lv):
    """A seller buys the cones that pass its counter, for less than they would bring at the
    finish: the cones and the gate on the other side are worth more. Then a first fail zone on
    each side."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.gate(L1, 20)
    lv.fork(26, treats(lv, L1, 28), sold(lv, 1, 28))
    lv.hole(C, 43)
    lv.cones(L2, 47, 3)
    lv.slalom(54, 2, SHARP, first=-1)
    return lv.finish(lv.home_stretch(68), fans=True)


def first_soldiers(lv):
    """Soldiers join the column, pads arm them, and they fight at the end; the cones on the
    other side of the fork pay at the finish."""
    lv.cones(C, 5, 2)
    lv.soldiers(C, 10, 2)
    lv.soldiers(SL, 15, 3)
    lv.pad("sword", SL, 21)
    lv.fork(25, treats(lv, L1, 27), recruits(lv, SR, 27, "shield"))
    lv.slalom(44, 2, QUICK)
    return lv.battle(lv.home_stretch(56), enemies=[[-0.8, 0.8], [0]])


def first_bridge(lv):
    """A bridge: soldiers lie across its planks so the others get over the pit."""
    gap = [bridge_gap(36, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(C, 10, 2)
    lv.soldiers(SR, 14, 4)
    lv.pad("sword", SR, 20)
    lv.slalom(24, 2, SHARP, first=-1)
    lv.bridge(-1.2, 36, 3)
    lv.fork(41, treats(lv, L1, 43), recruits(lv, SR, 43, "helmet"))
    return lv.battle(lv.home_stretch(58), enemies=[[-0.8, 0.8], [0]], gaps=gap)


def first_boss(lv):
    """A battle against a boss: quick taps make the soldiers strike faster."""
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 10, 4)
    lv.pad("sword", SL, 16)
    lv.soldiers(SR, 20, 3)
    lv.pad("shield", SR, 25)
    lv.trap(C, 30)
    lv.fork(33, treats(lv, L1, 35), few(lv, R2, 35, pad="bow"))
    lv.slalom(48, 3, STEADY)
    return lv.battle(lv.home_stretch(71), boss=350)


def guarded_gates(lv):
    """Gates and scoops; the richer lane has a hazard at its mouth."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.scoops(L1, 20)
    lv.fork(26, guarded(lv, R1, 30), few(lv, L2, 30))
    lv.hazard(C, 43)
    lv.cones(L1, 46, 4)
    lv.gate(L1, 53)
    lv.slalom(58, 3, QUICK)
    return lv.finish(lv.home_stretch(81, treat="scoops"))


def soft_serve(lv):
    """Soft serve on each cone under the nozzle; a seller tempts on the other side."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("softserve", 22, R1, separate=True)
    lv.slalom(28, 2, STEADY)
    lv.fork(40, treats(lv, R1, 42), sold(lv, -1, 42))
    lv.slalom(60, 2, QUICK, first=-1)
    return lv.finish(lv.home_stretch(72), fans=True)


def syrup_narrow(lv):
    """Syrup over the column, then a narrow way; the far half may come mirrored."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.machine("syrup", 22, L1, separate=False)
    with lv.section("ChunkInverse"):
        lv.narrow(30, L2)
        lv.fork(34, treats(lv, L1, 36), few(lv, R2, 36))
        lv.variant("Hazard", lambda x: lv.hazard(x, 49), [C, R1])
        lv.slalom(54, 3, QUICK)
    return lv.finish(lv.home_stretch(76))


def traps_and_enemies(lv):
    """Enemies behind traps: arm the soldiers on the side lanes."""
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 4)
    lv.pad("sword", SR, 15)
    lv.trap(C, 19)
    lv.soldiers(SL, 23, 4)
    lv.pad("shield", SL, 29)
    with lv.section("ChunkInverse"):
        lv.slalom(32, 2, STEADY)
        lv.fork(44, treats(lv, R1, 46), recruits(lv, SL, 46, "helmet"))
        lv.slalom(60, 3, STEADY, first=-1)
    return lv.battle(lv.home_stretch(83), enemies=[[-1, 0, 1], [0]])


def scoop_and_swirl(lv):
    """A scoop press, then a swirl of soft serve and syrup; holes narrow the way."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("scoop", 22, R1)
    lv.hole(C, 30)
    lv.cones(L2, 34, 5)
    lv.fork(41, treats(lv, L1, 43, treat="swirl"), few(lv, R2, 43))
    with lv.section("ChunkInverse"):
        lv.hole(R2, 52)
        lv.slalom(57, 4, QUICK)
    return lv.finish(lv.home_stretch(89), fans=True)


def sprinkles(lv):
    """Sprinkles by rays and by a shower; fail zones close the middle."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("sprinkler", 22, R1)
    lv.slalom(28, 2, QUICK, first=-1)
    with lv.section("ChunkInverse"):
        lv.fork(41, treats(lv, L1, 43, treat="sprinkle_shower"), few(lv, R2, 43))
        lv.variant("Gate", lambda x: lv.gate(x, 59), [L2, L1])
        lv.slalom(63, 3, STEADY)
    lv.seller(-1, 72)
    return lv.finish(lv.home_stretch(86, treat="sprinkles"))


def boss_bridge(lv):
    """A boss with more health; a bridge on the way there."""
    gap = [bridge_gap(40, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 4)
    lv.pad("sword", SL, 15)
    lv.soldiers(SR, 20, 4)
    lv.pad("shield", SR, 26)
    lv.slalom(30, 2, STEADY, first=-1)
    lv.bridge(1.2, 40, 3)
    lv.fork(45, treats(lv, L1, 47), recruits(lv, SR, 47, "bow"))
    lv.slalom(59, 3, QUICK)
    return lv.battle(lv.home_stretch(82), boss=420, gaps=gap)


def long_run(lv):
    """A long run: gates guarded by hazards, a seller, holes and fail zones in the middle."""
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
        lv.variant("Hole", lambda x: lv.hole(x, 74), [L2, R2])
    with lv.section("ChunkInverse"):
        lv.fork(79, guarded(lv, R1, 83), few(lv, L2, 83))
        lv.slalom(96, 3, QUICK, first=-1)
    return lv.finish(lv.home_stretch(119), fans=True)


def soldiers_and_cones(lv):
    """Soldiers and cones mixed; a bridge at the side, enemies in two rows."""
    gap = [bridge_gap(42, 4)]
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 5)
    lv.pad("sword", SR, 16)
    lv.trap(C, 21)
    lv.soldiers(SL, 25, 5)
    lv.pad("shield", SL, 32)
    lv.fail(0.6, 37)
    lv.bridge(-1.2, 42, 4)
    with lv.section("ChunkInverse"):
        lv.fork(49, treats(lv, L1, 51), recruits(lv, SR, 51, "bow"))
        lv.trap(C, 62)
        lv.slalom(68, 3, QUICK)
    return lv.battle(lv.home_stretch(90), enemies=[[-1, 1], [-0.5, 0.5]], gaps=gap)


def narrow_ways(lv):
    """Narrow ways: hazards leave one lane open at a time."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.narrow(22, L2)
    lv.cones(R1, 28, 5)
    with lv.section("ChunkInverse"):
        lv.narrow(38, R2)
        lv.machine("softserve", 44, R1, separate=False)
        lv.cones(R1, 46, 4)
        lv.variant("Hazard", lambda x: lv.hazard(x, 53), [C, L1])
        lv.gate(R1, 57)
    lv.fork(61, treats(lv, L1, 63), few(lv, R2, 63))
    lv.slalom(80, 4, QUICK)
    return lv.finish(lv.home_stretch(112))


def three_toppings(lv):
    """Scoops, syrup and sprinkles on one run, with a seller near the end of it."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.scoops(R1, 20)
    lv.hazard(C, 26)
    lv.cones(L1, 30, 5)
    lv.machine("syrup", 38, L1, separate=True)
    with lv.section("ChunkInverse"):
        lv.hole(C, 46)
        lv.slalom(50, 2, QUICK, first=-1)
        lv.cones(R2, 52, 3)
        lv.machine("sprinkler", 62, R2)
        lv.gate(R1, 68)
    lv.fork(72, treats(lv, R1, 74), sold(lv, -1, 74))
    lv.slalom(90, 3, QUICK, first=-1)
    return lv.finish(lv.home_stretch(113), fans=True)


def boss_and_traps(lv):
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
        lv.slalom(49, 5, QUICK, first=-1)
    lv.fork(88, treats(lv, L1, 90), few(lv, R2, 90))
    return lv.battle(lv.home_stretch(108), boss=500)


def longest_cone_run(lv):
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
        lv.variant("Gate", lambda x: lv.gate(x, 66), [R1, L1])
    with lv.section("ChunkInverse"):
        lv.cones(L1, 72, 5)
        lv.machine("sprinkle_shower", 80, L1)
        lv.slalom(86, 2, QUICK)
    with lv.section("ChunkSaver"):
        lv.fork(100, treats(lv, L1, 104), few(lv, R2, 104))
        lv.slalom(117, 2, QUICK)
    return lv.finish(lv.home_stretch(129), fans=True)


def two_bridges(lv):
    """Two bridges to cross and enemies at the end."""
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
    lv.fork(58, treats(lv, L1, 60), recruits(lv, SR, 60, "bow"))
    lv.slalom(77, 3, QUICK)
    return lv.battle(lv.home_stretch(99), enemies=[[-0.6, 0.6]], gaps=gaps)


def zigzag(lv):
    """Narrow ways and fail zones: the way zigzags from side to side."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.narrow(22, R2)
    lv.gate(R2, 26)
    with lv.section("ChunkInverse"):
        lv.cones(L1, 30, 5)
        lv.narrow(38, L1)
        lv.machine("swirl", 44, L1, separate=False)
        lv.variant("Hazard", lambda x: lv.hazard(x, 50), [C, R2])
        lv.gate(L1, 54)
    with lv.section("ChunkInverse"):
        lv.slalom(60, 5, QUICK, first=-1)
        lv.fork(98, treats(lv, R1, 100), sold(lv, -1, 100))
    return lv.finish(lv.home_stretch(118), fans=True)


def great_boss(lv):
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
        lv.fork(51, treats(lv, L1, 53), recruits(lv, SR, 53, "bow"))
        lv.slalom(70, 5, QUICK)
    return lv.battle(lv.home_stretch(110), boss=500, gaps=gap)


# --- the game asks more: slaloms, fields of holes, several forks ---------------------------------

def first_slalom(lv):
    """Fail zones on alternate sides: the way swings from edge to edge; cones wait in each
    corner."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.gate(L1, 20)
    with lv.section("ChunkInverse"):
        lv.slalom(26, 5, QUICK)
        lv.cones(L2, 28, 2)
        lv.cones(R2, 37, 2)
        lv.cones(L2, 46, 2)
    lv.fork(67, treats(lv, L1, 69), few(lv, R2, 69))
    return lv.finish(lv.home_stretch(85))


def field_of_holes(lv):
    """Holes one after the other over most of the track: the way stays along one edge, and the
    richer lane of the fork after them is on that side."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 5)
    lv.machine("scoop", 20, R1)
    with lv.section("ChunkInverse"):
        lv.hole(L1, 28)
        lv.hole(C, 35)
        lv.cones(R2, 37, 3)
        lv.hole(L2, 43)
        lv.hole(C, 50)
        lv.fork(54, treats(lv, R1, 56), few(lv, L2, 56))
        lv.slalom(68, 4, QUICK, first=-1)
    return lv.finish(lv.home_stretch(98))


def sellers_both_sides(lv):
    """Sellers on both sides: keep to the middle lanes, then a slalom."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.gate(L1, 19)
    lv.seller(1, 24)
    lv.seller(-1, 30)
    lv.cones(R1, 26, 4)
    lv.hazard(C, 34)
    with lv.section("ChunkInverse"):
        lv.fork(38, treats(lv, L1, 40, treat="softserve"), sold(lv, 1, 40))
        lv.slalom(57, 4, QUICK)
    return lv.finish(lv.home_stretch(91), fans=True)


def boss_two_bridges(lv):
    """A boss behind two bridges on opposite sides."""
    gaps = [bridge_gap(26, 3), bridge_gap(44, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 6)
    lv.pad("sword", SL, 17)
    lv.fail(0.6, 21)
    lv.bridge(-1.2, 26, 3)
    lv.soldiers(SR, 31, 4)
    lv.pad("shield", SR, 37)
    lv.fail(-0.6, 40)
    lv.bridge(1.2, 44, 3)
    lv.fork(49, treats(lv, L1, 51), recruits(lv, SR, 51, "helmet"))
    lv.slalom(68, 4, QUICK)
    return lv.battle(lv.home_stretch(99), boss=450, gaps=gaps)


def two_forks(lv):
    """Two forks one after the other, hazards down the middle between their options: the
    richer lanes are on the same side, the second beside a seller."""
    lv.cones(C, 6, 3)
    with lv.section("ChunkInverse"):
        lv.cones(L1, 12, 5)
        lv.machine("syrup", 20, L1, separate=True)
        lv.fork(26, guarded(lv, L1, 30), few(lv, R2, 30))
        lv.divider(30, 40)
        lv.fork(46, treats(lv, L1, 48), sold(lv, 1, 48))
        lv.divider(48, 58)
        lv.slalom(64, 3, QUICK)
    return lv.finish(lv.home_stretch(86))


def machines_over_hazards(lv):
    """Every machine has a hazard under its neighbour lane: toppings for a steady hand."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.machine("scoop", 22, L1)
    lv.hazard(R1, 22)
    with lv.section("ChunkInverse"):
        lv.machine("softserve", 30, R1, separate=True)
        lv.hazard(L1, 30)
        lv.cones(R1, 33, 3)
        lv.machine("sprinkler", 39, R1)
        lv.hazard(L2, 39)
        lv.hazard(C, 44)
    lv.fork(48, treats(lv, R1, 50, treat="syrup"), few(lv, L2, 50))
    lv.slalom(66, 4, QUICK, first=-1)
    return lv.finish(lv.home_stretch(97, treat="scoops"), fans=True)


def enemies_slalom(lv):
    """Soldiers through a slalom of fail zones and traps, enemies at the end."""
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 5)
    lv.pad("sword", SL, 16)
    lv.trap(C, 20)
    lv.soldiers(SR, 23, 4)
    lv.pad("shield", SR, 29)
    with lv.section("ChunkInverse"):
        lv.trap(C, 33)
        lv.trap(R2, 33)
        lv.slalom(40, 5, STEADY)
    lv.fork(80, treats(lv, R1, 82), recruits(lv, SL, 82, "helmet"))
    return lv.battle(lv.home_stretch(99), enemies=[[-1, 0, 1], [-0.5, 0.5]])


def funnel(lv):
    """Fail zones that leave a way which moves: first on the left, then the right, then the
    left again, closer each time."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.gate(L1, 19)
    with lv.section("ChunkInverse"):
        lv.fail(0.6, 25)
        lv.cones(L2, 27, 3)
        lv.fail(-0.6, 25 + EASY)
        lv.cones(R2, 36, 3)
        lv.fail(0.6, 25 + EASY + STEADY)
        lv.fail(-0.6, 25 + EASY + STEADY + QUICK)
        lv.fail(0.6, 25 + EASY + STEADY + 2 * QUICK)
        lv.fail(-0.6, 25 + EASY + STEADY + 2 * QUICK + SHARP)
        lv.fork(76, treats(lv, R1, 78), few(lv, L2, 78))
    return lv.finish(lv.home_stretch(94))


def three_forks(lv):
    """A long run with three forks: a hazard, a seller and a fail zone stand by the richer
    lanes."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 5)
    lv.machine("scoop", 20, L1)
    lv.fork(26, guarded(lv, R1, 30), few(lv, L2, 30))
    with lv.section("ChunkInverse"):
        lv.hole(L1, 42)
        lv.fork(46, treats(lv, R1, 48), sold(lv, -1, 48))
        lv.slalom(62, 2, QUICK, first=-1)
    with lv.section("ChunkInverse"):
        lv.fork(76, treats(lv, L1, 78, treat="sprinkler"), few(lv, R2, 78))
        lv.slalom(90, 4, QUICK)
    return lv.finish(lv.home_stretch(120), fans=True)


def bridges_and_holes(lv):
    """Holes for the cones and a bridge for the soldiers, enemies at the end."""
    gap = [bridge_gap(40, 3)]
    lv.cones(C, 5, 2)
    lv.cones(R1, 9, 4)
    lv.soldiers(SL, 14, 5)
    lv.pad("sword", SL, 21)
    lv.hole(R1, 26)
    lv.hole(C, 32)
    lv.soldiers(SR, 35, 3)
    lv.bridge(1.2, 40, 3)
    with lv.section("ChunkInverse"):
        lv.hole(L1, 46)
        lv.fork(50, treats(lv, R1, 52), recruits(lv, SL, 52, "shield"))
        lv.trap(L1, 63)
        lv.slalom(69, 4, QUICK, first=-1)
    return lv.battle(lv.home_stretch(100), enemies=[[-1, 1], [0]], gaps=gap)


def fast_zigzag(lv):
    """Narrow ways on alternate sides, far enough apart for the longest column to get from one
    to the next, then a slalom."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.gate(R1, 20)
    with lv.section("ChunkInverse"):
        lv.narrow(26, R2)
        lv.cones(R2, 30, 3)
        lv.narrow(62, L2)
        lv.fork(68, treats(lv, L2, 70), few(lv, R2, 70))
        lv.slalom(82, 5, QUICK)
    return lv.finish(lv.home_stretch(122))


def boss_gauntlet(lv):
    """A boss after a gauntlet of traps on every lane but one."""
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 6)
    lv.pad("sword", SR, 17)
    lv.soldiers(SL, 20, 5)
    lv.pad("shield", SL, 27)
    with lv.section("ChunkInverse"):
        lv.trap(C, 31)
        lv.trap(R2, 31)
        lv.trap(R1, 37)
        lv.trap(C, 43)
        lv.trap(R2, 43)
        lv.slalom(52, 5, QUICK)
    lv.fork(91, treats(lv, L1, 93), recruits(lv, SR, 93, "helmet"))
    return lv.battle(lv.home_stretch(111), boss=520)


def sprinkles_and_holes(lv):
    """Sprinkles, then holes one after the other that leave the way along one edge, and syrup
    on that side."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.machine("sprinkle_shower", 22, L1)
    with lv.section("ChunkInverse"):
        lv.hole(L1, 29)
        lv.hole(C, 37)
        lv.cones(R2, 39, 3)
        lv.hole(L2, 45)
        lv.fork(54, treats(lv, R1, 56, treat="syrup"), few(lv, L2, 56))
        lv.slalom(67, 4, QUICK, first=-1)
    return lv.finish(lv.home_stretch(97, treat="sprinkles"), fans=True)


def seller_before_traps(lv):
    """A seller before a field of traps that leaves one edge of the track open: cones kept
    whole through it are worth more at the finish than the seller pays."""
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 5)
    lv.pad("sword", SL, 16)
    lv.cones(R1, 20, 4)
    lv.gate(R1, 26)
    lv.fork(30, treats(lv, L1, 32), sold(lv, 1, 32))
    with lv.section("ChunkInverse"):
        lv.trap(R2, 44)
        lv.trap(C, 44)
        lv.trap(R1, 50)
        lv.trap(C, 56)
        lv.trap(R2, 56)
        lv.slalom(64, 5, QUICK)
    return lv.battle(lv.home_stretch(105), enemies=[[-0.8, 0.8], [0]])


def enemies_bridge_fails(lv):
    """A bridge between fail zones, enemies at the end."""
    gap = [bridge_gap(36, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SR, 9, 6)
    lv.pad("sword", SR, 17)
    lv.fail(-0.6, 22)
    lv.soldiers(SL, 25, 4)
    lv.pad("shield", SL, 31)
    lv.bridge(-1.2, 36, 3)
    lv.fail(0.6, 41)
    with lv.section("ChunkInverse"):
        lv.fork(45, treats(lv, R1, 47), recruits(lv, SL, 47, "bow"))
        lv.slalom(63, 5, QUICK, first=-1)
    return lv.battle(lv.home_stretch(104), enemies=[[-1, 0, 1], [-0.5, 0.5]], gaps=gap)


def everything_run(lv):
    """Every topping, every danger: a long cone run."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("scoop", 22, R1)
    lv.hole(C, 28)
    lv.cones(L1, 32, 5)
    lv.machine("swirl", 40, L1, separate=True)
    with lv.section("ChunkInverse"):
        lv.narrow(48, R1)
        lv.cones(R1, 50, 4)
        lv.machine("sprinkler", 56, R1)
        lv.hazard(C, 61)
    with lv.section("ChunkInverse"):
        lv.fork(65, guarded(lv, L1, 69), sold(lv, 1, 69))
        lv.slalom(81, 5, QUICK)
    return lv.finish(lv.home_stretch(119), fans=True)


def tight_slalom(lv):
    """A tight slalom of fail zones with scoops in its corners, and a seller beside the richer
    lane after it."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("scoop", 20, R1)
    with lv.section("ChunkInverse"):
        lv.slalom(26, 5, QUICK, first=-1)
        for i, x in enumerate((R2, L2, R2, L2, R2)):
            lv.scoops(x, 28 + QUICK * i, 2)
        lv.fork(67, treats(lv, R1, 69, treat="softserve"), sold(lv, -1, 69))
    return lv.finish(lv.home_stretch(85))


def boss_last_stand(lv):
    """A strong boss behind a bridge, traps and a slalom."""
    gap = [bridge_gap(30, 3)]
    lv.cones(C, 5, 2)
    lv.soldiers(SL, 9, 6)
    lv.pad("sword", SL, 17)
    lv.fail(0.6, 22)
    lv.bridge(-1.2, 30, 3)
    lv.soldiers(SR, 35, 4)
    lv.pad("shield", SR, 41)
    with lv.section("ChunkInverse"):
        lv.slalom(45, 5, QUICK)
        lv.trap(C, 50)
    lv.fork(85, treats(lv, R1, 87), recruits(lv, SL, 87, "helmet"))
    return lv.battle(lv.home_stretch(99), boss=560, gaps=gap)


def holes_and_fails(lv):
    """Holes and fail zones in turn, each leaving the way on the other side."""
    lv.cones(C, 6, 3)
    lv.cones(R1, 12, 6)
    lv.machine("softserve", 21, R1, separate=False)
    with lv.section("ChunkInverse"):
        lv.hole(L1, 28)
        lv.fail(-0.6, 35)
        lv.cones(R2, 37, 3)
        lv.hole(R1, 43)
        lv.fail(0.6, 49)
    lv.fork(53, treats(lv, R1, 55), sold(lv, -1, 55))
    lv.slalom(67, 5, QUICK, first=-1)
    return lv.finish(lv.home_stretch(107), fans=True)


def grand_finale(lv):
    """The longest run of all: three forks, slaloms, holes and a seller."""
    lv.cones(C, 6, 3)
    lv.cones(L1, 12, 6)
    lv.machine("scoop", 22, L1)
    lv.fork(28, guarded(lv, R1, 32), few(lv, L2, 32))
    lv.slalom(45, 2, QUICK, first=-1)
    lv.fork(64, treats(lv, L1, 66, treat="swirl"), sold(lv, 1, 66))
    lv.narrow(78, L1)
    lv.slalom(84, 4, QUICK)
    lv.fork(116, treats(lv, R1, 118), few(lv, L2, 118))
    return lv.finish(lv.home_stretch(136), fans=True)


PLAY_ORDER = [
    # Four short lessons (never played again once past).
    collect, first_gate, scoop_machine, first_hole,
    # The game, one new thing at a time.
    seller_lane, first_soldiers, first_bridge, first_boss, guarded_gates, soft_serve,
    syrup_narrow, traps_and_enemies, scoop_and_swirl, sprinkles, boss_bridge, long_run,
    soldiers_and_cones, narrow_ways, three_toppings, boss_and_traps, longest_cone_run,
    two_bridges, zigzag, great_boss,
    # It asks more: slaloms, fields of holes, several forks.
    first_slalom, field_of_holes, sellers_both_sides, boss_two_bridges, two_forks,
    machines_over_hazards, enemies_slalom, funnel, three_forks, bridges_and_holes, fast_zigzag,
    boss_gauntlet, sprinkles_and_holes, seller_before_traps, enemies_bridge_fails, everything_run,
    tight_slalom, boss_last_stand, holes_and_fails, grand_finale,
]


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


# What empties a column or ends a level.
HARMS = ("templates/hole", "templates/hazard", "templates/trap", "templates/fail_zone",
         "templates/chasm")


def positions(nodes, kinds):
    """The z of every piece of these templates."""
    for o in nodes:
        if o.get("instance") in kinds:
            yield o["transform"]["position"][2]
        if isinstance(o.get("children"), list):
            yield from positions(o["children"], kinds)


def count(nodes, kinds):
    """How many of the pieces are of these templates."""
    n = 0
    for o in nodes:
        n += 1 if o.get("instance") in kinds else 0
        if isinstance(o.get("children"), list):
            n += count(o["children"], kinds)
    return n


def units_max():
    """The units upgrade's highest level: the most units a column starts a level with beside its
    leader (the scene controller's maxLevels, entry 3, written by screens_scene.py)."""
    scene = json.load(open(SCENE))
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "SceneController":
                return c["maxLevels"][3]
    raise SystemExit("levels.py: no scene controller in " + SCENE)


def shift(nodes, dz):
    """Moves every piece along the track by dz."""
    for o in nodes:
        if "transform" in o and "position" in o["transform"]:
            o["transform"]["position"][2] = round(o["transform"]["position"][2] + dz, 3)
        elif isinstance(o.get("children"), list):
            shift(o["children"], dz)


def build(make, number):
    name = "Level%02d" % number
    lv = Level(name)
    pieces = Level(name)  # what the level places, laid after its track
    made = make(pieces)
    length, ground, gaps = made if isinstance(made, tuple) else (made, False, ())
    if pieces.home is not None:
        harm = [z for z in positions(pieces.root["children"], HARMS)]
        if harm and max(harm) > pieces.home:
            raise SystemExit("levels.py: %s has something that harms at z %g, in its home stretch "
                             "(from %g)" % (make.__name__, max(harm), pieces.home))
    if number > LESSONS:
        # The column the upgrade starts with reaches this far down the track before the player
        # can steer: the level begins after it, with a few cones on the way there.
        start = round(SPACING * (1 + units_max()) + 1)
        shift(pieces.root["children"], start)
        length += start
        gaps = [(a + start, b + start) for a, b in gaps]
        pieces.cones(L1, 6, 3)
        pieces.cones(R1, 14, 3)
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
