#!/usr/bin/env python3
"""Writes the junior boss, the big boss, their tougher variants and their runner under assets/Enemies/.

Each boss is a figure of stickman holders grouped in body parts: two legs, a body, two arms and
a head, laid out here so a designer changes counts and spacing in one place instead of moving
dozens of holders by hand. Also writes the runner, the animator controllers and the monster
materials. The files come out in the content layout (`stickfall assets format`), so running this
script over an unchanged tree changes nothing.

    python3 scripts/content/bosses.py            # rewrite the files
    python3 scripts/content/bosses.py --out DIR  # write them under DIR/ instead (DIR/Enemies/...)
    python3 scripts/content/bosses.py --check    # only say which files differ (exit 1 if any)
"""

import argparse
import json
import math
import os
import sys

WIDTH = 100
MAX_INLINE = 4

MATERIALS = "Enemies/Materials/"
ANIMATORS = "Enemies/Animators/"
RAGDOLL = "Enemies/Stickman Ragdoll"
RUNNER = "Enemies/Runner"

# The monster colours, in the order of the game manager's monsterMaterials: index 0 is red, and
# index 2 is the one the city and the canyon swap away (it would vanish against their ground).
COLOURS = [
    ("Monster Red", [0.86, 0.16, 0.14]),
    ("Monster Blue", [0.18, 0.38, 0.9]),
    ("Monster Orange", [0.95, 0.52, 0.12]),
    ("Monster Green", [0.2, 0.72, 0.26]),
    ("Monster Purple", [0.58, 0.26, 0.82]),
    ("Monster Pink", [0.95, 0.4, 0.7]),
]
GREY = ("Monster Grey", [0.5, 0.5, 0.52])   # what a dead runner fades to
DEAD = ("Monster Dead", [0.3, 0.3, 0.32])   # a holder whose stickman has died


# --- the content layout -------------------------------------------------------------------------

def number(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    rounded = round(value, 4)
    if rounded == int(rounded):
        return str(int(rounded))
    return repr(rounded)


def is_plain_list(value):
    return isinstance(value, list) and value and all(not isinstance(v, (list, dict)) for v in value)


def is_leaf(value):
    return not isinstance(value, (list, dict)) or not value or is_plain_list(value)


def inline(value):
    if isinstance(value, bool) or isinstance(value, (int, float)):
        return number(value)
    if value is None:
        return "null"
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, list):
        return "[" + ", ".join(inline(v) for v in value) + "]"
    return "{" + ", ".join(json.dumps(k) + ": " + inline(v) for k, v in value.items()) + "}"


def write_value(value, indent, used, comma, out):
    members = value.values() if isinstance(value, dict) else value
    if is_leaf(value) or (len(value) <= MAX_INLINE and all(is_leaf(v) for v in members)):
        line = inline(value)
        if used + len(line) + (1 if comma else 0) <= WIDTH or not isinstance(value, (list, dict)) \
                or not value:
            out.append(line)
            return
        if is_plain_list(value):
            write_filled(value, indent, out)
            return
    write_broken(value, indent, out)


def write_broken(value, indent, out):
    inner = " " * (indent + 2)
    out.append("[\n" if isinstance(value, list) else "{\n")
    items = list(value.items()) if isinstance(value, dict) else [(None, v) for v in value]
    for i, (key, member) in enumerate(items):
        last = i == len(items) - 1
        prefix = inner + ("" if key is None else json.dumps(key) + ": ")
        out.append(prefix)
        write_value(member, indent + 2, len(prefix), not last, out)
        out.append("\n" if last else ",\n")
    out.append(" " * indent + ("]" if isinstance(value, list) else "}"))


def write_filled(values, indent, out):
    inner = " " * (indent + 2)
    out.append("[\n")
    row = ""
    for i, v in enumerate(values):
        piece = inline(v) + ("," if i + 1 < len(values) else "")
        if row and len(inner) + len(row) + 1 + len(piece) > WIDTH:
            out.append(inner + row + "\n")
            row = ""
        row += (" " if row else "") + piece
    out.append(inner + row + "\n" + " " * indent + "]")


