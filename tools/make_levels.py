#!/usr/bin/env python3
"""Writes the shipped level records data/GameData/Levels/Level N.json (levels 1 to 60).

Levels 1-50 are in the older form: their enemy wave spawners (id 9) and road bends (id 13) are
stored as items. Levels 51-60 are in the newer form: spawners and bends are derived from the road
when the level loads, so they are not stored.

Every road has an even number of anchors: straight runs joined by quarter-turn bends, the first run
along +Z, then along X, then +Z again, and so on. The finish area stands at the end of the road.
Length, bends, gates, hazards and spawner settings grow with the level number.

The output is deterministic: the same tool writes the same bytes (a seeded generator of its own, no
dict or set order that could change, fixed rounding). Run it again after changing it and commit the
files it writes.

Adding an item kind: give it an entry in KINDS (its id from src/level/LevelItemTable.h and a function
that fills its per-item records), then let a placement step (place_* below) choose it.

Usage: tools/make_levels.py [--out FOLDER]
"""

import argparse
import json
import math
import os
import sys

# ---- level item ids (src/level/LevelItemTable.h, docs/levels.md) ----------------------------------
ENEMY_SPAWNER = 9
ENEMY_GROUP_SPAWNER = 10
SIDE_BUILDING = 11
COLLECTABLE_STICKMAN = 12
BEND = 13
ARITHMETIC_GATE = 14
HALF_MERGE_GATE = 15
FULL_MERGE_GATE = 73
FIRST_GUN = 16
GUN_COUNT = 13
METAL_BALL_SYSTEM = 37
FINISH_AREA = 53
GROUND = 54

FIRST_NEW_LEVEL = 51
LEVEL_COUNT = 60
BEND_SIZE = 10.0  # a bend moves 10 units along each axis
ROAD_HALF_WIDTH = 4.0

RECORD_KEYS = [
    "obstacleData", "doorData", "enemySpawnerData", "groupEnemySpawnerData", "gunData",
    "movingObstacleData", "rotateObject", "rotaterData", "gameSystemData", "metalBallData",
    "enemyTruckData", "poolSystemData", "SquashBallData", "enemyBridgeData",
]


