"""The pictures of the road through the valley: the five village scenes, the quest givers
small and large, the global map with its village and farm buttons, and
the story's comics pages. Importing the module adds them to pictures.all_pictures()."""
import glob
import os
import xml.etree.ElementTree as ET

import pictures
from catalog import PRODUCTS, QUEST_ITEMS
from pictures import Picture
from svg import ROOT, emoji, group, linear, radial

# Village: (sky top, sky bottom, hills, ground, props [(emoji, x, y, size)]).
VILLAGES = {
    "location_1": ("#9fd3f5", "#e8f6ff", "#8cc66a", "#b9dc8a",
                   [("house-with-garden", 90, 250, 150), ("houses", 520, 240, 170), ("own:windmill", 330, 170, 150),
                    ("deciduous-tree", 20, 330, 110), ("blossom", 300, 470, 40), ("tulip", 360, 480, 40)]),
    "location_2": ("#a6d8f0", "#eef8ff", "#7fbf78", "#a7d49a",
                   [("houses", 80, 220, 160), ("houses", 560, 250, 150), ("ferry", 330, 380, 130),
                    ("water-wave", 230, 440, 90), ("water-wave", 470, 450, 90), ("deciduous-tree", 690, 320, 100)]),
    "location_3": ("#f7c98b", "#fff0d6", "#c9a45a", "#e2c784",
                   [("classical-building", 300, 190, 190), ("grapes", 90, 330, 80), ("sunflower", 620, 320, 110),
                    ("honeybee", 560, 220, 50), ("house-with-garden", 40, 200, 140), ("grapes", 180, 360, 70)]),
    "location_4": ("#9cc9e8", "#e6f3fb", "#9bb7a0", "#d9cfae",
                   [("ship", 470, 300, 170), ("sailboat", 280, 360, 110), ("own:lighthouse", 650, 140, 130),
                    ("houses", 40, 240, 160), ("water-wave", 380, 470, 100), ("spiral-shell", 200, 500, 40)]),
    "location_5": ("#3d3a6b", "#8c86c9", "#5b5a8f", "#7a76a8",
                   [("snow-capped-mountain", 250, 90, 300), ("gem-stone", 80, 330, 110), ("gem-stone", 600, 350, 120),
                    ("crystal-ball", 360, 400, 90), ("gem-stone", 470, 440, 60), ("sparkles", 150, 250, 50)]),
}

# Quest givers: holder -> figure.
HOLDERS = {
    "tilda": "old-woman-default", "posy": "woman-blonde-hair-default", "barnaby": "old-man-default",
    "mayor_reed": "man-in-tuxedo-default", "nell": "woman-rowing-boat-default", "pip": "boy-default",
    "hugo": "man-cook-default", "marta": "woman-farmer-default", "oskar": "man-farmer-default",
    "captain_bree": "woman-pilot-default", "sage_ilo": "man-white-hair-default", "lotte": "woman-artist-default",
    "keeper_amaya": "woman-mage-default", "gem": "person-fairy-default",
}
TALKERS = dict(HOLDERS, wren="girl-default")

MAP_ICONS = ["house-with-garden", "houses", "classical-building", "sailboat", "gem-stone"]
# Where the villages and their farms lie on the map (centres).
MAP_PLACES = [(150, 420), (330, 330), (480, 420), (640, 260), (600, 110)]

# Comics page: (background village, figures and props [(emoji, x, y, size)]).
COMICS = {
    "first_comics": ("location_1", [("girl-default", 140, 260, 220), ("bucket", 330, 400, 80),
                                    ("old-woman-default", 560, 250, 200), ("snail", 440, 470, 60)]),
    "location_1_comix": ("location_1", [("old-woman-default", 300, 240, 220)]),
    "location_2_comix": ("location_2", [("woman-rowing-boat-default", 300, 260, 200), ("droplet", 220, 200, 60)]),
    "location_3_comix": ("location_3", [("sunflower", 120, 300, 160), ("honeybee", 330, 220, 80),
                                        ("worm", 520, 470, 70)]),
    "location_4_comix": ("location_4", [("woman-pilot-default", 250, 270, 200), ("own:lighthouse", 520, 180, 180)]),
    "location_5_comix": ("location_5", [("deciduous-tree", 280, 170, 260), ("sparkles", 240, 140, 80)]),
    "win_var_1_comics": ("location_1", [("boy-default", 120, 300, 180), ("dragon", 420, 60, 180),
                                        ("girl-default", 520, 300, 180), ("sparkles", 330, 200, 80)]),
    "win_var_2_comics": ("location_1", [("girl-default", 120, 300, 180), ("deciduous-tree", 330, 150, 230),
                                        ("old-woman-default", 560, 300, 170), ("basket", 500, 470, 70)]),
}


