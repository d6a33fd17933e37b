#!/usr/bin/env python3
"""Builds the three large monsters' templates, their shared holder, animator controllers and
materials under assets/Enemies/.

Each monster is a tree of bones (kinematic rigid bodies whose capsule colliders are off until it
dies, jointed like the stickman ragdoll) with a skin of built-in meshes and a coat of stickman
holders. Holders stand along each bone, their backs to it, facing out; only the side the player's
camera sees gets them, so every one of them can be shot.

    scripts/content/large_monsters.py           # write the files
    scripts/content/large_monsters.py --check   # exit 1 if a committed file differs

Standard library only. The files come out in the layout `stickfall assets format` writes.
"""

import argparse
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# The ragdoll template stands 1.8 tall at its own scale (a 2.25 figure scaled by 0.8). A holder's
# ragdoll is scaled by its mesh's height over the "type2" reference height (0.4328), so a holder
# scaled by 1.8 / 0.4328 shows a stickman exactly as tall as the ragdoll it drops.
REF_Y_TYPE2 = 0.4328
RAGDOLL_HEIGHT = 1.8
HOLDER_SCALE = round(RAGDOLL_HEIGHT / REF_Y_TYPE2, 4)
HOLDER_MESH_HEIGHT = 0.17  # 0.71 units tall on the monster
HOLDER_HEIGHT = HOLDER_MESH_HEIGHT * HOLDER_SCALE

# Where the player's camera sits relative to a monster's feet: holders on surfaces turned away
# from it would be hidden behind the body, so none are placed there.
TO_CAMERA = (0.0, 0.42, -1.0)

HOLDER = "Enemies/Large/Stickman Holder"
GROUND_CLEARANCE = 0.02
RAGDOLL = "Enemies/Stickman Ragdoll"

# --- small vector helpers -----------------------------------------------------------------------


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def mul(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    length = math.sqrt(dot(a, a))
    return mul(a, 1.0 / length)


# A rotation is its three columns: where local x (right), y (up) and z (forward) point.
def frame(up, forward):
    up = norm(up)
    forward = norm(sub(forward, mul(up, dot(forward, up))))
    return (cross(up, forward), up, forward)


def apply(rot, v):
    return add(add(mul(rot[0], v[0]), mul(rot[1], v[1])), mul(rot[2], v[2]))


def apply_inverse(rot, v):
    return (dot(rot[0], v), dot(rot[1], v), dot(rot[2], v))


def relative(parent, child):
    return tuple(apply_inverse(parent, column) for column in child)


IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def euler(rot):
    """Degrees applied z, then x, then y, as the engine reads a three-number rotation."""
    right, up, fwd = rot
    sin_x = max(-1.0, min(1.0, -fwd[1]))
    x = math.asin(sin_x)
    if abs(sin_x) < 0.99999:
        y = math.atan2(fwd[0], fwd[2])
        z = math.atan2(right[1], up[1])
    else:
        y = math.atan2(-right[2], right[0])
        z = 0.0
    return [num(math.degrees(a), 1) for a in (x, y, z)]


def num(value, digits=3):
    value = round(value, digits)
    if value == 0:
        return 0
    if value == int(value):
        return int(value)
    return value


def vec(v, digits=3):
    return [num(x, digits) for x in v]


# --- the layout of `stickfall assets format` ---------------------------------------------------

WIDTH = 100


def is_plain_list(v):
    return isinstance(v, list) and v and all(not isinstance(x, (list, dict)) for x in v)


def is_leaf(v):
    return not isinstance(v, (list, dict)) or not v or is_plain_list(v)


def inline(v):
    if isinstance(v, list):
        return "[" + ", ".join(inline(x) for x in v) + "]"
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + inline(x) for k, x in v.items()) + "}"
    return json.dumps(v)


