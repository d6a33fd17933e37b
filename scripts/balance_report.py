#!/usr/bin/env python3
"""Charts of a balance report, drawn with matplotlib from its balance.csv.

    scripts/balance_report.py OUT/balance.csv --out OUT [--levels 1-30] [--runs 0.35=16,0.75=16]

Writes into OUT:
  winrate.png   per level, the share of runs whose first attempt at it won, one line per skill
  duration.png  per level, the median seconds of the attempts that won it (band: middle half)
  economy.png   per level, the coins held and the weapon type armed at the end of the level
                (median over the runs that reached it)

`stickfall balance` runs it after writing the CSV. --levels is the range reported (default: the
levels in the CSV); --runs the number of runs per skill the win rates are taken over (default: the
seeds in the CSV per skill), so that a level no run reached still shows as never won.
"""

import argparse
import csv
import statistics
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only: no display is needed or wanted
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

NORMAL_WIN_RATE = 90  # percent
SHORTEST_LEVEL, LONGEST_LEVEL = 20, 90  # seconds


def skill_key(text):
    return round(float(text) * 1000)


def skill_name(key):
    return f"skill {key / 1000:g}"


def read_rows(path):
    with open(path, newline="") as file:
        rows = list(csv.DictReader(file))
    for row in rows:
        row["level"] = int(row["level"])
        row["seed"] = int(row["seed"])
        row["attempt"] = int(row["attempt"])
        row["seconds"] = float(row["seconds"])
        row["coins"] = int(row["coins"])
        row["weapon_type"] = int(row["weapon_type"])
        row["skill_key"] = skill_key(row["skill"])
    return rows


def quartiles(values):
    if len(values) < 2:
        return (values[0], values[0]) if values else (None, None)
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def median_or_none(values):
    return statistics.median(values) if values else None