def _art(name, x, y, size, **kw):
    return pictures.art(name, x, y, size, **kw)


def _landscape(key, top, bottom, hills, ground):
    defs = (linear(key + "_sky", [(0, top), (1, bottom)]) + linear(key + "_hill", [(0, hills), (1, ground)]) +
            linear(key + "_ground", [(0, ground), (1, hills)]))
    body = ('<rect width="800" height="600" fill="url(#%s_sky)"/>' % key +
            '<path d="M0 330 C140 250 260 290 400 260 C560 230 660 300 800 250 L800 600 L0 600 Z" fill="url(#%s_hill)"/>' % key +
            '<path d="M0 420 C200 380 420 430 800 390 L800 600 L0 600 Z" fill="url(#%s_ground)"/>' % key)
    return body, defs


def village_scene(location, extra=()):
    top, bottom, hills, ground, props = VILLAGES[location]
    body, defs = _landscape(location, top, bottom, hills, ground)
    for name, x, y, size in list(props) + list(extra):
        body += group(_art(name, x, y, size), filt="shadow")
    return body, defs


def villages():
    for location in VILLAGES:
        body, defs = village_scene(location)
        pictures.add("data/game/towns/" + location, 800, 600, body, defs, group=location)


def quest_givers():
    floor = '<ellipse cx="45" cy="122" rx="32" ry="7" fill="#000" opacity="0.18"/>'
    for holder, figure in HOLDERS.items():
        pictures.add("data/game/towns/quests/" + holder, 90, 130, floor + group(_art(figure, 0, 35, 90), filt="shadow"),
                     group="quests")
        pictures.add("data/game/towns/quests/miniimages/" + holder, 48, 48, _art(figure, 2, 2, 44), group="quests")
    back = radial("talker_back", [(0, "#fff6dc"), (0.7, "#f4dca6"), (1, "#e9c784", 0)], cx=0.5, cy=0.45, r=0.6)
    for holder, figure in TALKERS.items():
        body = ('<ellipse cx="120" cy="170" rx="118" ry="150" fill="url(#talker_back)"/>' +
                group(_art(figure, 10, 90, 220), filt="shadow"))
        pictures.add("data/game/towns/quests/talkers/" + holder, 240, 320, body, back, group="quests")
    pictures.add("data/game/towns/quests/miniimages/need/money", 32, 32, _art("coin", 2, 2, 28), group="quests")
    pictures.add("data/game/towns/quests/miniimages/need/talk", 32, 32, _art("speech-balloon", 2, 2, 28), group="quests")
    for item in sorted(quest_needs() - {"money", "talk"}):
        body, defs = journal_need_art(item)
        pictures.add("data/game/towns/quests/miniimages/need/" + item, 32, 32, body, defs, group="quests")


def quest_needs():
    """Every item a quest asks the player to hold: the journal shows each by a picture."""
    needs = set()
    for path in glob.glob(os.path.join(ROOT, "data", "xml", "locations", "location_*_quests.xml")):
        needs.update(node.get("name", "") for node in ET.parse(path).iter("have_items"))
    needs.discard("")
    return needs


def journal_need_art(item):
    """An asked-for item in a 32-pixel box, drawn as the shop and the crates show it."""
    if item in PRODUCTS:
        return pictures.product_art(item, 2, 2, 28), ""
    if item in QUEST_ITEMS:
        body, defs = pictures.quest_item_art(item)
        return group(body, "translate(2 2)"), defs
    if item == "water":
        return _art("droplet", 2, 2, 28), ""
    raise ValueError("a quest asks for \"%s\", which has no picture to show in the journal" % item)