class Rng:
    """splitmix64: small, fast and the same everywhere."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next() >> 11) / float(1 << 53)

    def int(self, lo, hi):
        """Integer in [lo, hi]."""
        return lo + self.next() % (hi - lo + 1)

    def choice(self, items):
        return items[self.next() % len(items)]


# ---- values as stored ------------------------------------------------------------------------------
def num(v, digits=3):
    v = round(float(v), digits)
    return 0.0 if v == 0 else v  # no "-0.0"


def vec(x, y, z):
    return {"x": num(x), "y": num(y), "z": num(z)}


def yaw_quat(deg):
    half = math.radians(deg) / 2.0
    return {"x": 0.0, "y": num(math.sin(half), 6), "z": 0.0, "w": num(math.cos(half), 6)}


def rotate_yaw(deg, v):
    """Turns (x, z) by a yaw (a positive yaw turns +Z towards +X)."""
    r = math.radians(deg)
    x, z = v
    return (x * math.cos(r) + z * math.sin(r), -x * math.sin(r) + z * math.cos(r))


def item(item_id, pos, yaw=0.0, scale=(1.0, 1.0, 1.0), **records):
    d = {
        "levelItemID": item_id,
        "transformSaveData": {
            "spawnPoint": vec(*pos),
            "spawnRotation": yaw_quat(yaw),
            "spawnScale": vec(*scale),
        },
    }
    for key in RECORD_KEYS:
        d[key] = records.get(key)
    return d


# ---- item kinds --------------------------------------------------------------------------------------
# Each hazard kind: id and the per-item records its template's components own (besides its identity).
def no_records(rng, tier):
    return {}


def moving_records(rng, tier):
    return {"movingObstacleData": {"isMovingRight": rng.int(0, 1) == 1}}


def rotating_records(rng, tier):
    return {"rotateObject": {"rotateSpeed": num(40 + 20 * tier + rng.int(0, 20)), "rotateVector": vec(0, 1, 0)}}


def squash_records(rng, tier):
    return {"SquashBallData": {"firstTimeDelay": num(rng.int(0, 4) * 0.5)}}


# (name, id, records, first level it appears in)
HAZARDS = [
    ("Hammer", 39, no_records, 2),
    ("Axe", 38, no_records, 4),
    ("Spike", 60, no_records, 6),
    ("MovedSpike", 46, no_records, 8),
    ("Thorn", 40, no_records, 10),
    ("MovingSaw", 47, moving_records, 12),
    ("HorizontalFirst", 44, moving_records, 14),
    ("TurningChopper", 43, rotating_records, 16),
    ("SquashBall", 61, squash_records, 18),
    ("HangerAxe", 41, no_records, 20),
    ("MovingSpike", 48, moving_records, 22),
    ("Saw", 58, no_records, 24),
    ("ThornPlatform", 42, no_records, 26),
    ("SpikedRotatePlatform", 59, rotating_records, 28),
    ("HorizontalSecond", 45, moving_records, 30),
    ("BallCylinder", 62, no_records, 32),
    ("Whirligig", 63, rotating_records, 34),
    ("Mine", 74, no_records, 36),
]


# ---- the road ------------------------------------------------------------------------------------------
class Run:
    """A straight run of the road: from start to end along a heading (yaw 0 = +Z, 90 = +X, -90 = -X)."""

    def __init__(self, start, end, yaw):
        self.start, self.end, self.yaw = start, end, yaw

    @property
    def length(self):
        return math.dist(self.start, self.end)

    def at(self, distance, lateral=0.0):
        """Point `distance` along the run, `lateral` to its right."""
        fx, fz = rotate_yaw(self.yaw, (0.0, 1.0))
        rx, rz = rotate_yaw(self.yaw, (1.0, 0.0))
        return (self.start[0] + fx * distance + rx * lateral, 0.0, self.start[2] + fz * distance + rz * lateral)


def build_road(rng, runs_count, run_length):
    """Anchors (an even number) and the runs between them."""
    anchors = [(0.0, 0.0, 0.0)]
    runs = []
    yaw = 0.0
    for r in range(runs_count):
        length = run_length + rng.int(0, 4) * 5.0
        start = anchors[-1]
        fx, fz = rotate_yaw(yaw, (0.0, 1.0))
        end = (start[0] + fx * length, 0.0, start[2] + fz * length)
        anchors.append(end)
        runs.append(Run(start, end, yaw))
        if r == runs_count - 1:
            break
        # Bend into the next run: from Z into X (either way), from X back into +Z.
        next_yaw = rng.choice([90.0, -90.0]) if yaw == 0.0 else 0.0
        nx, nz = rotate_yaw(next_yaw, (0.0, 1.0))
        anchors.append((end[0] + (fx + nx) * BEND_SIZE, 0.0, end[2] + (fz + nz) * BEND_SIZE))
        yaw = next_yaw
    return anchors, runs


def bend_angles(b, turn_point, destination, previous_anchor):
    """The angles the road generator records for bend b: (turn rotation, parent rotation)."""
    if b % 2 == 0:
        t = -1 if turn_point[0] < destination[0] else 1
        return t * 90.0, 0.0
    t = -1 if turn_point[2] < destination[2] else 1
    return t * 90.0 + 90.0, 90.0


# ---- the level -----------------------------------------------------------------------------------------
FIRST_SPAWNER_AHEAD = 55.0
BEND_SPAWNER_AHEAD = 40.0  # src/level/LevelBuilder.h kBendSpawnerAhead


def spawner_record(n):
    t = (n - 1) / (LEVEL_COUNT - 1)
    hard = max(0.0, (n - 20) / (LEVEL_COUNT - 20))  # past level 20 the waves toughen faster
    return {
        "enemySpawnRate": num(3.6 - 2.2 * t - 0.3 * hard),
        "enemySpeed": num(5.0 + 2.0 * t),
        # No big enemies in the first levels: a lone soldier cannot stop one.
        "bigEnemyPercent": num(0 if n < 4 else 10 + 55 * t),
        "bossPercent": num(0 if n < 8 else 5 + 20 * t),
        "bomberPercent": num(0 if n < 15 else 3 + 12 * t),
        "ninjaPercent": num(0 if n < 25 else 2 + 6 * t),
        "maxEnemyCount": int(4 + 14 * t + 3 * hard),
        "enemyLifeCount": 1 + int(1.6 * t) + int(1.5 * hard),
    }


def gate_record(rng, tier, n, first_run):
    """A pair of panels: one good, one bad (which side is which is drawn). Past level 20 more and more
    gates offer only the lesser of two losses."""
    hard = max(0.0, (n - 20) / (LEVEL_COUNT - 20))
    good = rng.choice([(0, float(rng.int(5, 10 + 10 * tier))), (2, float(rng.choice([2, 2, 3])))])
    bad = rng.choice([(1, float(rng.int(3, 5 + 5 * tier))), (3, 2.0)])
    if rng.uniform(0.0, 1.0) < 0.45 * hard and not first_run:  # the first run lets the crowd grow
        good = (1, float(rng.int(1, 2 + 3 * tier)))
    panels = [good, bad] if rng.int(0, 1) == 0 else [bad, good]
    glyphs = ["+", "-", "x", "\u00f7"]
    return {"singleDoors": [{"doorType": k, "doorValue": num(v), "operatorString": glyphs[k]} for k, v in panels]}


def opening_gate_record(rng, n):
    """The first gate of every level: two good panels, so the crowd has grown before the first fight."""
    panels = [(0, float(4 + rng.int(0, 2))), (2, 2.0)]
    if rng.int(0, 1) == 0:
        panels.reverse()
    glyphs = ["+", "-", "x", "\u00f7"]
    return {"singleDoors": [{"doorType": k, "doorValue": num(v), "operatorString": glyphs[k]} for k, v in panels]}


OPENING_GATE_AT = 10.0  # along the first run: reached before the first enemies arrive
FIRST_ITEMS_AT = 16.0  # the run's other items stand from here on


def make_level(n):
    rng = Rng(0x48454144 * 1000 + n)  # "HEAD"
    t = (n - 1) / (LEVEL_COUNT - 1)
    tier = 0 if n <= 10 else (1 if n <= 30 else 2)
    newer = n >= FIRST_NEW_LEVEL
    runs_count = 2 + min(3, (n - 1) // 10) if not newer else 3 + rng.int(0, 2)
    run_length = 50.0 + 40.0 * t
    anchors, runs = build_road(rng, runs_count, run_length)
    items = []

    # Ground under every run, buildings beside it.
    for run in runs:
        mid = run.at(run.length / 2.0)
        items.append(item(GROUND, mid, run.yaw, (0.3, 1.0, num(run.length / 40.0))))
    for run in runs:
        d = 10.0
        while d < run.length - 5.0:
            side = rng.choice([-1.0, 1.0])
            items.append(item(SIDE_BUILDING, run.at(d, side * (ROAD_HALF_WIDTH + 10.0)), run.yaw + 90.0 * side))
            d += 25.0 + rng.int(0, 3) * 5.0

    # Along the road, in road order: spawners and bends (older levels), gates, hazards, pick-ups.
    hazards = [h for h in HAZARDS if h[3] <= n]
    hazards_per_run = min(3, n // 8)
    gates_per_run = 1 + (1 if n > 20 else 0)
    spawner = spawner_record(n)
    if not newer:
        # Far enough ahead that the crowd meets its first gate before the first enemies.
        # It stands on the first run, short of the first bend (it glides on to 6 units before it).
        first_ahead = min(FIRST_SPAWNER_AHEAD, runs[0].length - 8.0)
        items.append(item(ENEMY_SPAWNER, (0.0, 0.0, first_ahead), 180.0, enemySpawnerData=spawner))
    items.append(item(ARITHMETIC_GATE, runs[0].at(OPENING_GATE_AT), runs[0].yaw, doorData=opening_gate_record(rng, n)))
    for r, run in enumerate(runs):
        slots = gates_per_run + hazards_per_run + 1
        first = FIRST_ITEMS_AT if r == 0 else 8.0
        step = (run.length - 4.0 - first) / slots
        kinds = ["gate"] * gates_per_run + ["hazard"] * hazards_per_run + ["pickup"]
        order = []
        while kinds:  # a drawn order of what stands along this run
            order.append(kinds.pop(rng.int(0, len(kinds) - 1)))
        for s, kind in enumerate(order):
            d = first + step * (s + 0.5)
            if kind == "gate":
                items.append(item(ARITHMETIC_GATE, run.at(d), run.yaw, doorData=gate_record(rng, tier, n, r == 0)))
            elif kind == "hazard" and hazards:
                name, hid, records, _ = rng.choice(hazards)
                rec = records(rng, tier)
                rec["obstacleData"] = {"obstacleId": hid}
                items.append(item(hid, run.at(d, rng.choice([-2.0, 0.0, 2.0])), run.yaw, **rec))
            elif kind == "pickup":
                if n >= 3 and rng.int(0, 2) == 0:
                    gun = rng.int(3, min(GUN_COUNT - 1, 3 + n // 5))
                    items.append(item(FIRST_GUN + gun, run.at(d), run.yaw))
                else:
                    for k in range(1 + tier):
                        items.append(item(COLLECTABLE_STICKMAN, run.at(d + k, -1.5 + 1.5 * k), run.yaw))
        if r < len(runs) - 1 and not newer:
            turn, destination = anchors[2 * r + 1], anchors[2 * r + 2]
            turn_rot, parent_rot = bend_angles(r, turn, destination, anchors[2 * r])
            dx, dz = rotate_yaw(-parent_rot, (destination[0] - turn[0], destination[2] - turn[2]))
            items.append(item(BEND, turn, parent_rot, rotaterData={
                "pos": vec(dx, 0.0, dz), "rot": yaw_quat(-turn_rot - parent_rot), "scale": vec(1, 1, 1)}))
            # The next stretch's spawner stands on it, ahead of where the crowd comes out of the bend,
            # turned round to face the crowd (it glides on to the stretch's end while it is active).
            hx, hz = rotate_yaw(-turn_rot, (0.0, 1.0))
            ahead = BEND_SPAWNER_AHEAD
            items.append(item(ENEMY_SPAWNER, (destination[0] + ahead * hx, 0.0, destination[2] + ahead * hz),
                              -turn_rot + 180.0, enemySpawnerData=spawner))

    items.extend(level_systems(n, runs, items))  # obstacles section below
    items.extend(merge_gates_and_packs(n, runs, items))  # below the obstacles section
    items.extend(set_pieces(n, runs, items))  # below the merge gates

    last = runs[-1]
    items.append(item(FINISH_AREA, anchors[-1], last.yaw))
    return {"levelItemDatas": items, "pathPointsData": {"points": [vec(*a) for a in anchors]}}


# ==== Level systems and early hazards (obstacles) ====================================================
# Dormant level systems (pits, fire walls, spike bridges, boilers, metal balls) and the sliding spike
# platform, placed into free stretches of the runs after everything above, with a generator of their
# own so the items above stay exactly as they were. Early levels (2-7), which get no hazard above, get
# one here. The templates are described in src/obstacles/ObstacleTemplates.h; every offset below is
# the template's (a floor button 2.5 units right of the item and 9-10 units before it, the crowd's
# trigger of a system 12-14 units before it, the metal ball 40 units ahead in one lane).
METAL_BALL = 37
LAVA_POOL = 66
FIRE_WALL = 67
SPIKE_POOL = 68
SPIKE_BRIDGE = 69
SPIKE_ROAD = 70
BOILER = 71
SPIKE_POOL_WITH_BUTTON = 75

SYSTEM_FIRST_AT = 24.0

# Items that stand on the road and need room around them (the rest are beside it or invisible).
NOT_ON_ROAD = {GROUND, SIDE_BUILDING, ENEMY_SPAWNER, BEND}
CLEARANCE = 2.0  # units kept free between two items along a run


def trigger_record(run, d, back):
    """The crowd's trigger of a system standing at distance d: world placement as stored."""
    return {"triggerPos": vec(*run.at(d - back)), "triggerRot": yaw_quat(run.yaw), "triggerScale": vec(1, 1, 1)}