def write_value(v, indent, used, comma, out):
    members = v if isinstance(v, list) else list(v.values()) if isinstance(v, dict) else []
    if is_leaf(v) or (len(members) <= 4 and all(is_leaf(x) for x in members)):
        line = inline(v)
        if used + len(line) + (1 if comma else 0) <= WIDTH or not isinstance(v, (list, dict)) or not v:
            out.append(line)
            return
        if is_plain_list(v):
            inner = " " * (indent + 2)
            out.append("[\n")
            row = ""
            for i, x in enumerate(v):
                piece = inline(x) + ("," if i + 1 < len(v) else "")
                if row and len(inner) + len(row) + 1 + len(piece) > WIDTH:
                    out.append(inner + row + "\n")
                    row = ""
                row += (" " if row else "") + piece
            out.append(inner + row + "\n" + " " * indent + "]")
            return
    write_broken(v, indent, out)


def write_broken(v, indent, out):
    inner = " " * (indent + 2)
    out.append("[\n" if isinstance(v, list) else "{\n")
    items = [(None, x) for x in v] if isinstance(v, list) else list(v.items())
    for i, (key, x) in enumerate(items):
        last = i + 1 == len(items)
        prefix = inner + ("" if key is None else json.dumps(key) + ": ")
        out.append(prefix)
        write_value(x, indent + 2, len(prefix), not last, out)
        out.append("\n" if last else ",\n")
    out.append(" " * indent + ("]" if isinstance(v, list) else "}"))


def layout(v):
    out = []
    write_broken(v, 0, out)
    return "".join(out) + "\n"


# --- monster description -------------------------------------------------------------------------


class Bone:
    """A segment of the body from `start` to `end` (monster space: feet at y 0, facing -z, its own
    right at -x), thick `radius`. Its object sits at `start` with local y along the segment."""

    def __init__(self, name, start, end, radius, parent=None, mass=4.0, skin="capsule",
                 holders=True, part=None, group=None, own_group=None, limit=45.0):
        self.name = name
        self.start = start
        self.end = end
        self.radius = radius
        self.parent = parent
        self.mass = mass
        self.skin = skin
        self.holders = holders
        self.part = part  # (object name, part type): a BodyPart on this bone itself
        self.group = group  # (name, part type): a plain child of the parent bone to sit under
        self.own_group = own_group  # (name, part type): the same for this bone's own holders
        self.limit = limit
        # How it moves (Swing of LargeMonsterPose), axes in monster space:
        # (walk axis, walk degrees, phase, side, down axis, down degrees).
        self.motion = None
        self.length = math.dist(start, end)
        axis = norm(sub(end, start))
        side = (0.0, 0.0, 1.0) if abs(axis[2]) < 0.9 else (1.0, 0.0, 0.0)
        self.rot = frame(axis, sub(side, mul(axis, dot(side, axis))))
        self.children = []
        self.extras = []  # plain visual children: (name, position, rotation, scale, mesh, material)


def holders_on(bone, spacing, stagger=True):
    """Holder placements (world position, rotation) along a bone's surface facing the camera."""
    placed = []
    axis = bone.rot[1]
    up = axis if axis[1] >= -0.2 else mul(axis, -1)
    if bone.skin == "sphere":
        centre = mul(add(bone.start, bone.end), 0.5)
        r = bone.radius + 0.02
        rings = max(2, int(math.pi * r / (HOLDER_HEIGHT * 1.05)))
        for i in range(rings):
            lat = -math.pi / 2 + math.pi * (i + 0.5) / rings
            around = max(1, int(2 * math.pi * r * math.cos(lat) / spacing))
            for j in range(around):
                lon = 2 * math.pi * (j + (0.5 * (i % 2) if stagger else 0)) / around
                normal = (math.cos(lat) * math.sin(lon), math.sin(lat), -math.cos(lat) * math.cos(lon))
                if dot(normal, norm(TO_CAMERA)) < -0.1:
                    continue
                tangent_up = sub((0, 1, 0), mul(normal, normal[1]))
                if dot(tangent_up, tangent_up) < 1e-4:
                    continue
                feet = add(centre, sub(mul(normal, r), mul(norm(tangent_up), HOLDER_HEIGHT * 0.5)))
                placed.append((feet, frame(tangent_up, normal)))
        return placed
    usable = bone.length - HOLDER_HEIGHT * 0.6
    rings = max(1, int(usable / (HOLDER_HEIGHT * 1.05)) + 1)
    r = bone.radius + 0.02
    around = max(3, int(2 * math.pi * r / spacing))
    for i in range(rings):
        t = (bone.length - HOLDER_HEIGHT) * (i + 0.5) / rings
        if up is not axis:
            t += HOLDER_HEIGHT  # feet lower down a limb that points down
        for j in range(around):
            a = 2 * math.pi * (j + (0.5 * (i % 2) if stagger else 0)) / around
            normal = add(mul(bone.rot[0], math.cos(a)), mul(bone.rot[2], math.sin(a)))
            if dot(normal, norm(TO_CAMERA)) < -0.25:
                continue
            feet = add(add(bone.start, mul(axis, t)), mul(normal, r))
            placed.append((feet, frame(up, normal)))
    return placed