def parse_arguments():
    parser = argparse.ArgumentParser(description="Charts of a stickfall balance report")
    parser.add_argument("csv", type=Path)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--levels", help="A-B: the levels reported")
    parser.add_argument("--runs", help="SKILL=N,...: runs per skill the win rates are taken over")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    rows = read_rows(arguments.csv)
    if not rows:
        print(f"balance_report: {arguments.csv} holds no rows", file=sys.stderr)
        return 1
    if arguments.levels:
        first, _, last = arguments.levels.partition("-")
        levels = list(range(int(first), int(last or first) + 1))
    else:
        levels = list(range(min(r["level"] for r in rows), max(r["level"] for r in rows) + 1))
    runs = {}
    if arguments.runs:
        for item in arguments.runs.split(","):
            skill, _, count = item.partition("=")
            runs[skill_key(skill)] = int(count)
    else:
        for row in rows:
            runs.setdefault(row["skill_key"], set()).add(row["seed"])
        runs = {key: len(seeds) for key, seeds in runs.items()}
    skills = sorted(runs)

    # Per skill and level: first-attempt wins, the seconds of the wins, and the state at the end
    # of the level (its last attempt in the run).
    first_wins = {(k, l): 0 for k in skills for l in levels}
    won_seconds = {(k, l): [] for k in skills for l in levels}
    end_state = {}
    for row in rows:
        key = (row["skill_key"], row["level"])
        if key not in first_wins:
            continue
        if row["attempt"] == 1 and row["result"] == "won":
            first_wins[key] += 1
        if row["result"] == "won":
            won_seconds[key].append(row["seconds"])
        end_state[(row["skill_key"], row["seed"], row["level"])] = row  # rows are in attempt order
    coins = {(k, l): [] for k in skills for l in levels}
    weapons = {(k, l): [] for k in skills for l in levels}
    for (skill, _, level), row in end_state.items():
        coins[(skill, level)].append(row["coins"])
        weapons[(skill, level)].append(row["weapon_type"])

    colours = plt.rcParams["axes.prop_cycle"].by_key()["color"]
    arguments.out.mkdir(parents=True, exist_ok=True)
    written = []

    def save(figure, name):
        figure.tight_layout()
        path = arguments.out / name
        figure.savefig(path, dpi=100)
        plt.close(figure)
        written.append(path)

    def level_axis(axes):
        axes.set_xlabel("level")
        axes.xaxis.set_major_locator(MaxNLocator(integer=True))
        axes.set_xlim(levels[0] - 0.5, levels[-1] + 0.5)
        axes.grid(True, alpha=0.3)

    # Win rate.
    figure, axes = plt.subplots(figsize=(8, 4.5))
    for index, skill in enumerate(skills):
        rates = [100 * first_wins[(skill, l)] / runs[skill] if runs[skill] else 0 for l in levels]
        axes.plot(levels, rates, marker="o", color=colours[index % len(colours)],
                  label=f"{skill_name(skill)} ({runs[skill]} runs)")
    axes.axhline(NORMAL_WIN_RATE, color="grey", linestyle="--", linewidth=1,
                 label=f"target at the normal skill: {NORMAL_WIN_RATE} %")
    axes.set_ylim(-3, 103)
    axes.set_ylabel("first attempts won (%)")
    axes.set_title("Win rate per level")
    level_axis(axes)
    axes.legend(loc="best")
    save(figure, "winrate.png")

    # Duration.
    figure, axes = plt.subplots(figsize=(8, 4.5))
    axes.axhspan(SHORTEST_LEVEL, LONGEST_LEVEL, color="green", alpha=0.07,
                 label=f"target: {SHORTEST_LEVEL} to {LONGEST_LEVEL} s")
    for index, skill in enumerate(skills):
        colour = colours[index % len(colours)]
        points = [(l, won_seconds[(skill, l)]) for l in levels if won_seconds[(skill, l)]]
        if not points:
            continue
        xs = [l for l, _ in points]
        axes.plot(xs, [statistics.median(s) for _, s in points], marker="o", color=colour,
                  label=f"{skill_name(skill)}: median of the wins")
        bands = [quartiles(s) for _, s in points]
        axes.fill_between(xs, [b[0] for b in bands], [b[1] for b in bands], color=colour,
                          alpha=0.15)
    axes.set_ylim(bottom=0)
    axes.set_ylabel("seconds of play")
    axes.set_title("Duration per level (band: the middle half of the wins)")
    level_axis(axes)
    axes.legend(loc="upper left")
    save(figure, "duration.png")

    # Coins and weapon across the run.
    figure, (coin_axes, weapon_axes) = plt.subplots(2, 1, figsize=(8, 7), sharex=True)
    for index, skill in enumerate(skills):
        colour = colours[index % len(colours)]
        xs = [l for l in levels if coins[(skill, l)]]
        if not xs:
            continue
        coin_axes.plot(xs, [statistics.median(coins[(skill, l)]) for l in xs], marker="o",
                       color=colour, label=skill_name(skill))
        bands = [quartiles(coins[(skill, l)]) for l in xs]
        coin_axes.fill_between(xs, [b[0] for b in bands], [b[1] for b in bands], color=colour,
                               alpha=0.15)
        weapon_axes.step(xs, [median_or_none(weapons[(skill, l)]) for l in xs], where="mid",
                         marker="o", color=colour, label=skill_name(skill))
    coin_axes.set_ylabel("coins at the end of the level")
    coin_axes.set_title("Coins and weapon across the run (median over the runs that got there)")
    coin_axes.grid(True, alpha=0.3)
    coin_axes.legend(loc="upper left")
    coin_axes.set_ylim(bottom=0)
    weapon_axes.set_ylabel("weapon type armed")
    weapon_axes.yaxis.set_major_locator(MaxNLocator(integer=True))
    level_axis(weapon_axes)
    weapon_axes.legend(loc="upper left")
    save(figure, "economy.png")

    for path in written:
        print(f"balance_report: wrote {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
