#!/usr/bin/env python3
"""Makes the game's generated data from data-src/: every picture and animation sheet (SVG
documents rendered by rsvg-convert), the sounds (sox recipes encoded by oggenc), the music
(the scores in data-src/music/, rendered by sox into OGG streams) and the resource manifest.

    make_data.py [--jobs N] [--stamp FILE]    make what changed
    make_data.py --contact-sheet OUT.png                  one picture of every picture made

Each output is remembered with a hash of everything it is made from (data/.datagen.json), so
an unchanged tree makes nothing again and a changed recipe remakes only its own outputs."""
import argparse
import collections
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import manifest  # noqa: E402
import music  # noqa: E402
import pictures  # noqa: E402
import frontend  # noqa: E402,F401  (adds the front-end dialogs' pictures)
import hud  # noqa: E402,F401  (the HUD's pictures)
import shop  # noqa: E402,F401  (the farm shop's pop-up frames)
import trade  # noqa: E402,F401  (the town trader's board)
import road_screens  # noqa: E402,F401  (the shop's wide storage buttons, the journal's board)
import sounds  # noqa: E402
import villages  # noqa: E402,F401  (the towns, map, dialog and comics pictures)
import options_trophies  # noqa: E402,F401  (the options screen's sheet, toggles and sliders)
import icon  # noqa: E402,F401  (the program's window and desktop icons)
import icon_fonts  # noqa: E402  (the icon fonts: the quest button's scroll)
from svg import ROOT  # noqa: E402
import day_screens; pictures.all_pictures = day_screens.extend(pictures.all_pictures)  # noqa: E402,E702

DATA = os.path.join(ROOT, "data")
CACHE = os.path.join(DATA, ".datagen.json")
RECIPE_VERSION = "1"


def out_file(game_path, ext):
    return os.path.join(DATA, *game_path.split("/")) + ext


def digest(*parts):
    h = hashlib.sha1(RECIPE_VERSION.encode())
    for p in parts:
        h.update(p if isinstance(p, bytes) else p.encode("utf-8"))
    return h.hexdigest()


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (cmd[0], r.stderr.decode(errors="replace")))


def render_picture(pic, tmp):
    target = out_file(pic.path, ".png")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    src = os.path.join(tmp, pic.path.replace("/", "_") + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(pic.svg)
    run(["rsvg-convert", "-w", str(pic.width), "-h", str(pic.height), src, "-o", target + ".part"])
    os.replace(target + ".part", target)


def jobs_to_do(cache, jobs):
    """jobs: (key, hash, output file, function) -> the ones whose output is missing or stale."""
    return [j for j in jobs if cache.get(j[0]) != j[1] or not os.path.exists(j[2])]


def make(args):
    try:
        cache = json.load(open(CACHE))
    except (OSError, ValueError):
        cache = {}
    tmp = tempfile.mkdtemp(prefix="datagen-")
    try:
        jobs = []
        # Two recipes for one picture would each remake it over the other on every run.
        recipes = collections.Counter(p.path for p in pictures.all_pictures())
        made_twice = sorted(path for path, n in recipes.items() if n > 1)
        if made_twice:
            sys.stderr.write("pictures made by more than one recipe: %s\n" % ", ".join(made_twice))
            return 1
        for pic in pictures.all_pictures():
            jobs.append((pic.path + ".png", digest(pic.svg), out_file(pic.path, ".png"),
                         lambda p=pic: render_picture(p, tmp)))
        for snd in sounds.all_sounds():
            jobs.append((snd.path + ".ogg", digest(snd.recipe), out_file(snd.path, ".ogg"),
                         lambda s=snd: sounds.render(s, out_file(s.path, ".ogg"), tmp)))
        for tune in music.all_tunes():
            jobs.append((tune.path + ".ogg", digest(tune.recipe()), out_file(tune.path, ".ogg"),
                         lambda t=tune: music.render(t, out_file(t.path, ".ogg"), tmp)))
        todo = jobs_to_do(cache, jobs)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(j[3]): j for j in todo}
            failed = []
            for fut in concurrent.futures.as_completed(futures):
                j = futures[fut]
                try:
                    fut.result()
                    cache[j[0]] = j[1]
                except Exception as e:  # report every failure, keep the others' results
                    failed.append("%s: %s" % (j[0], e))
        music.write_play_lists(DATA)
        icon_fonts.write_descriptors(DATA)
        manifest.write(os.path.join(DATA, "xml", "resource.xml"), pictures.all_pictures())
        with open(CACHE + ".part", "w") as f:
            json.dump(cache, f, sort_keys=True, indent=0)
        os.replace(CACHE + ".part", CACHE)
        if failed:
            sys.stderr.write("\n".join(failed) + "\n")
            return 1
        print("game data: %d of %d outputs made" % (len(todo), len(jobs)))
        if args.stamp:
            with open(args.stamp, "w") as f:
                f.write("made\n")
        return 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def contact_sheet(out, per_page=80):
    """Every picture made, scaled into a cell with its name below: one page per per_page
    pictures (OUT-01.png, OUT-02.png, ...), so each page can be looked at whole."""
    cell_w, cell_h, cols = 160, 130, 10
    pics = pictures.all_pictures()
    base = out[:-4] if out.endswith(".png") else out
    pages = []
    for first in range(0, len(pics), per_page):
        chunk = pics[first:first + per_page]
        rows = (len(chunk) + cols - 1) // cols
        parts = ['<rect width="100%" height="100%" fill="#d7d7d0"/>']
        for i, pic in enumerate(chunk):
            x, y = (i % cols) * cell_w, (i // cols) * cell_h
            scale = min(1.0, (cell_w - 8.0) / pic.width, (cell_h - 22.0) / pic.height)
            w, h = pic.width * scale, pic.height * scale
            parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#f4f3ee"/>' % (x + 2, y + 2, cell_w - 4, cell_h - 4))
            parts.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" preserveAspectRatio="none" xlink:href="%s"/>' % (
                x + (cell_w - w) / 2, y + 4 + (cell_h - 22 - h) / 2, w, h, pic.path + ".png"))
            label = pic.path.replace("data/", "", 1)[-30:]
            parts.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="9" fill="#333">%s</text>' % (
                x + 5, y + cell_h - 7, label))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">%s</svg>'
               % (cols * cell_w, rows * cell_h, "".join(parts)))
        page = "%s-%02d.png" % (base, len(pages) + 1)
        # The renderer reads pictures only beside or below the document: it lies in data/.
        with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=DATA, delete=False) as f:
            f.write(svg)
        try:
            run(["rsvg-convert", f.name, "-o", page])
        finally:
            os.unlink(f.name)
        pages.append(page)
    print("contact sheet: %d pictures on %s ... %s" % (len(pics), pages[0], pages[-1]))
    return 0


def main():
    parser = argparse.ArgumentParser()
    # The cores this process may run on: a build pinned with taskset gets no more workers.
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    parser.add_argument("--stamp", default="")
    parser.add_argument("--contact-sheet", default="")
    args = parser.parse_args()
    if args.contact_sheet:
        return contact_sheet(args.contact_sheet)
    return make(args)


if __name__ == "__main__":
    sys.exit(main())