def layout(value):
    out = []
    write_broken(value, 0, out)
    return "".join(out) + "\n"


# --- pieces -------------------------------------------------------------------------------------

def material(name, rgb):
    return {"kind": "material",
            "fields": {"name": name, "colors": [{"name": "_BaseColor", "value": rgb}]}}


def clip(name, length, loop=True):
    return {"name": name, "motion": {"name": name, "length": length, "loop": loop}}


def boss_animator(name):
    # Down outranks limping; a limp on the right leg outranks one on the left.
    return {"kind": "animator", "fields": {
        "name": name,
        "parameters": [{"name": "isDown"}, {"name": "isInjuredLeft"}, {"name": "isInjuredRight"}],
        "states": [clip("walk", 1.0), clip("limp left", 1.2), clip("limp right", 1.2),
                   clip("down", 0.6, False)],
        "rules": [
            {"when": [{"parameter": "isDown"}], "state": "down"},
            {"when": [{"parameter": "isInjuredRight"}], "state": "limp right"},
            {"when": [{"parameter": "isInjuredLeft"}], "state": "limp left"},
        ],
        "defaultState": "walk",
    }}


def runner_animator():
    return {"kind": "animator", "fields": {
        "name": "Runner",
        "parameters": [{"name": "isDead"}],
        "states": [clip("run", 0.6), clip("dead", 0.5, False)],
        "rules": [{"when": [{"parameter": "isDead"}], "state": "dead"}],
        "defaultState": "run",
    }}


def stickman_mesh(height):
    return {"type": "MeshFilter", "fields": {"mesh": {"shape": "stickman", "height": height}}}


# The six bones of the built-in stickman in its bone order (head, torso, arms, legs), each at the
# joint it turns about on a 1.8 tall figure.
STICKMAN_JOINTS = [
    ("Head", (0, 1.4)), ("Torso", (0, 0.8)), ("Left Arm", (-0.12, 1.35)),
    ("Right Arm", (0.12, 1.35)), ("Left Leg", (-0.08, 0.8)), ("Right Leg", (0.08, 0.8)),
]


def runner(height):
    return {"kind": "template", "root": {
        "name": "Runner",
        "layer": "Runner",
        "components": [
            {"type": "StickmanEnemy", "fields": {
                "_animator": ".", "rnd": "Body", "greyMat": MATERIALS + GREY[0]}},
            {"type": "Animator", "fields": {"controller": ANIMATORS + "Runner"}},
            # The trigger volume that meets the beach's raised points; the bosses' catch volumes
            # find it on the runner layer.
            {"type": "CapsuleCollider", "fields": {
                "isTrigger": True, "center": [0, height / 2, 0], "radius": 0.15,
                "height": height}},
        ],
        "children": [
            {"name": "Body", "components": [
                # Skinned, so the front end poses it from the animator on the runner: its legs
                # and arms swing through the run clip, and it falls in the dead one.
                {"type": "SkinnedMeshRenderer", "fields": {
                    "sharedMaterial": MATERIALS + COLOURS[0][0],
                    "mesh": {"shape": "stickman", "height": height},
                    "bones": ["Body/" + name for name, _ in STICKMAN_JOINTS]}},
            ], "children": [
                {"name": name, "position": [round(x * height / 1.8, 4), round(y * height / 1.8, 4), 0]}
                for name, (x, y) in STICKMAN_JOINTS
            ]},
        ],
    }}