def pool_records(kind):
    def records(rng, tier, run, d):
        rec = {"poolSystemData": dict(
            [("maxDropCount", num(3 + tier + rng.int(0, 1)))] + [("poolType", 1 if kind == SPIKE_POOL else 0)]
            + list(trigger_record(run, d, 14.0).items()))}
        return rec, 0.0
    return records


def system_trigger_records(back):
    def records(rng, tier, run, d):
        return {"gameSystemData": trigger_record(run, d, back)}, 0.0
    return records


def metal_ball_records(rng, tier, run, d):
    lane = rng.choice([-2.5, 2.5])  # the ball rolls at the crowd in this lane; the other side is free
    speed = 8.0 + 2.0 * tier + rng.int(0, 2)
    trigger = trigger_record(run, d, 0.0)
    return {"metalBallData": {
        "ballSpeed": num(speed),
        "rotateSpeed": num(math.degrees(speed / 1.5)),  # rolls on a ball of radius 1.5
        "metalBallPos": vec(*run.at(d + 40.0, lane)),
        "metalBallScale": vec(1, 1, 1),
        "metalBallRot": yaw_quat(run.yaw + 180.0),
        "triggerPos": trigger["triggerPos"],
        "triggerRot": trigger["triggerRot"],
        "triggerScale": trigger["triggerScale"],
    }}, 0.0