def mesh_for(bone):
    if bone.skin == "sphere":
        return {"shape": "sphere", "radius": num(bone.radius), "segments": 20, "rings": 12}
    return {"shape": "capsule", "radius": num(bone.radius),
            "height": num(bone.length + 2 * bone.radius), "segments": 16, "rings": 4}


def bone_object(bone, path, spacing, skin_mat, counter):
    parent_rot = bone.parent.rot if bone.parent else IDENTITY
    parent_pos = bone.parent.start if bone.parent else (0.0, 0.0, 0.0)
    local_pos = apply_inverse(parent_rot, sub(bone.start, parent_pos))
    local_rot = relative(parent_rot, bone.rot)
    # The collider stops short of the ground where a foot reaches into it, so the body does not
    # start its fall inside the floor it lands on and jump out of it.
    reach = bone.length + 2 * bone.radius
    centre = bone.length / 2
    lowest = bone.end[1] - bone.radius
    if lowest < GROUND_CLEARANCE and bone.end[1] < bone.start[1]:
        cut = (GROUND_CLEARANCE - lowest) / (bone.start[1] - bone.end[1]) * bone.length
        reach -= cut
        centre -= cut / 2
    components = [
        {"type": "Rigidbody", "fields": {"mass": bone.mass, "angularDrag": 0.5, "isKinematic": True}},
        {"type": "CapsuleCollider", "enabled": False,
         "fields": {"center": vec((0, centre, 0)), "radius": num(bone.radius),
                    "height": num(reach), "direction": 1}},
    ]
    if bone.parent is not None:
        components.append({"type": "ConeTwistJoint", "fields": {
            "connectedBody": bone.parent.path, "axis": [0, 1, 0], "swingAxis": [1, 0, 0],
            "swing1Limit": bone.limit, "swing2Limit": bone.limit, "twistLimit": 15}})
    if bone.part is not None:
        components.append({"type": "BodyPart", "fields": {"myPartType": bone.part}})
    obj = {"name": bone.name, "layer": "Ragdoll", "position": vec(local_pos)}
    angles = euler(local_rot)
    if any(angles):
        obj["rotation"] = angles
    obj["components"] = components
    children = [{
        "name": "Skin", "position": vec((0, bone.length / 2, 0)),
        "components": [{"type": "MeshFilter", "fields": {"mesh": mesh_for(bone)}},
                       {"type": "MeshRenderer", "fields": {"sharedMaterial": skin_mat}}]}]
    for name, pos, rot, scale, mesh, mat in bone.extras:
        extra = {"name": name, "position": vec(apply_inverse(bone.rot, sub(pos, bone.start)))}
        angles = euler(relative(bone.rot, rot))
        if any(angles):
            extra["rotation"] = angles
        if scale is not None:
            extra["scale"] = vec(scale)
        extra["components"] = [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                               {"type": "MeshRenderer", "fields": {"sharedMaterial": mat}}]
        children.append(extra)
    groups = {}

    # A plain child of the bone carrying a BodyPart, for holders and bones that form a part
    # without being the subtree of one bone.
    def place(group, built):
        if group is None:
            children.append(built)
            return
        if group[0] not in groups:
            groups[group[0]] = {"name": group[0], "components": [
                {"type": "BodyPart", "fields": {"myPartType": group[1]}}], "children": []}
            children.append(groups[group[0]])
        groups[group[0]]["children"].append(built)

    if bone.holders:
        for feet, rot in holders_on(bone, spacing):
            counter[0] += 1
            entry = {"instance": HOLDER, "name": "Stickman %d" % counter[0],
                     "position": vec(apply_inverse(bone.rot, sub(feet, bone.start)))}
            entry["rotation"] = euler(relative(bone.rot, rot))
            place(bone.own_group, entry)
    for child in bone.children:
        place(child.group, bone_object(child, path + "/" + child.name, spacing, skin_mat, counter))
    obj["children"] = children
    return obj