def global_map():
    defs = (linear("map_land", [(0, "#b7dd8f"), (1, "#7fb866")]) + linear("map_hills", [(0, "#9fc37a"), (1, "#6f9f55")]) +
            radial("map_cave", [(0, "#a9a3e0"), (1, "#5b5a8f", 0.2)], cx=0.5, cy=0.5, r=0.5))
    body = ('<rect width="800" height="600" fill="url(#map_land)"/>'
            '<path d="M0 200 C150 140 260 190 380 150 C520 100 640 170 800 120 L800 0 L0 0 Z" fill="url(#map_hills)"/>'
            '<ellipse cx="610" cy="110" rx="150" ry="90" fill="url(#map_cave)"/>'
            '<path d="M-10 520 C120 470 220 520 330 440 C430 370 520 440 640 330 C700 280 760 300 810 260" '
            'fill="none" stroke="#6fb7e6" stroke-width="26" stroke-linecap="round" opacity="0.9"/>'
            '<path d="M150 420 L330 330 L480 420 L640 260 L600 110" fill="none" stroke="#c8a56a" stroke-width="6" '
            'stroke-dasharray="14 10" opacity="0.8"/>')
    for i, (x, y) in enumerate([(60, 260), (250, 200), (420, 520), (720, 420), (90, 120), (520, 250), (300, 560)]):
        body += group(_art("deciduous-tree", x, y, 46 + (i % 3) * 8), filt="shadow")
    body += group(_art("snow-capped-mountain", 500, 10, 130), filt="shadow")
    body += group(_art("gem-stone", 700, 150, 40), filt="shadow")
    pictures.add("data/game/global_map/global_map_back", 800, 600, body, defs, group="global_map")
    disc = radial("map_disc", [(0, "#fffbe8"), (1, "#f0d89a", 0.0)], cx=0.5, cy=0.5, r=0.5)
    glow = radial("map_glow", [(0, "#fff6a8"), (0.6, "#ffe26a", 0.8), (1, "#ffd23a", 0)], cx=0.5, cy=0.5, r=0.5)
    for n, icon in enumerate(MAP_ICONS, 1):
        plain = '<circle cx="45" cy="45" r="44" fill="url(#map_disc)"/>' + group(_art(icon, 12, 10, 66), filt="shadow")
        pictures.add("data/game/global_map/town_%d" % n, 90, 90, plain, disc, group="global_map")
        hover = ('<circle cx="45" cy="45" r="45" fill="url(#map_glow)"/>' + group(_art(icon, 10, 8, 70), filt="shadow") +
                 _art("sparkles", 58, 4, 26))
        pictures.add("data/game/global_map/town_%d_hover" % n, 90, 90, hover, glow, group="global_map")
        locked = '<circle cx="45" cy="45" r="40" fill="#9a9a9a" opacity="0.35"/>' + _art(icon, 12, 10, 66, opacity=0.4)
        pictures.add("data/game/global_map/town_%d_locked" % n, 90, 90, locked, group="global_map")
        bed = ('<ellipse cx="30" cy="34" rx="26" ry="12" fill="#8a5a34"/><ellipse cx="30" cy="31" rx="22" ry="8" fill="#a8754a"/>' +
               _art("seedling", 8, 4, 24) + _art("seedling", 28, 6, 22))
        pictures.add("data/game/global_map/farm_%d" % n, 60, 50, bed, group="global_map")


def comics():
    frame = ('<rect x="12" y="12" width="776" height="576" rx="14" fill="none" stroke="#fff8e6" stroke-width="10"/>'
             '<rect x="0" y="470" width="800" height="130" fill="#fff8e6" opacity="0.82"/>')
    for comic, (location, figures) in COMICS.items():
        body, defs = village_scene(location, figures)
        pictures.add("data/game/comics/" + comic, 800, 600, body + frame, defs, group="Common")


def village_pictures():
    before = len(pictures.PICTURES)
    for recipe in (villages, quest_givers, global_map, comics):
        recipe()
    made = pictures.PICTURES[before:]
    del pictures.PICTURES[before:]
    return made


_all_pictures = pictures.all_pictures


def all_pictures():
    made = _all_pictures()
    if not any(p.path == "data/game/global_map/global_map_back" for p in made):
        made.extend(village_pictures())
    return made


pictures.all_pictures = all_pictures