def plain_records(rng, tier, run, d):
    return {}, 0.0


def spike_road_records(rng, tier, run, d):
    return {"obstacleData": {"obstacleId": SPIKE_ROAD}}, 0.0


# (name, id, records, first level, stretches it needs relative to where it stands). A body stretch
# must be free road; a button stretch (the floor button's spot, marked True) must only be clear of
# hazards: a button beside a gate or a pick-up is fine, one under a hammer is not.
LEVEL_SYSTEMS = [
    ("LavaPool", LAVA_POOL, pool_records(LAVA_POOL), 3, [(-2.5, 2.5, False), (-10.0, -8.0, True)]),
    ("MetalBallSystem", METAL_BALL, metal_ball_records, 5, [(-1.0, 1.0, False), (38.0, 42.0, False)]),
    ("FireWall", FIRE_WALL, system_trigger_records(12.0), 9, [(-1.0, 1.0, False), (-9.0, -7.0, True)]),
    ("SpikePool", SPIKE_POOL, pool_records(SPIKE_POOL), 12, [(-2.5, 2.5, False), (-10.0, -8.0, True)]),
    ("SpikeBridge", SPIKE_BRIDGE, system_trigger_records(14.0), 15, [(-1.0, 1.0, False), (-11.0, -9.0, True)]),
    ("SpikeRoad", SPIKE_ROAD, spike_road_records, 18, [(-2.0, 2.0, False)]),
    ("SpikePoolWithButton", SPIKE_POOL_WITH_BUTTON, plain_records, 20, [(-2.5, 2.5, False), (-10.0, -8.0, True)]),
    ("Boiler", BOILER, plain_records, 25, [(-2.5, 2.5, False), (-9.0, -7.0, True)]),
]
EARLY_HAZARD_STRETCHES = [(-2.5, 2.5, False)]