def finish_paths(bone, prefix):
    bone.path = prefix + bone.name
    for child in bone.children:
        group = child.group[0] + "/" if child.group else ""
        finish_paths(child, bone.path + "/" + group)


def link(parent, *bones):
    for bone in bones:
        bone.parent = parent
        parent.children.append(bone)
    return parent


def mirror(point):
    return (-point[0], point[1], point[2])


def swings(bone):
    found = []
    if bone.motion is not None:
        axis, walk, phase, side, down_axis, down = bone.motion
        found.append({"bone": bone.path, "axis": vec(apply_inverse(bone.rot, norm(axis)), 4),
                      "walk": walk, "phase": phase, "side": side,
                      "downAxis": vec(apply_inverse(bone.rot, norm(down_axis)), 4),
                      "down": down})
    for child in bone.children:
        found.extend(swings(child))
    return found


def monster(kind, name, body, spacing, colours, floor, drop):
    finish_paths(body, "")
    counter = [0]
    prefix = "Enemies/Materials/Large " + name
    bones = bone_object(body, body.path, spacing, prefix + " Skin", counter)
    root = {
        "name": name,
        "components": [
            {"type": "Animator", "fields": {"controller": "Enemies/Large/" + name + " Animator"}},
            {"type": "LargeMonsterPose", "fields": {
                "animator": ".", "pelvis": body.path, "downDrop": drop,
                "swings": swings(body)}},
            {"type": kind, "fields": {
                "aliveMat": prefix + " Stickman", "deadMat": prefix + " Fallen",
                "prefRagdollStickman": RAGDOLL, "animator": "."}},
        ],
        "children": [
            bones,
            # The world's ground has no colliders of its own: the body falls onto this one, which
            # wakes with the rest of the body's colliders when it dies and rides the ground with it.
            {"name": "Floor", "layer": "Ground", "position": [0, -0.25, 0], "components": [
                {"type": "BoxCollider", "enabled": False, "fields": {"size": floor}}]},
        ],
    }
    files = {
        "Enemies/%s.json" % name: {"kind": "template", "root": root},
        "Enemies/Large/%s Animator.json" % name: animator(name),
        prefix + " Skin.json": material("Large %s Skin" % name, colours[0]),
        prefix + " Stickman.json": material("Large %s Stickman" % name, colours[1]),
        # A dead stickman falls in a darker shade of its colour until it turns grey.
        prefix + " Fallen.json": material("Large %s Fallen" % name,
                                          [num(c * 0.6) for c in colours[1]]),
    }
    return files, counter[0]


def material(name, colour):
    return {"kind": "material", "fields": {"name": name, "colors": [
        {"name": "_BaseColor", "value": colour}]}}


