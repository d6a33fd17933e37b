#!/usr/bin/env python3
"""Writes the level templates assets/Levels/Level 1.json .. Level N.json from one table.

Each row of LEVELS below is one level: what its wave holds and how it starts. Edit a row, run
the script, and the level files follow; nothing else in them is meant to be edited by hand. The
files come out in the content layout (`stickfall assets format`), so running this script over an
unchanged tree changes nothing. docs/LEVELS.md explains the curve.

    python3 scripts/content/levels.py            # rewrite the level files
    python3 scripts/content/levels.py --out DIR  # write them under DIR/ instead (DIR/Levels/...)
    python3 scripts/content/levels.py --check    # only say which files differ (exit 1 if any)
    python3 scripts/content/levels.py --table    # print the table as Markdown, with environments
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bosses import layout  # noqa: E402  (one writer of the content layout for every script)

# One row per level, in play order. Columns:
#   monster   a large monster (spider, huggy, godzilla), which is then the whole wave; or "-"
#             for a wave of junior and big bosses
#   juniors   junior bosses of the wave (they come two at a time, one more on the field per death)
#   bigs      big bosses, one at a time after the last junior boss
#   start     how the wave opens: "pair" (two junior bosses), "one" (a single junior boss on the
#             centre line, then pairs), "big" (a big boss first, the junior bosses after it)
#   colours   colour indexes of the first one or two junior bosses ("-": red, then random).
#             0 red, 1 blue, 2 orange, 3 green, 4 purple, 5 pink; orange only on the beach
#   junior    the junior boss template: "normal" (33 stickmen) or "tough" (45)
#   big       the big boss template: "normal" (46 stickmen) or "tough" (62)
#   distance  how far ahead of the avatar the wave stands, in units (a monster within 5 catches
#             it): boss waves 14 or closer, large monsters 24 (they are much taller)
# Levels 1 and 2 are the tutorial levels (Game.json's tutorialLevels): played once, then the
# game cycles through 3 .. N.
LEVELS = """
level  monster   juniors  bigs  start  colours  junior  big     distance
1      -         1        0     pair   -        tough   normal  14
2      -         2        1     one    -        normal  normal  14
3      huggy     0        0     -      -        -       -       24
4      -         3        1     pair   1,3      normal  normal  14
5      -         4        1     one    -        normal  normal  14
6      godzilla  0        0     -      -        -       -       24
7      -         4        1     pair   4        normal  normal  13
8      -         4        2     big    -        normal  normal  13
9      spider    0        0     -      -        -       -       24
10     -         5        1     pair   1,5      normal  normal  12
11     -         4        2     big    -        normal  tough   12
12     huggy     0        0     -      -        -       -       24
13     -         5        1     pair   3,1      normal  normal  11
14     -         4        1     one    -        tough   normal  11
15     godzilla  0        0     -      -        -       -       24
16     -         5        1     pair   4,5      tough   normal  10
17     -         6        1     big    -        normal  tough   10
18     spider    0        0     -      -        -       -       24
19     -         6        1     pair   2,0      normal  tough   9
20     -         5        1     one    -        tough   normal  9
21     godzilla  0        0     -      -        -       -       24
22     -         7        1     pair   1,3      normal  tough   8.5
23     -         6        2     big    -        normal  tough   8.5
24     spider    0        0     -      -        -       -       24
25     -         8        1     pair   5,2      normal  tough   8
26     -         7        1     one    -        tough   tough   8
27     spider    0        0     -      -        -       -       24
28     -         8        2     big    -        normal  tough   7.5
29     -         8        1     pair   4,1      tough   tough   7.5
30     -         9        2     one    0,5      tough   tough   7
"""

JUNIOR_TEMPLATES = {"normal": "Enemies/Junior Boss", "tough": "Enemies/Tough Junior Boss"}
BIG_TEMPLATES = {"normal": "Enemies/Big Boss", "tough": "Enemies/Tough Big Boss"}
MONSTERS = ["spider", "huggy", "godzilla"]  # the order of the wave's bossList
STARTS = ["pair", "one", "big"]
COLOURS = 6
ORANGE = 2
ENVIRONMENTS = ["beach", "city", "canyon"]
TUTORIAL_LEVELS = [1, 2]


def environment(number):
    """The ground a level is first played on: a won level advances the save's level, and every
    second one the environment index (SA::EndGame), so levels come in pairs per environment."""
    return ENVIRONMENTS[((number - 1) // 2) % len(ENVIRONMENTS)]


class Row:
    def __init__(self, cells, line):
        (level, monster, juniors, bigs, start, colours, junior, big, distance) = cells
        self.line = line
        self.level = int(level)
        self.monster = None if monster == "-" else monster
        self.juniors = int(juniors)
        self.bigs = int(bigs)
        self.start = None if start == "-" else start
        self.colours = [] if colours == "-" else [int(c) for c in colours.split(",")]
        self.junior = None if junior == "-" else junior
        self.big = None if big == "-" else big
        self.distance = float(distance) if "." in distance else int(distance)


def rows():
    lines = [line for line in LEVELS.strip().splitlines() if line.strip()]
    header = lines[0].split()
    table = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split()
        if len(cells) != len(header):
            fail(number, "expected %d columns (%s), got %d" % (len(header), " ".join(header), len(cells)))
        table.append(Row(cells, number))
    return table


def fail(line, message):
    sys.exit("scripts/content/levels.py: LEVELS line %d: %s" % (line, message))


def validate(table):
    """Refuses rows the wave could not play, before any file is written."""
    for i, row in enumerate(table):
        def bad(message):
            fail(row.line, "level %d: %s" % (row.level, message))
        if row.level != i + 1:
            bad("levels must be numbered 1, 2, 3 ... in order")
        if row.monster is not None:
            if row.monster not in MONSTERS:
                bad("monster is one of %s or -" % ", ".join(MONSTERS))
            if row.juniors or row.bigs or row.start or row.colours or row.junior or row.big:
                bad("a large monster is the whole wave: juniors and bigs 0, the other columns -")
            continue
        if row.juniors < 0 or row.bigs < 0 or row.juniors + row.bigs == 0:
            bad("a boss wave needs at least one boss")
        if row.level == 1 and row.juniors == 0:
            bad("the first level starts its first junior boss; it needs one")
        if row.start not in STARTS:
            bad("start is one of %s" % ", ".join(STARTS))
        if row.juniors == 0 and row.start != "big":
            bad("big bosses only must start with \"big\"")
        if row.start == "big" and row.bigs == 0:
            bad("start \"big\" needs a big boss")
        if row.junior not in JUNIOR_TEMPLATES or row.big not in BIG_TEMPLATES:
            bad("junior and big are one of %s" % ", ".join(JUNIOR_TEMPLATES))
        if len(row.colours) > 2:
            bad("colours names the first one or two junior bosses only")
        if row.colours and row.juniors < len(row.colours):
            bad("more colours than junior bosses")
        for c in row.colours:
            if not 0 <= c < COLOURS:
                bad("colour %d is not 0..%d" % (c, COLOURS - 1))
            if c == ORANGE and environment(row.level) != "beach":
                bad("orange is lost against the %s's ground (the wave's own colours skip it "
                    "there too)" % environment(row.level))
        if not 5 < row.distance <= 40:
            bad("distance must be above the catch distance 5, at most 40")


def controller(row):
    if row.monster is not None:
        fields = {"bigBossType": row.monster}
    else:
        fields = {
            "bigBossType": "empty",
            "smallBossPref": JUNIOR_TEMPLATES[row.junior],
            "bigBossPref": BIG_TEMPLATES[row.big],
            "redMat": "Enemies/Materials/Monster Red",
            "blueMat": "Enemies/Materials/Monster Blue",
        }
        if row.juniors:
            fields["smallBossCount"] = row.juniors
        if row.bigs:
            fields["bigBossCount"] = row.bigs
        if row.start == "one":
            fields["spawnOneBossFirst"] = True
        if row.start == "big":
            fields["spawnBigBossFirst"] = True
        if row.colours:
            fields["firstOneHaveColor"] = True
            fields["firstOnesColorIndex"] = row.colours
    fields["bossList"] = ["Wave/" + name.capitalize() for name in MONSTERS]
    return fields


def level(row):
    # The wave is turned to face the avatar, as the ground is; the large monsters inside it are
    # turned back so they still face the player.
    monsters = [{"instance": "Enemies/" + name.capitalize(), "name": name.capitalize(),
                 "active": False, "rotation": [0, 180, 0]} for name in MONSTERS]
    return {"kind": "template", "root": {
        "name": "Level %d" % row.level,
        "components": [{"type": "LevelPrefabName", "fields": {"prefabName": row.level}}],
        "children": [{
            "name": "Wave",
            "position": [0, 0, row.distance],
            "rotation": [0, 180, 0],
            "components": [
                {"type": "EnemyController", "fields": controller(row)},
                {"type": "ActionsScript", "fields": {"onPlay": [
                    {"target": "Wave", "method": "EnemyController.BossActiveSetting"}]}},
            ],
            "children": monsters,
        }],
    }}


def files(table):
    return {"Levels/Level %d.json" % row.level: level(row) for row in table}


def markdown(table):
    head = ("| level | environment | wave | start | first colours | distance |\n"
            "|---|---|---|---|---|---|\n")
    names = ["red", "blue", "orange", "green", "purple", "pink"]
    out = []
    for row in table:
        if row.monster is not None:
            wave, start, colours = row.monster, "", ""
        else:
            parts = []
            if row.juniors:
                parts.append("%d %sjunior" % (row.juniors, "tough " if row.junior == "tough" else ""))
            if row.bigs:
                parts.append("%d %sbig" % (row.bigs, "tough " if row.big == "tough" else ""))
            wave = " + ".join(parts)
            # The first level starts its first junior boss with its stickmen already on it,
            # whatever the start column says.
            start = "stickmen on it at once" if row.level == 1 else row.start
            colours = ", ".join(names[c] for c in row.colours)
        tutorial = " (tutorial)" if row.level in TUTORIAL_LEVELS else ""
        out.append("| %d%s | %s | %s | %s | %s | %s |" % (
            row.level, tutorial, environment(row.level), wave, start, colours, row.distance))
    return head + "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets"),
                        help="the assets folder to write under (default: the repository's)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; list the files that differ from what it would write")
    parser.add_argument("--table", action="store_true",
                        help="write nothing; print the levels as a Markdown table")
    args = parser.parse_args()
    table = rows()
    validate(table)
    if args.table:
        sys.stdout.write(markdown(table))
        return 0
    out = files(table)
    levels = os.path.join(args.out, "Levels")
    # A level file the table no longer names would still load if levelCount reached it.
    extra = sorted(name for name in (os.listdir(levels) if os.path.isdir(levels) else [])
                   if name.startswith("Level ") and name.endswith(".json")
                   and "Levels/" + name not in out)
    if args.check:
        stale = []
        for path, content in out.items():
            try:
                with open(os.path.join(args.out, path), encoding="utf-8") as f:
                    same = f.read() == layout(content)
            except OSError:
                same = False
            if not same:
                stale.append(path)
        for path in stale:
            print("%s: differs from what scripts/content/levels.py writes: run it" % path)
        for name in extra:
            print("Levels/%s: not in scripts/content/levels.py's table: remove it or add its row"
                  % name)
        return 1 if stale or extra else 0
    for path, content in out.items():
        target = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as f:
            f.write(layout(content))
    for name in extra:
        os.remove(os.path.join(levels, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