def occupied_stretches(run, items):
    """Stretches (from, to, is a hazard) along the run already taken by items standing on it."""
    fx, fz = rotate_yaw(run.yaw, (0.0, 1.0))
    rx, rz = rotate_yaw(run.yaw, (1.0, 0.0))
    taken = []
    for it in items:
        if it["levelItemID"] in NOT_ON_ROAD:
            continue
        p = it["transformSaveData"]["spawnPoint"]
        dx, dz = p["x"] - run.start[0], p["z"] - run.start[2]
        along, lateral = dx * fx + dz * fz, dx * rx + dz * rz
        if -2.0 <= along <= run.length + 2.0 and abs(lateral) <= 6.0:
            taken.append((along - 2.0, along + 2.0, it.get("obstacleData") is not None))
    return taken


def free_spot(rng, run, taken, stretches, from_d=10.0):
    """A distance along the run, from `from_d` on, where every stretch (relative to it) is clear, or
    None."""
    first = min(s[0] for s in stretches)
    last = max(s[1] for s in stretches)

    def clear(d, lo, hi, button):
        return all(d + hi + CLEARANCE < a or d + lo - CLEARANCE > b for a, b, hazard in taken if hazard or not button)

    spots = []
    d = max(from_d, 10.0 - first)
    while d + last <= run.length - 8.0:
        if all(clear(d, lo, hi, button) for lo, hi, button in stretches):
            spots.append(d)
        d += 1.0
    return rng.choice(spots) if spots else None