def animator(name):
    cycle = {"Spider": 0.8, "Huggy": 1.4, "Godzilla": 1.6}[name]

    def state(state_name, motion, length, loop=True):
        return {"name": state_name, "motion": {"name": motion, "length": length, "loop": loop}}

    return {"kind": "animator", "fields": {
        "name": name,
        "parameters": [{"name": "isDown"}, {"name": "isInjuredLeft"}, {"name": "isInjuredRight"}],
        "states": [state("Walk", "walk", cycle), state("Limp Left", "limp left", num(cycle * 1.4)),
                   state("Limp Right", "limp right", num(cycle * 1.4)),
                   state("Down", "fall down", 1.2, False)],
        # Down outranks a limp: no large monster gets up again.
        "rules": [{"when": [{"parameter": "isDown"}], "state": "Down"},
                  {"when": [{"parameter": "isInjuredLeft"}], "state": "Limp Left"},
                  {"when": [{"parameter": "isInjuredRight"}], "state": "Limp Right"}],
        "defaultState": "Walk"}}


# --- the three monsters ---------------------------------------------------------------------------


def eye(name, at, radius, material_path):
    return (name, at, IDENTITY, None, {"shape": "sphere", "radius": radius, "segments": 12,
                                       "rings": 6}, material_path)


def spider():
    # A low body on eight long legs, four a side, knees high above it.
    thorax = Bone("Thorax", (0, 2.3, -0.9), (0, 2.4, 0.7), 0.95, mass=8,
                  own_group=("Body", "body"))
    head = Bone("Head", (0, 2.25, -1.0), (0, 2.05, -1.9), 0.7, part="head", skin="sphere")
    abdomen = Bone("Abdomen", (0, 2.5, 0.7), (0, 3.1, 3.1), 1.45, group=("Body", "body"),
                   mass=8, skin="sphere")
    eyes = "Enemies/Materials/Large Eye"
    head.extras = [eye("Eye L", (0.28, 2.45, -2.0), 0.14, eyes),
                   eye("Eye R", (-0.28, 2.45, -2.0), 0.14, eyes)]
    legs = []
    for i, z in enumerate((-0.75, -0.25, 0.25, 0.75)):
        for side, group in ((1, ("Left Legs", "leftLeg")), (-1, ("Right Legs", "rightLeg"))):
            label = "%s Leg %d" % ("Left" if side > 0 else "Right", i + 1)
            hip = (0.85 * side, 2.35, z)
            knee = (2.5 * side, 3.7, z * 2.0)
            foot = (3.9 * side, 0.1, z * 2.8)
            upper = Bone(label, hip, knee, 0.22, group=group, mass=1.5, limit=35)
            lower = Bone(label + " Foot", knee, foot, 0.19, mass=1, limit=35)
            # Legs sweep forward and back in two alternating sets of four; down, they splay flat.
            phase = 0.5 * ((i + (0 if side > 0 else 1)) % 2)
            upper.motion = ((0, 1, 0), 14, phase, side, (0, 0, 1), -22 * side)
            lower.motion = ((0, 0, 1), 6 * side, phase, side, (0, 0, 1), 30 * side)
            link(upper, lower)
            legs.append(upper)
    link(thorax, head, abdomen, *legs)
    return monster("Spider", "Spider", thorax, 0.42,
                   ([0.16, 0.12, 0.2], [0.95, 0.55, 1.0]), [16, 0.5, 16], 1.2)


