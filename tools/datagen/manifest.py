"""The resource manifest (data/xml/resource.xml): every picture the skins name by id and
every bitmap font, by group, and the groups the screens load by name with their pictures."""
import os

from svg import ROOT

FONT_LIST = os.path.join(ROOT, "data-src", "fonts", "fonts.txt")
# The groups the program loads by name, in the order they are written.
GROUPS = ["Common", "Game", "Loading", "credits", "bugs", "helper", "shop", "global_map", "quests", "cursor",
          "location_1", "location_2", "location_3", "location_4", "location_5", "root/bouquets_screen",
          "root/first_screen"]
# "Common" is loaded before the main menu shows, so it holds only what the front end's screens
# draw (ids starting with these); the rest of what the recipes give "Common", the field's and
# the farm day's pictures and fonts, goes into "Game", loaded behind the main menu and before a
# game starts.
FRONT_END_IDS = ("root/button_styles/normal/", "root/button_styles/normal_small/", "root/button_styles/menu/",
                 "root/button_styles/version/", "root/checkbox/", "root/slider/", "root/list_box/",
                 "root/scrollbar/", "root/highscores_difficult/", "root/select_user/", "root/new_user/",
                 "root/screens/", "root/options/", "root/main_menu/", "root/tooltip", "root/font/tutorial", "default")


def group_of(group, rid):
    """The manifest group of a resource the recipes put in the given group."""
    if group == "Common" and not rid.startswith(FRONT_END_IDS):
        return "Game"
    return group
# Resources drawn by other tools (the menu's looks, made by tools/make-menu-data.sh), by group.
OTHER_RESOURCES = {
    "root/first_screen": ['    <Image id="root/first_screen/background" path="data/menu/background" />',
                          '    <Font id="root/first_screen/button/font" path="data/menu/fonts/label.txt" />'],
}


def fonts():
    """(group, id, path) of every font resource in the font list."""
    out = []
    for line in open(FONT_LIST, encoding="ascii"):
        words = line.split("#", 1)[0].split()
        for ref in words[4:]:
            group, rid = ref.split(":", 1)
            out.append((group, rid, "data/fonts/%s.txt" % words[0]))
    return out


def text(pictures):
    entries = dict((g, []) for g in GROUPS)
    for pic in pictures:
        if pic.resource is None and pic.group not in GROUPS[1:]:
            continue
        rid = pic.resource or pic.path
        grid = ""
        if pic.cols > 1:
            grid += ' cols="%d"' % pic.cols
        if pic.rows > 1:
            grid += ' rows="%d"' % pic.rows
        entries[group_of(pic.group, rid)].append('    <Image id="%s" path="%s"%s />' % (rid, pic.path, grid))
    for group, rid, path in fonts():
        entries[group_of(group, rid)].append('    <Font id="%s" path="%s" />' % (rid, path))
    for group, lines in OTHER_RESOURCES.items():
        entries[group].extend(lines)
    lines = ['<?xml version="1.0" encoding="windows-1251"?>',
             "<!-- Made by tools/datagen from the picture recipes and data-src/fonts/fonts.txt: edit those. -->",
             "<ResourceManifest>"]
    for group in GROUPS:
        lines.append('  <Resources id="%s">' % group)
        lines.extend(entries[group])
        lines.append("  </Resources>")
    lines.append("</ResourceManifest>")
    return "\n".join(lines) + "\n"


def write(path, pictures):
    content = text(pictures)
    if os.path.exists(path) and open(path, encoding="ascii").read() == content:
        return
    with open(path + ".part", "w", encoding="ascii", newline="\n") as f:
        f.write(content)
    os.replace(path + ".part", path)