def level_systems(n, runs, items):
    """The systems (and, in levels 2-7, the one hazard) of level n, to be added to its items."""
    rng = Rng(0x4F425354 * 1000 + n)  # "OBST"
    tier = 0 if n <= 10 else (1 if n <= 30 else 2)
    added = []
    taken = [occupied_stretches(run, items) for run in runs]

    wanted = []
    if 2 <= n <= 7:
        early = [h for h in HAZARDS if h[3] <= n]
        name, hid, records, _ = rng.choice(early)
        wanted.append(("hazard", hid, records))
    count = 0 if n < 3 else (1 if n < 15 else (2 if n < 35 else 3))
    kinds = [k for k in LEVEL_SYSTEMS if k[3] <= n]
    # The newest kind a level has unlocked comes first, so each one is seen soon after it appears.
    newest = max(kinds, key=lambda k: k[3]) if kinds else None
    for c in range(count):
        wanted.append(("system", newest if c == 0 and newest[3] >= n - 2 else rng.choice(kinds), None))

    for what, kind, records in wanted:
        stretches = EARLY_HAZARD_STRETCHES if what == "hazard" else kind[4]
        order = list(range(len(runs)))
        start = rng.int(0, len(runs) - 1)
        order = order[start:] + order[:start]
        for r in order:
            run = runs[r]
            # A system stands where the stretch's enemy stream already runs when the crowd sets it
            # off: its spawner starts 40 units into the stretch (55 on the first), so the first
            # enemies are past the first 20 or so units by the time the crowd gets there.
            d = free_spot(rng, run, taken[r], stretches, 10.0 if what == "hazard" else SYSTEM_FIRST_AT)
            if d is None:
                continue
            if what == "hazard":
                rec = records(rng, tier)
                rec["obstacleData"] = {"obstacleId": kind}
                added.append(item(kind, run.at(d, rng.choice([-2.0, 2.0])), run.yaw, **rec))
            else:
                rec, lateral = kind[2](rng, tier, run, d)
                added.append(item(kind[1], run.at(d, lateral), run.yaw, **rec))
            hazard = what == "hazard" or kind[1] in (METAL_BALL, SPIKE_ROAD)
            taken[r].extend((d + lo, d + hi, hazard) for lo, hi, _ in stretches)
            break
    return added