class Figure:
    """A boss body: parts of holders on a grid, the figure facing the player (-z)."""

    def __init__(self, holder_height, step_x, step_y):
        self.h = holder_height
        self.sx = step_x
        self.sy = step_y
        self.parts = []  # (object name, part type, [(x, y, z)])

    def block(self, name, part, columns, rows, x, y):
        """columns x rows holders, the block centred on x, its lowest row standing at y."""
        spots = []
        for row in range(rows):
            for col in range(columns):
                px = x + (col - (columns - 1) / 2) * self.sx
                # Alternate rows stand a little forward and back, so the figure has depth.
                pz = 0.06 if (row + col) % 2 else -0.06
                spots.append((px, y + row * self.sy, pz))
        self.parts.append((name, part, spots))

    def arm(self, name, part, count, shoulder_x, shoulder_y, side):
        """count holders hanging from the shoulder, outwards and down."""
        spots = []
        for i in range(count):
            spots.append((shoulder_x + side * i * self.sx, shoulder_y - i * self.sy * 0.6, 0.0))
        self.parts.append((name, part, spots))


def holder(name, spot, height, radius):
    x, y, z = spot
    return {
        "name": name,
        "position": [x, y, z],
        "rotation": [0, 180, 0],
        "components": [
            stickman_mesh(height),
            {"type": "MeshRenderer", "fields": {"sharedMaterial": MATERIALS + COLOURS[0][0]}},
            # Projectiles strike this capsule; it is switched on while the stickman lives. A
            # trigger, so the ragdolls dropping off the boss fall through the stickmen still on
            # it instead of being shoved out of them.
            {"type": "CapsuleCollider", "enabled": False, "fields": {
                "isTrigger": True, "center": [0, height / 2, 0], "radius": radius,
                "height": height}},
            {"type": "JuniorStickmanHolder", "fields": {"deadMat": MATERIALS + DEAD[0]}},
        ],
    }


# The world's ground has no colliders: the stickmen shot off a boss fall onto this box, long
# enough for the bodies that ride the ground for nine seconds. The wave stands its bosses 0.24
# below the sand, so the box's top is 0.24 above the boss: level with the sand. It sits on the
# "Floor" layer, which the aim ray and the projectiles do not hit, so aiming is unchanged.
FLOOR = {"name": "Floor", "layer": "Floor", "position": [0, -0.01, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [14, 0.5, 40]}}]}


def boss(name, kind, figure, catch_radius, extra_fields, animator=None):
    children = [{"name": "Catch Volume", "position": [0, 0.5, 0], "components": [
        {"type": "Trigger", "fields": {"radius": catch_radius, "targetLayer": ["Runner"]}}]},
        FLOOR]
    # Holders are handed to runners from the feet up, so a boss fills like a figure being built.
    order = []
    radius = round(figure.sx * 0.45, 3)
    for part_name, part_type, spots in figure.parts:
        holders = []
        for i, spot in enumerate(spots):
            holder_name = "Holder %d" % (i + 1)
            holders.append(holder(holder_name, spot, figure.h, radius))
            order.append((spot[1], spot[0], part_name + "/" + holder_name))
        children.append({
            "name": part_name,
            "components": [{"type": "BodyPartJunior", "fields": {"myPartType": part_type}}],
            "children": holders,
        })
    order.sort()
    fields = dict(extra_fields)
    fields["stickmanHolders"] = [path for _, _, path in order]
    fields.update({
        "animator": ".",
        "trigger": "Catch Volume",
        "aliveMaterial": MATERIALS + COLOURS[0][0],
        "ragdollPref": RAGDOLL,
        "prefStickman": RUNNER,
    })
    return {"kind": "template", "root": {
        "name": name,
        "components": [
            {"type": kind, "fields": fields},
            {"type": "Animator", "fields": {"controller": ANIMATORS + (animator or name)}},
        ],
        "children": children,
    }}


def junior_boss():
    # Holders as tall as the ragdoll a junior boss drops (0.4 of the ragdoll's 2.25),
    # packed so they overlap: from the player's seat the figure reads as one body, not a cloud.
    f = Figure(holder_height=0.9, step_x=0.28, step_y=0.42)
    f.block("Left Leg", "leftLeg", 2, 4, -0.4, 0)
    f.block("Right Leg", "rightLeg", 2, 4, 0.4, 0)
    f.block("Body", "body", 3, 3, 0, 1.75)
    f.arm("Left Arm", "leftArm", 3, -0.7, 2.7, -1)
    f.arm("Right Arm", "rightArm", 3, 0.7, 2.7, 1)
    f.block("Head", "head", 2, 1, 0, 3.2)
    return boss("Junior Boss", "JuniorBoss", f, 1.5, {"myColor": 0})


