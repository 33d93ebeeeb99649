"""The sounds: sox recipes from data-src/sounds/sounds.txt rendered at 22 050 Hz mono and
encoded to OGG with oggenc."""
import os
import subprocess

from svg import ROOT

RECIPES = os.path.join(ROOT, "data-src", "sounds", "sounds.txt")
SOX = ["sox", "-q", "-n", "-r", "22050", "-c", "1", "-b", "16"]


class Sound:
    def __init__(self, name, recipe):
        self.name, self.recipe = name, recipe
        self.path = "data/sounds/" + name
        self.segments = [s.split() for s in recipe.split(";")]


def parse(path=RECIPES):
    out = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if "=" not in line:
                raise ValueError("%s:%d: expected 'name = recipe'" % (path, number))
            name, recipe = (p.strip() for p in line.split("=", 1))
            out.append(Sound(name, recipe))
    return out


def all_sounds():
    return parse()


def _run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")))


def render(sound, target, tmp):
    work = os.path.join(tmp, "snd-" + sound.name.replace("/", "_"))
    os.makedirs(work, exist_ok=True)
    parts = []
    for i, seg in enumerate(sound.segments):
        part = os.path.join(work, "%02d.wav" % i)
        if seg[0] == "silence":
            _run(SOX + [part, "trim", "0", seg[1]])
        else:
            _run(SOX + [part] + seg)
        parts.append(part)
    whole = os.path.join(work, "all.wav")
    if len(parts) == 1:
        whole = parts[0]
    else:
        _run(["sox", "-q"] + parts + [whole])
    os.makedirs(os.path.dirname(target), exist_ok=True)
    _run(["oggenc", "-Q", "--serial", "1", "-o", target + ".part", whole])
    os.replace(target + ".part", target)