# ==== Merge gates and group packs =====================================================================
# Placed after the level systems, with a generator of their own. A merge spot holds both kinds of
# merge gate, the half gate (always open) and the full gate with its floor button 6 units before it:
# the remote setting "boss_gate_type" keeps one kind and removes the other, so every spot has its
# gate whichever kind the game runs with (the shipped setting keeps the full gates). A group pack
# stands idle on the road facing the crowd and runs at it once the crowd is within 30 units.
MERGE_STRETCHES = [(-1.0, 1.0, False), (-7.0, -5.0, True)]
PACK_STRETCHES = [(-2.0, 2.0, False)]
MERGE_FIRST_LEVEL = 6
PACK_FIRST_LEVEL = 11


def group_record(rng, n):
    t = (n - 1) / (LEVEL_COUNT - 1)
    return {
        "enemySpeed": num(6.0),
        "bigEnemyPercent": num(20 + 40 * t),
        "bossPercent": num(0 if n < 20 else 5 + 10 * t),
        "maxEnemyCount": 4 + n // 8 + rng.int(0, 2),
        "enemyLifeCount": 1 + int(2 * t),
    }


def merge_gates_and_packs(n, runs, items):
    rng = Rng(0x4D524745 * 1000 + n)  # "MRGE"
    taken = [occupied_stretches(run, items) for run in runs]
    added = []
    wanted = []
    # One level in three from level 6 on has a merge spot, one in three from level 8 on a pack.
    if n >= MERGE_FIRST_LEVEL and n % 3 == 0:
        wanted.append("merge")
    if n >= PACK_FIRST_LEVEL and n % 3 == 2:
        wanted.append("pack")
    for what in wanted:
        stretches = MERGE_STRETCHES if what == "merge" else PACK_STRETCHES
        # After the first run (the crowd has grown by then), past the first 20 units of a run.
        order = list(range(1 if len(runs) > 1 else 0, len(runs)))
        start = rng.int(0, len(order) - 1)
        order = order[start:] + order[:start]
        for r in order:
            run = runs[r]
            d = free_spot(rng, run, taken[r], stretches, 20.0)
            if d is None:
                continue
            if what == "merge":
                added.append(item(HALF_MERGE_GATE, run.at(d), run.yaw))
                added.append(item(FULL_MERGE_GATE, run.at(d), run.yaw))
            else:
                added.append(item(ENEMY_GROUP_SPAWNER, run.at(d), run.yaw + 180.0,
                                  groupEnemySpawnerData=group_record(rng, n)))
            taken[r].extend((d + lo, d + hi, what == "pack") for lo, hi, _ in stretches)
            break
    return added


# ==== Set pieces: enemy bridges, trucks and vacuum machines ============================================
# Placed last, with a generator of their own, on the first runs that have room (the earlier the
# better: the army reaches them even in a level it loses later), where the stream of enemies already
# runs. The templates are described in
# src/enemies/SetPieceTemplates.h; the offsets below are theirs:
# - a bridge's trigger lies 14 units before it and its jumpers land about 8 units before it;
# - a truck stops on its item, 1.5 units right of the middle, after driving 55 units from ahead of
#   it; the crowd's trigger (record, invisible) lies 40 units before the item, on the same run. The
#   truck may start beyond the run's end (it drives in from round the bend);
# - a vacuum's pressure plate is a mat across the road 24 units before it.
ENEMY_BRIDGE = 64
ENEMY_TRUCK = 65
VACUUM = 72
BRIDGE_STRETCHES = [(-2.0, 2.0, False), (-15.0, -13.0, True)]
TRUCK_STRETCHES = [(-2.5, 2.5, False)]
TRUCK_DRIVE = 55.0
TRUCK_TRIGGER = 40.0
TRUCK_START_PAST_END = 45.0  # how far past the run's end the truck may wait
VACUUM_STRETCHES = [(-2.0, 2.0, False), (-25.0, -23.0, True)]
SET_PIECE_FIRST_AT = 24.0
BRIDGE_SPOTS = 16
TRUCK_SEATS = 8