def big_boss():
    # Larger holders for its larger ragdolls (0.5 of the ragdoll's 2.25), and more of them.
    f = Figure(holder_height=1.15, step_x=0.36, step_y=0.52)
    f.block("Left Leg", "leftLeg", 2, 5, -0.5, 0)
    f.block("Right Leg", "rightLeg", 2, 5, 0.5, 0)
    f.block("Body", "body", 4, 3, 0, 2.6)
    f.arm("Left Arm", "leftArm", 5, -0.95, 3.7, -1)
    f.arm("Right Arm", "rightArm", 5, 0.95, 3.7, 1)
    f.block("Head", "head", 2, 2, 0, 4.25)
    return boss("Big Boss", "BigBoss", f, 2.0, {"isRed": True})


def tough_junior_boss():
    # The later levels' junior boss: the same holders, more of them (45), so it stands taller and
    # takes longer to bring down while the others on the field wait their turn. It walks and
    # limps like the junior boss and shares its animator.
    f = Figure(holder_height=0.9, step_x=0.28, step_y=0.42)
    f.block("Left Leg", "leftLeg", 2, 5, -0.4, 0)
    f.block("Right Leg", "rightLeg", 2, 5, 0.4, 0)
    f.block("Body", "body", 3, 4, 0, 2.15)
    f.arm("Left Arm", "leftArm", 5, -0.7, 3.5, -1)
    f.arm("Right Arm", "rightArm", 5, 0.7, 3.5, 1)
    f.block("Head", "head", 3, 1, 0, 4.0)
    return boss("Tough Junior Boss", "JuniorBoss", f, 1.5, {"myColor": 0}, "Junior Boss")


def tough_big_boss():
    # The later levels' big boss: 58 holders, the big boss's animator.
    f = Figure(holder_height=1.15, step_x=0.36, step_y=0.52)
    f.block("Left Leg", "leftLeg", 2, 6, -0.5, 0)
    f.block("Right Leg", "rightLeg", 2, 6, 0.5, 0)
    f.block("Body", "body", 4, 4, 0, 3.15)
    f.arm("Left Arm", "leftArm", 6, -0.95, 4.75, -1)
    f.arm("Right Arm", "rightArm", 6, 0.95, 4.75, 1)
    f.block("Head", "head", 3, 2, 0, 5.35)
    return boss("Tough Big Boss", "BigBoss", f, 2.0, {"isRed": True}, "Big Boss")


def files():
    out = {
        "Enemies/Runner.json": runner(0.75),
        "Enemies/Junior Boss.json": junior_boss(),
        "Enemies/Big Boss.json": big_boss(),
        "Enemies/Tough Junior Boss.json": tough_junior_boss(),
        "Enemies/Tough Big Boss.json": tough_big_boss(),
        "Enemies/Animators/Runner.json": runner_animator(),
        "Enemies/Animators/Junior Boss.json": boss_animator("Junior Boss"),
        "Enemies/Animators/Big Boss.json": boss_animator("Big Boss"),
    }
    for name, rgb in COLOURS + [GREY, DEAD]:
        out["Enemies/Materials/%s.json" % name] = material(name, rgb)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets"),
                        help="the assets folder to write under (default: the repository's)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; list the files that differ from what it would write")
    args = parser.parse_args()
    if args.check:
        stale = []
        for path, content in files().items():
            target = os.path.join(args.out, path)
            try:
                with open(target, encoding="utf-8") as f:
                    same = f.read() == layout(content)
            except OSError:
                same = False
            if not same:
                stale.append(path)
        for path in stale:
            print("%s: differs from what scripts/content/bosses.py writes: run it" % path)
        return 1 if stale else 0
    for path, content in files().items():
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(layout(content))
    return 0


if __name__ == "__main__":
    sys.exit(main())
