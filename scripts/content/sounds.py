#!/usr/bin/env python3
"""Makes the game's sounds, assets/Sounds/*.wav, with sox: every one synthesised from a recipe
below, short, mono, 22050 Hz, 16-bit. Which cue plays which file, and how loud, is content:
assets/Sounds/Sound Bank.json. docs/SOUND.md describes the cues.

    python3 scripts/content/sounds.py            # rewrite the sound files
    python3 scripts/content/sounds.py --out DIR  # write them under DIR/ instead
    python3 scripts/content/sounds.py --check    # only say which files differ (exit 1 if any)
    python3 scripts/content/sounds.py --list     # print the file names, one a line

sox runs with -R (its random generators seeded the same every run) and -D (no dither), so the
same recipe gives the same bytes on the same sox.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

RATE = "22050"

# Notes used by the tunes, in Hz.
C4, EB4, G4 = 261.63, 311.13, 392.00
C5, E5, G5, B5 = 523.25, 659.25, 783.99, 987.77
C6, E6 = 1046.50, 1318.51


def gun(length, tone, noise_cut, noise="whitenoise", body="sine", gain=-3):
    """A shot: a noise burst through a low-pass with a falling tone under it, gone in `length`."""
    return ["synth", f"{length}", noise, "synth", f"{length}", body, "mix", tone, "gain", "-6",
            "lowpass", f"{noise_cut}", "fade", "q", "0.002", f"{length}", f"{length * 0.9:.3f}",
            "gain", "-n", f"{gain}"]


def tune(notes, step, length, voice="pluck"):
    """Notes started `step` seconds apart, each ringing to the end of `length`."""
    effects = ["synth", f"{length}"]
    for note in notes:
        effects += [voice, f"{note}"]
    effects += ["delay"] + [f"{i * step:.3f}" for i in range(len(notes))]
    effects += ["remix", "-", "fade", "q", "0.005", f"{length}", f"{length * 0.4:.3f}",
                "gain", "-n", "-3"]
    return len(notes), effects


# file -> (input channels, sox effects)
RECIPES = {
    "shot_pistol.wav": (1, gun(0.16, "900-150", 4000)),
    "shot_pistol_heavy.wav": (1, gun(0.2, "700-100", 3000)),
    "shot_rifle.wav": (1, gun(0.22, "420-70", 2600, noise="brownnoise", body="square")),
    "shot_rifle_heavy.wav": (1, gun(0.26, "320-50", 2000, noise="brownnoise", body="square")),
    "shot_uzi.wav": (1, gun(0.08, "1300-400", 5000, gain=-5)),
    "shot_minigun.wav": (1, gun(0.06, "1600-500", 6000, gain=-6)),
    "rocket_launch.wav": (1, ["synth", "0.45", "pinknoise", "synth", "0.45", "sine", "mix",
                              "180-900", "bandpass", "900", "600h", "fade", "q", "0.04", "0.45",
                              "0.3", "gain", "-n", "-3"]),
    "rocket_launch_heavy.wav": (1, ["synth", "0.5", "pinknoise", "synth", "0.5", "sine", "mix",
                                    "120-600", "bandpass", "600", "500h", "fade", "q", "0.04",
                                    "0.5", "0.35", "gain", "-n", "-3"]),
    "rocket_blast.wav": (1, ["synth", "0.7", "brownnoise", "synth", "0.7", "sine", "mix", "90-30",
                             "lowpass", "900", "fade", "q", "0.004", "0.7", "0.62",
                             "gain", "-n", "-2"]),
    "hit.wav": (1, ["synth", "0.07", "sine", "1500-600", "synth", "0.07", "whitenoise", "amod",
                    "30", "lowpass", "5000", "fade", "q", "0.001", "0.07", "0.06",
                    "gain", "-n", "-6"]),
    "sever.wav": (1, ["synth", "0.28", "whitenoise", "synth", "0.28", "sine", "mix", "600-150",
                      "bandpass", "1800", "1500h", "fade", "q", "0.003", "0.28", "0.22",
                      "gain", "-n", "-3"]),
    "monster_fall.wav": (1, ["synth", "1.1", "brownnoise", "synth", "1.1", "sine", "mix",
                             "110-32", "lowpass", "420", "fade", "q", "0.01", "1.1", "0.85",
                             "gain", "-n", "-1"]),
    "merge.wav": tune([C5, G5, C6], 0.06, 0.45),
    "unlock.wav": tune([C5, E5, G5, C6, E6], 0.09, 1.0),
    "coins.wav": tune([B5, E6], 0.07, 0.3),
    "button.wav": (1, ["synth", "0.05", "sine", "1100-700", "fade", "q", "0.002", "0.05", "0.045",
                       "gain", "-n", "-8"]),
    "win.wav": tune([C5, E5, G5, C6], 0.12, 1.2),
    "lose.wav": tune([G4, EB4, C4], 0.22, 1.3, voice="triangle"),
}


def make(name, folder):
    channels, effects = RECIPES[name]
    out = os.path.join(folder, name)
    # Made at 44100 Hz (sox's plucked string asks for it) and resampled at the end.
    command = ["sox", "-R", "-D", "-r", "44100", "-c", str(channels), "-n",
               "-r", RATE, "-c", "1", "-b", "16", "-e", "signed-integer", out] + effects + [
               "rate", RATE]
    subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--out", help="write under DIR instead of assets/Sounds")
    parser.add_argument("--check", action="store_true", help="only list files that differ")
    parser.add_argument("--list", action="store_true", help="print the file names")
    args = parser.parse_args()
    if args.list:
        print("\n".join(sorted(RECIPES)))
        return 0
    if shutil.which("sox") is None:
        print("sounds.py: sox is not installed (scripts/setup installs it)", file=sys.stderr)
        return 2
    target = args.out or os.path.join(root, "assets", "Sounds")
    if not args.check:
        os.makedirs(target, exist_ok=True)
        for name in sorted(RECIPES):
            make(name, target)
        return 0
    differ = []
    with tempfile.TemporaryDirectory() as scratch:
        for name in sorted(RECIPES):
            make(name, scratch)
            committed = os.path.join(target, name)
            with open(os.path.join(scratch, name), "rb") as made:
                fresh = made.read()
            if not os.path.exists(committed) or open(committed, "rb").read() != fresh:
                differ.append(name)
    for name in differ:
        print(f"{name} differs from what scripts/content/sounds.py makes")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