# Levels whose crowd (the autopilot's, without upgrades: docs/levels.md's table) falls before it
# would meet the set piece there; they get none, as a set piece nobody meets does nothing.
SET_PIECE_UNREACHED = {27, 34, 44, 49, 58}


def set_piece_kinds(n):
    """Which set pieces level n holds: bridges and vacuums in one level of five from their first level
    on, trucks (which need the longest stretch) in two of five."""
    kinds = []
    if n in SET_PIECE_UNREACHED:
        return kinds
    if n >= 12 and n % 5 == 2:
        kinds.append("bridge")
    if n >= 14 and n % 5 in (1, 4):
        kinds.append("truck")
    if n >= 10 and n % 5 in (0, 3):
        kinds.append("vacuum")
    return kinds


def set_pieces(n, runs, items):
    rng = Rng(0x53455450 * 1000 + n)  # "SETP"
    taken = [occupied_stretches(run, items) for run in runs]
    added = []
    for what in set_piece_kinds(n):
        stretches = {"bridge": BRIDGE_STRETCHES, "truck": TRUCK_STRETCHES, "vacuum": VACUUM_STRETCHES}[what]
        for r in range(len(runs)):
            run = runs[r]
            if what == "truck":
                # The truck's start may lie past the run's end: check the stretches that must be on
                # the road against a run cut short by that much.
                spots = []
                d = max(SET_PIECE_FIRST_AT, TRUCK_TRIGGER + 8.0)
                while d + 2.5 <= run.length - 8.0:
                    if d + TRUCK_DRIVE <= run.length + TRUCK_START_PAST_END and all(
                            all(d + hi + CLEARANCE < a or d + lo - CLEARANCE > b
                                for a, b, hazard in taken[r] if hazard or not button)
                            for lo, hi, button in stretches):
                        spots.append(d)
                    d += 1.0
                d = rng.choice(spots) if spots else None
            else:
                d = free_spot(rng, run, taken[r], stretches, SET_PIECE_FIRST_AT)
            if d is None:
                continue
            if what == "bridge":
                count = min(BRIDGE_SPOTS, 6 + n // 10 + rng.int(0, 2))
                added.append(item(ENEMY_BRIDGE, run.at(d), run.yaw, enemyBridgeData={"spawnCount": count}))
            elif what == "truck":
                trigger = trigger_record(run, d, TRUCK_TRIGGER)
                added.append(item(ENEMY_TRUCK, run.at(d), run.yaw, enemyTruckData={
                    "enemyCount": min(TRUCK_SEATS, 3 + n // 12 + rng.int(0, 1)),
                    # As the template places the truck (the record's own placement is not applied).
                    "truckPos": vec(*run.at(d + TRUCK_DRIVE, 1.5)),
                    "truckScale": vec(1, 1, 1),
                    "truckRot": yaw_quat(run.yaw + 180.0),
                    "triggerPos": trigger["triggerPos"],
                    "triggerRot": trigger["triggerRot"],
                    "triggerScale": trigger["triggerScale"],
                }))
            else:
                added.append(item(VACUUM, run.at(d), run.yaw))
            taken[r].extend((d + lo, d + hi, True) for lo, hi, _ in stretches)
            break
    return added


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "data", "GameData", "Levels"))
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for n in range(1, LEVEL_COUNT + 1):
        text = json.dumps(make_level(n), indent=2, ensure_ascii=False) + "\n"
        with open(os.path.join(args.out, "Level %d.json" % n), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