def huggy():
    # Tall and thin, a big round head, arms that hang to its knees.
    hips = Bone("Hips", (0, 3.4, 0), (0, 6.0, 0), 0.8, mass=10, own_group=("Body", "body"))
    head = Bone("Head", (0, 6.1, 0), (0, 7.9, 0), 0.95, part="head", skin="sphere")
    eyes = "Enemies/Materials/Large Eye"
    head.extras = [
        eye("Eye L", (0.38, 7.35, -0.82), 0.2, eyes), eye("Eye R", (-0.38, 7.35, -0.82), 0.2, eyes),
        ("Mouth", (0, 6.75, -0.86), IDENTITY, None, {"shape": "box", "size": [0.9, 0.14, 0.1]},
         "Enemies/Materials/Large Mouth")]
    arms = []
    for side, label, part in ((1, "Left", "leftArm"), (-1, "Right", "rightArm")):
        upper = Bone(label + " Arm", (1.15 * side, 5.75, 0), (1.85 * side, 3.7, -0.35), 0.3,
                     part=part, mass=2)
        lower = Bone(label + " Hand", (1.85 * side, 3.7, -0.35), (2.15 * side, 1.3, -0.7), 0.27,
                     mass=1.5)
        # Arms swing against the legs; down, they reach forward to the ground.
        upper.motion = ((1, 0, 0), 16, 0.5 if side > 0 else 0, side, (1, 0, 0), 35)
        lower.motion = ((1, 0, 0), 8, 0.6 if side > 0 else 0.1, side, (1, 0, 0), 25)
        link(upper, lower)
        arms.append(upper)
    legs = []
    for side, label, part in ((1, "Left", "leftLeg"), (-1, "Right", "rightLeg")):
        upper = Bone(label + " Leg", (0.5 * side, 3.45, 0), (0.65 * side, 1.8, -0.05), 0.36,
                     part=part, mass=3)
        lower = Bone(label + " Foot", (0.65 * side, 1.8, -0.05), (0.7 * side, 0.12, 0), 0.32,
                     mass=2)
        # Down on its knees: thighs forward, shins flat behind.
        upper.motion = ((1, 0, 0), 20, 0 if side > 0 else 0.5, side, (1, 0, 0), 80)
        lower.motion = ((1, 0, 0), 10, 0.85 if side > 0 else 0.35, side, (1, 0, 0), -170)
        link(upper, lower)
        legs.append(upper)
    link(hips, head, *arms, *legs)
    return monster("Huggy", "Huggy", hips, 0.4,
                   ([0.2, 0.35, 0.9], [0.95, 0.85, 0.2]), [12, 0.5, 12], 2.75)


def godzilla():
    # Leaning forward on heavy legs, short arms, a long tail swept to one side.
    hips = Bone("Hips", (0, 2.7, 0.3), (0, 5.1, -0.45), 1.1, mass=12,
                own_group=("Body", "body"))
    head = Bone("Head", (0, 5.3, -0.55), (0, 5.6, -2.0), 0.62, part="head", limit=20)
    eyes = "Enemies/Materials/Large Eye"
    head.extras = [eye("Eye L", (0.42, 5.95, -1.55), 0.13, eyes),
                   eye("Eye R", (-0.42, 5.95, -1.55), 0.13, eyes)]
    arms = []
    for side, label, part in ((1, "Left", "leftArm"), (-1, "Right", "rightArm")):
        # Short but clawed: the forearm reaches forward, so an arm takes a dozen stickmen to
        # clear instead of five, and the fourth severed part cannot come from the arms and
        # head alone within a few seconds.
        arm = Bone(label + " Arm", (1.0 * side, 4.5, -0.7), (1.5 * side, 3.6, -1.5), 0.32,
                   part=part, mass=1.5)
        claw = Bone(label + " Claw", (1.5 * side, 3.6, -1.5), (1.35 * side, 3.35, -2.7), 0.26,
                    mass=1)
        arm.motion = ((1, 0, 0), 12, 0.5 if side > 0 else 0, side, (1, 0, 0), 30)
        claw.motion = ((1, 0, 0), 6, 0.6 if side > 0 else 0.1, side, (1, 0, 0), 20)
        link(arm, claw)
        arms.append(arm)
    legs = []
    for side, label, part in ((1, "Left", "leftLeg"), (-1, "Right", "rightLeg")):
        upper = Bone(label + " Leg", (0.95 * side, 2.7, 0.3), (1.25 * side, 1.35, -0.3), 0.74,
                     part=part, mass=5)
        lower = Bone(label + " Foot", (1.25 * side, 1.35, -0.3), (1.25 * side, 0.35, 0.1), 0.58,
                     mass=4)
        # Heavy steps; down on its knees.
        upper.motion = ((1, 0, 0), 14, 0 if side > 0 else 0.5, side, (1, 0, 0), 55)
        lower.motion = ((1, 0, 0), 8, 0.85 if side > 0 else 0.35, side, (1, 0, 0), -120)
        link(upper, lower)
        legs.append(upper)
    tail1 = Bone("Tail", (0, 2.5, 1.0), (-0.6, 1.8, 2.6), 0.72, group=("Body", "body"), mass=4)
    tail2 = Bone("Tail Middle", (-0.6, 1.8, 2.6), (-2.2, 1.1, 3.3), 0.5, mass=2.5)
    tail3 = Bone("Tail Tip", (-2.2, 1.1, 3.3), (-4.2, 0.45, 2.9), 0.32, mass=1.5)
    link(tail2, tail3)
    link(tail1, tail2)
    # The tail sways from side to side, more towards its tip, and is lifted clear when down.
    for k, bone in enumerate((tail1, tail2, tail3)):
        bone.motion = ((0, 1, 0), 8 + 4 * k, 0.15 * k, 0, (1, 0, 0), -12)
    head.motion = ((1, 0, 0), 4, 0.25, 0, (1, 0, 0), 15)
    spikes = "Enemies/Materials/Large Godzilla Spikes"
    for i in range(4):
        t = (i + 0.5) / 4
        at = add(add(hips.start, mul(sub(hips.end, hips.start), t)), (0, 0.1, 1.0))
        hips.extras.append(("Spike %d" % (i + 1), at, frame((0, 0.6, 1), (0, 0, -1)), None,
                            {"shape": "cone", "radius": 0.32, "height": 0.8, "segments": 8},
                            spikes))
    link(hips, head, *arms, *legs, tail1)
    return monster("Godzilla", "Godzilla", hips, 0.32,
                   ([0.2, 0.42, 0.22], [1.0, 0.8, 0.25]), [16, 0.5, 16], 1.7)


def shared():
    holder = {"kind": "template", "root": {
        "name": "Stickman Holder",
        "scale": [HOLDER_SCALE] * 3,
        "components": [
            {"type": "MeshFilter", "fields": {"mesh": {"shape": "stickman",
                                                       "height": HOLDER_MESH_HEIGHT}}},
            {"type": "MeshRenderer", "fields": {"sharedMaterial": "Enemies/Materials/Ragdoll Red"}},
            {"type": "BoundSizeToScaleSize", "fields": {"_type": "type2"}},
            {"type": "StickmanHolder"},
        ]}}
    return {
        HOLDER + ".json": holder,
        "Enemies/Materials/Large Eye.json": material("Large Eye", [1, 1, 0.95]),
        "Enemies/Materials/Large Mouth.json": material("Large Mouth", [0.08, 0.02, 0.04]),
        "Enemies/Materials/Large Godzilla Spikes.json": material("Large Godzilla Spikes",
                                                                 [0.12, 0.25, 0.14]),
    }


def build():
    files = shared()
    counts = {}
    for make in (spider, huggy, godzilla):
        made, count = make()
        files.update(made)
        counts[next(k for k in made if k.startswith("Enemies/") and k.count("/") == 1)] = count
    return {path: layout(content) for path, content in files.items()}, counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the committed files")
    parser.add_argument("--assets", default=ASSETS, help="the assets folder (default: this tree's)")
    args = parser.parse_args()
    files, counts = build()
    stale = []
    for path, text in sorted(files.items()):
        full = os.path.join(args.assets, path)
        old = None
        if os.path.exists(full):
            with open(full, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        stale.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
    if args.check:
        for path in stale:
            print("%s: differs from what scripts/content/large_monsters.py writes" % path)
        return 1 if stale else 0
    for path, count in sorted(counts.items()):
        print("%s: %d holders" % (path, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
