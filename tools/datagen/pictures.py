"""Every picture of the base data set, as an SVG document: the farm field, the screens, the
HUD and the controls. Each recipe names its output (a game path without extension, under the
data folder) and, for pictures the skins name by id, its resource id and group."""
import math

import own
import sheets
from artwork import Picture, art
from catalog import (CURSORS, LOCATIONS, MEDAL_BODIES, MEDALS, OBSTACLES, PAILS, PRIZES, PRODUCTS,
                     QUEST_ITEMS, SHAPES, SKILLS, VEGETATIONS, WELLS, WEAPONS)
from svg import emoji, group, linear, radial


PICTURES = []


def add(path, w, h, content, defs="", resource=None, **kw):
    PICTURES.append(Picture(path, w, h, content, defs, resource, **kw))


def skin_image(rid, w, h, content, defs="", **kw):
    """A picture the skins name by id: stored under data/skin/ by the id's path."""
    add("data/skin/" + rid[len("root/"):], w, h, content, defs, resource=rid, **kw)


def tinted(name, x, y, size, tint=None, glow=None, **kw):
    body = art(name, x, y, size, filt=("tint_" + tint) if tint else kw.pop("filt", None), **kw)
    return group(body, filt=glow) if glow else body


def product_art(product, x, y, size):
    name, tint, glow, tier = PRODUCTS[product]
    body = tinted(name, x, y, size, tint, glow)
    if tier >= 2:
        body += emoji("sparkles", x + size * 0.55, y - size * 0.05, size * 0.45)
    return body


def grow_shadow(content):
    return group(content, filt="shadow")


# ---- farm field ----------------------------------------------------------------------------

def farm_field():
    rain = ""
    for i in range(90):
        x, y = (i * 137) % 800, (i * 251) % 600
        rain += '<rect x="%d" y="%d" width="2" height="16" rx="1" fill="#dfefff" opacity="0.45" transform="rotate(12 %d %d)"/>' % (x, y, x, y)
    for loc, (ground, tufts) in LOCATIONS.items():
        d, body = own.field(loc, 800, 600, ground, seed=7 + int(loc[-1]), tufts=tufts)
        add("data/game/farms/" + loc, 800, 600, body, d, group=loc)
        add("data/game/farms/%s_sun" % loc, 800, 600, body + '<rect width="800" height="600" fill="url(#warm)"/>',
            d + radial("warm", [(0, "#fff2a0", 0.55), (1, "#ffb040", 0.18)], 0.15, 0.1, 1.1))
        add("data/game/farms/%s_rain" % loc, 800, 600,
            body + '<rect width="800" height="600" fill="#56667a" opacity="0.38"/>' + rain, d)


def obstacles():
    d, b = own.soil_bed("bed", 130, 70)
    skin_image("root/obstacles/ridge_bed", 130, 70, grow_shadow(b), d)
    d, b = own.soil_bed("faded", 130, 70)
    skin_image("root/obstacles/ridge_00", 130, 70, group(b, opacity=0.45), d)
    d, b = own.soil_bed("idol", 150, 80, edge=own.STONE, soil=("#7fa05a", "#5e8040", "#3f5a2c"), furrows=0)
    skin_image("root/obstacles/idol_bed", 150, 80, grow_shadow(b + emoji("herb", 8, 30, 26) + emoji("herb", 116, 34, 24)), d)
    for name, parts in OBSTACLES.items():
        body = "".join(art(e, x, y, s) for e, x, y, s in parts)
        d = ""
        if name == "beehive":
            d, hive = own.rounded("hive", "b", 12, 18, 44, 48, 20, ("#ffe08a", "#e0a83a", "#a8701e"))
            body = hive + body
        if name == "anchor_post":
            d, post = own.rounded("post", "p", 34, 10, 12, 58, 5, own.WOOD)
            body = post + body
        if name == "crystal_shard":
            body = tinted("gem-stone", 18, 18, 44, "crystal")
        skin_image("root/obstacles/" + name, 80, 70, grow_shadow(body), d)
    d, trough = own.rounded("trough", "t", 4, 30, 72, 34, 12, own.WOOD)
    d2, water = own.water_fill("trough", 80, 70, 0.48, 0.7)
    skin_image("root/obstacles/watering_trough", 80, 70, grow_shadow(trough + water), d + d2)
    d, hay = own.rounded("hay", "h", 6, 18, 68, 46, 16, ("#fff0a0", "#e8c85a", "#b8902e"))
    lines = "".join('<rect x="10" y="%d" width="60" height="2" rx="1" fill="#a8802a" opacity="0.4"/>' % y for y in (30, 40, 50))
    skin_image("root/obstacles/hay_bale", 80, 70, grow_shadow(hay + lines), d)
    for name, (kind, w, h) in WELLS.items():
        d, b = own.well(name, w, h, kind)
        if name == "well_crystal_big":
            b += emoji("gem-stone", w * 0.35, h * 0.62, 30)
        skin_image("root/obstacles/" + name, w, h, grow_shadow(b), d)


def storages():
    for name, tint in PAILS.items():
        size = 40 if name != "pail_crystal_big" else 44
        x = (50 - size) / 2
        skin_image("root/%s/pail" % name, 50, 45, tinted("bucket", x, 0, size, tint))
        d, w = own.water_fill(name, 50, 45, 0.3, 0.8, 0.5)
        skin_image("root/%s/water" % name, 50, 45, w, d)
        skin_image("root/%s/mask" % name, 50, 45, art("bucket", x, 0, size, filt="mask"))
    for level in range(1, 5):
        for kind, cols in (("crate", own.WOOD), ("geode", own.CRYSTAL)):
            d, b = own.crate("%s%d" % (kind, level), 85, 80, cols)
            mark = "".join(emoji("sparkles" if kind == "geode" else "seedling", 8 + 16 * i, 58, 14) for i in range(level))
            skin_image("root/product_storage/%s_%d/storage" % (kind, level), 85, 80, b + mark, d)
            d2, heap = own.crate_content("%s%dc" % (kind, level), 85, 80,
                                         ("#e6f7ff", "#8fd6f0", "#4a8fd0") if kind == "geode" else ("#ffd35c", "#f08a3a", "#c4502a"))
            skin_image("root/product_storage/%s_%d/content" % (kind, level), 85, 80,
                       heap + emoji("gem-stone" if kind == "geode" else "basket", 28, 4, 30), d2)
            skin_image("root/product_storage/%s_%d/mask" % (kind, level), 85, 80, group(b, filt="mask"), d)
    for level in range(1, 4):
        for kind, cols, hoop in (("barrel", own.WOOD, "#6d6a66"), ("cistern", own.STONE, "#5a6a7a")):
            d, b = own.barrel("%s%d" % (kind, level), 50, 65, cols, hoop)
            mark = "".join('<circle cx="%d" cy="58" r="2.5" fill="#fff6c0"/>' % (16 + 9 * i) for i in range(level))
            skin_image("root/water_storage/%s_%d/barrel" % (kind, level), 50, 65, b + mark, d)
            d2, w = own.water_fill("%s%dw" % (kind, level), 50, 65)
            skin_image("root/water_storage/%s_%d/water" % (kind, level), 50, 65, w, d2)
            skin_image("root/water_storage/%s_%d/mask" % (kind, level), 50, 65, group(w, filt="mask"), d2)
    d = radial("bubble", [(0, "#ffffff"), (0.8, "#eef6ff"), (1, "#c8dcf0")], 0.35, 0.3, 0.7)
    skin_image("root/waterpot", 32, 32, '<circle cx="16" cy="16" r="15" fill="url(#bubble)"/>' + emoji("droplet", 6, 5, 20), d)


def plant_body(shape, w, h, nodes, leaf):
    """Stems from the foot to every node, leaves at the foot; trees and vines get their frame."""
    defs = linear("stem", [(0, "#8fd16a"), (1, "#3d7d2a")], 0, 0, 1, 0)
    foot_x, foot_y = w / 2.0, h - 6
    body = ""
    if shape in ("tree5", "idol"):
        size = w * 1.0
        body += tinted("deciduous-tree", (w - size) / 2, h - size - 2, size, "rainbow" if shape == "idol" else None)
        if shape == "idol":
            body = group(body, filt="glow") + emoji("sparkles", w * 0.1, h * 0.1, 40) + emoji("sparkles", w * 0.7, h * 0.25, 32)
        return defs, body
    if shape == "vine4":
        for x in (0.2, 0.8):
            body += '<rect x="%.1f" y="%.1f" width="5" height="%.1f" rx="2.5" fill="#a8743e"/>' % (w * x - 2.5, h * 0.15, h * 0.8)
        body += '<rect x="%.1f" y="%.1f" width="%.1f" height="4" rx="2" fill="#a8743e"/>' % (w * 0.15, h * 0.3, w * 0.7)
        body += '<rect x="%.1f" y="%.1f" width="%.1f" height="4" rx="2" fill="#a8743e"/>' % (w * 0.15, h * 0.6, w * 0.7)
    for nx, ny in nodes:
        body += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" stroke="url(#stem)" stroke-width="4" stroke-linecap="round" fill="none"/>' % (
            foot_x, foot_y, (foot_x + nx) / 2 + (6 if nx < foot_x else -6), (foot_y + ny) / 2, nx, ny + 6)
    if shape == "root2":
        body += emoji("herb", w * 0.15, h * 0.05, 40) + emoji("herb", w * 0.45, h * 0.02, 40)
        d, soil = own.rounded("mound", "m", w * 0.1, h - 16, w * 0.8, 14, 7, own.SOIL)
        return defs + d, body + soil
    size = min(w, h) * 0.55
    body += emoji(leaf, foot_x - size / 2, h - size - 2, size)
    if shape in ("bush4",):
        body += emoji("herb", 4, h * 0.35, size * 0.8) + emoji("herb", w - size * 0.8 - 4, h * 0.35, size * 0.8)
    return defs, body


def vegetations():
    for kind, (shape, product) in VEGETATIONS.items():
        w, h, nodes = SHAPES[shape]
        tier = PRODUCTS[product][3]
        leaf = "seedling" if shape in ("flower2",) else "herb"
        d, body = plant_body(shape, w, h, nodes, leaf)
        bud = 18 if shape != "idol" else 56
        for nx, ny in nodes:
            body += product_art(product, nx - bud / 2, ny - bud / 2, bud)
        if tier == 3 and shape != "idol":
            body = group(body, filt="goldglow")
        skin_image("root/vegetations/" + kind, w, h, grow_shadow(body), d)
        icon_scale = 44.0 / max(w, h)
        skin_image("root/shop_items/" + kind, 48, 48,
                   group(body, "translate(%.2f %.2f) scale(%.4f)" % ((48 - w * icon_scale) / 2, (48 - h * icon_scale) / 2, icon_scale)), d)


def products():
    for product in PRODUCTS:
        size = 56 if product == "p_mega_fruit_1" else 32
        inner = size * 0.84
        off = (size - inner) / 2
        skin_image("root/products/" + product, size, size, product_art(product, off, off, inner))
        name, tint, glow, _ = PRODUCTS[product]
        add("data/products/%s_shadow" % product, size, size, art(name, off, off, inner, filt="silhouette"))
        stem = '<path d="M20 38 Q19 30 20 22" stroke="#3d8f33" stroke-width="3.2" stroke-linecap="round" fill="none"/>' \
               '<ellipse cx="15" cy="31" rx="5" ry="2.4" fill="#5aa63a" transform="rotate(-30 15 31)"/>'
        add("data/bouquet_products/" + product, 40, 40, stem + product_art(product, 6, 2, 28))
        skin_image("root/shop_items/" + product, 48, 48, product_art(product, 6, 6, 36))


def shop_items():
    skin_image("root/shop_items/water", 48, 48, emoji("droplet", 6, 6, 36))
    d, b = own.crate("icrate", 85, 80)
    skin_image("root/shop_items/product_storage", 48, 48, group(b, "translate(2 3) scale(0.52)"), d)
    d, b = own.barrel("ibarrel", 50, 65)
    skin_image("root/shop_items/water_storage", 48, 48, group(b, "translate(10 3) scale(0.65)"), d)
    d, b = own.soil_bed("iridge", 130, 70)
    skin_image("root/shop_items/ridge", 48, 48, group(b, "translate(2 12) scale(0.34)"), d)
    for name, (source, tint) in WEAPONS.items():
        skin_image("root/shop_items/" + name, 48, 48, tinted(source, 6, 6, 36, tint))
    for name, (kind, w, h) in WELLS.items():
        d, b = own.well("i" + name, w, h, kind)
        s = 44.0 / h
        skin_image("root/shop_items/" + name, 48, 48, group(b, "translate(%.2f 2) scale(%.4f)" % ((48 - w * s) / 2, s)), d)


def marks_and_signs():
    stages = [
        ("deciduous-tree", "grey", []), ("deciduous-tree", None, []),
        ("deciduous-tree", None, [("seedling", 40, 40, 20)]),
        ("deciduous-tree", None, [("cherry-blossom", x, y, 22) for x, y in ((40, 30), (90, 24), (64, 60))]),
        ("deciduous-tree", None, [("herb", x, y, 24) for x, y in ((36, 34), (96, 40))]),
        ("deciduous-tree", None, [("red-apple", x, y, 22) for x, y in ((40, 36), (92, 30), (64, 64), (100, 70))]),
    ]
    for i, (tree, filt, extras) in enumerate(stages, 1):
        scale = 0.7 + 0.06 * i
        size = 160 * scale
        body = art(tree, (160 - size) / 2, 170 - size, size, filt=filt)
        body += "".join(art(e, x, y, s) for e, x, y, s in extras)
        add("data/game/marks/apple_tree_%d" % i, 160, 170, grow_shadow(body))
    for lit in range(4):
        body = ""
        for k in range(3):
            x = 20 + k * 50
            if k < lit:
                body += group(tinted("gem-stone", x, 2, 34, "crystal"), filt="glow")
            else:
                body += art("gem-stone", x, 2, 34, filt="grey")
        add("data/game/marks/glow_%d" % lit, 170, 40, body)
    for name, icon in (("no_water", ["droplet"]), ("storage_full", ["basket"])):
        # The icons in the board's top row; the caption's two lines on the dark plaque under
        # them (the layout's caption box is the plaque).
        d, board = own.rounded("sign" + name, "b", 2, 2, 76, 72, 10, own.WOOD)
        dp, plaque = own.rounded("sign" + name, "p", 5, 31, 70, 40, 6, own.PANE)
        post = '<rect x="36" y="70" width="8" height="15" rx="3" fill="#8a5a2e"/>'
        body = post + board + plaque + emoji(icon[0], 16, 5, 24) + emoji("cross-mark", 42, 6, 22)
        add("data/game/signs/" + name, 80, 85, grow_shadow(body), d + dp)


def quest_item_art(name):
    """A quest item in a 28-pixel box: (content, defs)."""
    source, tint = QUEST_ITEMS[name]
    if name.endswith("_branch_0"):
        body = emoji("wood", 2, 6, 22) + tinted("leaf-fluttering-in-wind", 10, 0, 18, tint)
    elif name == "wine_cork":
        # The cork alone, cut from the bottle's: a rounded plug lit from the left.
        body = '<rect x="9" y="6" width="10" height="16" rx="4" fill="url(#cork)"/>' \
               '<ellipse cx="14" cy="7" rx="5" ry="2" fill="#f2d29a"/>'
    else:
        body = tinted(source, 2, 2, 24, tint)
    return body, linear("cork", [(0, "#f2d29a"), (1, "#b07a3e")], 0, 0, 1, 0)


def prizes_and_items():
    for name, (source, tint, size) in PRIZES.items():
        body = tinted(source, 2, 2, size - 4, tint)
        if name == "exp_big_star":
            body += emoji("sparkles", size * 0.55, 0, size * 0.45)
        add("data/prize_items/" + name, size, size, body)
    skin_image("root/prize_items/default", 32, 32, emoji("wrapped-gift", 2, 2, 28))
    for name in QUEST_ITEMS:
        body, defs = quest_item_art(name)
        add("data/quest_items/" + name, 28, 28, body, defs)
        skin_image("root/quest_items/" + name, 28, 28, body, defs)
    skin_image("root/bug/target", 25, 25, emoji("bullseye", 0.5, 0.5, 24, opacity=0.7))


# The experience corner of the statistics panel: a medal for the level number (centred at
# 548, 32, where the panel writes it) and the groove the experience bar fills (572, 26).
EXP_BADGE = (radial("lvl_ring", [(0, "#fff1a8"), (0.7, "#f0c040"), (1, "#a8741a")], 0.35, 0.3, 0.8)
             + radial("lvl_disc", [(0, "#8fd86a"), (0.7, "#3f9a2c"), (1, "#24641a")], 0.35, 0.3, 0.8))
EXP_CORNER = ('<circle cx="548" cy="32" r="22" fill="url(#lvl_ring)"/><circle cx="548" cy="32" r="18" fill="url(#lvl_disc)"/>'
              '<rect x="570" y="24" width="124" height="18" rx="9" fill="#3a220c" opacity="0.45"/>')


def hud_and_screens():
    d, b = own.wood_bar("stat", 800, 64)
    skin_image("root/stat_back", 800, 64, b + EXP_CORNER, d + EXP_BADGE)
    d, b = own.wood_bar("stat5", 800, 64, own.DEEP_CRYSTAL)
    skin_image("root/stat_back_loc5", 800, 64, b + "".join(emoji("sparkles", 60 + 160 * i, 20, 22, opacity=0.6) for i in range(5))
               + EXP_CORNER, d + EXP_BADGE)
    dial = radial("dial", [(0, "#fffbe8"), (0.7, "#f2e2b8"), (1, "#c8a870")], 0.35, 0.3, 0.7)

    def hours(radius, dot):
        return "".join('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#a8803e"/>' % (
            45 + radius * math.sin(a * math.pi / 6), 45 - radius * math.cos(a * math.pi / 6), dot) for a in range(12))
    skin_image("root/whether_time_ctrl/back", 90, 90, '<circle cx="45" cy="45" r="43" fill="url(#dial)"/>' + hours(35, 2.4), dial)
    fore = radial("fore", [(0, "#ffffff", 0.0), (0.8, "#ffffff", 0.15), (1, "#ffffff", 0.5)], 0.3, 0.25, 0.8)
    skin_image("root/whether_time_ctrl/fore", 90, 90, '<circle cx="45" cy="45" r="43" fill="url(#fore)"/>', fore)
    skin_image("root/whether_time_ctrl/pointer", 90, 90,
               '<rect x="43" y="10" width="4" height="38" rx="2" fill="#6e4520"/><circle cx="45" cy="45" r="5" fill="#8a5a2e"/>')
    # The shop's small face keeps the day's hours.
    skin_image("root/whether_time_ctrl/small_back", 90, 90, '<circle cx="45" cy="45" r="30" fill="url(#dial)"/>' + hours(24, 2.0),
               dial)
    skin_image("root/whether_time_ctrl/small_fore", 90, 90, '<circle cx="45" cy="45" r="30" fill="url(#fore)"/>', fore)
    for name, source in (("normal", "sun-behind-cloud"), ("sun", "sun"), ("rain", "cloud-with-rain")):
        skin_image("root/whether_time_ctrl/" + name, 40, 40, emoji(source, 2, 2, 36))
    # The stats bar covers the top 64 pixels and the caption follows at once: the wall up there
    # stays plain, as anything drawn on it would peek out under the bar.
    for rid, cols in (("root/bouquets_screen/background", own.WOOD), ("root/bouquets_screen_loc5/background", own.CRYSTAL)):
        d, wall = own.panel(rid.replace("/", "_"), 800, 600, ("#fff4dc", "#f6e2b8", "#e8c890"), 0)
        # The table is where flowers can be put down: its top (318, 282 to 617, 499) holds the
        # screen's drop area for the flowers' centres (334, 298; 266 by 184) and half a flower
        # around it, with a shaded front edge below.
        d2, table = own.rounded(rid.replace("/", "_") + "t", "t", 318, 282, 300, 236, 24, cols)
        table = ('<rect x="322" y="290" width="300" height="236" rx="24" fill="#000000" opacity="0.18" filter="url(#blur2)"/>'
                 + table + '<rect x="318" y="500" width="300" height="18" rx="9" fill="#4a2c12" opacity="0.35"/>'
                 + own.highlight(334, 290, 200, 10, 5))
        body = wall + table
        body += emoji("bouquet", 650, 250, 110)
        # Loaded with the bouquet counter's screen and released with it: not kept for the game.
        skin_image(rid, 800, 600, body, d + d2, group="root/bouquets_screen")
    ribbon = linear("paper", [(0, "#ffffff"), (1, "#f0e0c0")], 0, 0, 0.4, 1)
    for n in (4, 5):
        body = '<path d="M10 6 L100 6 L66 112 L44 112 Z" fill="url(#paper)"/>' + emoji("ribbon", 35, 70, 40)
        add("data/game/bouquets/wrap_%d" % n, 110, 120, grow_shadow(body), ribbon)
    add("data/game/bouquets/auto_level_0", 64, 64, art("bouquet", 6, 6, 52, filt="grey"))
    add("data/game/bouquets/auto_level_1", 64, 64, emoji("bouquet", 6, 6, 52))
    add("data/game/bouquets/auto_progress", 64, 64, '<circle cx="32" cy="32" r="30" fill="#8fd16a" opacity="0.6"/>')
    add("data/game/bouquets/auto_frame", 64, 64, '<circle cx="32" cy="32" r="29" fill="none" stroke="#c9a23a" stroke-width="4"/>')
    add("data/game/bouquets/auto_complete", 64, 64, group(emoji("bouquet", 6, 6, 52), filt="glow") + emoji("sparkles", 36, 2, 24))


def level_up():
    d, b = own.panel("lvl", 560, 420, border=own.WOOD)
    add("data/game/level_up/level_up_back", 560, 420, b + emoji("sparkles", 500, 14, 40), d)
    glow = radial("hl", [(0, "#fff6b0", 0.9), (1, "#fff6b0", 0)], 0.5, 0.5, 0.5)
    add("data/game/level_up/girl_highlight", 140, 160, '<ellipse cx="70" cy="80" rx="70" ry="80" fill="url(#hl)"/>' + emoji("girl-default", 20, 30, 100), glow)
    add("data/game/level_up/helper_highlight", 140, 160, '<ellipse cx="70" cy="80" rx="70" ry="80" fill="url(#hl)"/>' + emoji("man-farmer-default", 20, 30, 100), glow)
    add("data/game/level_up/selected", 50, 50, '<circle cx="25" cy="25" r="23" fill="none" stroke="#5aa63a" stroke-width="3"/>')
    add("data/game/level_up/overed", 50, 50, '<circle cx="25" cy="25" r="25" fill="url(#hl)"/>', glow)
    bar = linear("bar", [(0, "#c8f29a"), (1, "#3d8f33")], 0, 0, 0, 1)
    add("data/game/level_up/progress", 200, 16, '<rect width="200" height="16" rx="8" fill="url(#bar)"/>', bar)
    exp = linear("exp", [(0, "#fff2a0"), (1, "#e0a020")], 0, 0, 0, 1)
    add("data/game/level_up/exp_progress", 200, 16, '<rect width="200" height="16" rx="8" fill="url(#exp)"/>', exp)
    # The statistics panel's level badge shine.
    add("data/game/level_up/glass", 72, 72, '<ellipse cx="28" cy="22" rx="20" ry="12" fill="#ffffff" opacity="0.4"/>')
    # The shine over a 48-pixel skill icon centred in it: a highlight on the disc's upper left.
    add("data/game/level_up/icon_glass", 50, 50, '<ellipse cx="19" cy="15" rx="12" ry="7" fill="#ffffff" opacity="0.45"/>')
    d, b = own.panel("sheet", 300, 200)
    add("data/game/level_up/special_skills/paper_sheet", 300, 200, b, d)
    add("data/game/level_up/special_skills/progress_back", 200, 16, '<rect width="200" height="16" rx="8" fill="#7a6a50" opacity="0.5"/>')
    for skill, sources in SKILLS.items():
        body = emoji(sources[0], 5, 5, 38)
        if len(sources) > 1:
            body = emoji(sources[0], 3, 3, 29) + emoji(sources[1], 21, 21, 24)
        disc = radial("disc", [(0, "#fffbe8"), (1, "#e8d4a0")], 0.35, 0.3, 0.7)
        back = '<circle cx="24" cy="24" r="23" fill="url(#disc)"/>'
        add("data/game/level_up/" + skill, 48, 48, back + body, disc)
        if skill.startswith("helper_"):
            add("data/game/level_up/%s_disabled" % skill, 48, 48, group(back + body, filt="grey"), disc)


def medals():
    for kind, (sign, top) in MEDALS.items():
        for level in range(top + 1):
            body = art(MEDAL_BODIES[level], 4, 4, 88, filt="grey" if level == 0 else None)
            body += art(sign, 30, 46, 36, filt="grey" if level == 0 else None)
            add("data/trophy_room/%s_%d" % (kind, level), 96, 96, body)
            small = group(body, "scale(0.75)")
            add("data/trophy_room/sized/%s_%d" % (kind, level), 72, 72, small)
            add("data/trophy_room/sized/%s_%d_overed" % (kind, level), 72, 72, group(small, filt="glow"))


def cursors():
    for name, source in CURSORS.items():
        size = 20 if name == "select_helper" else 28
        add("data/cursors/" + name, 32, 32, grow_shadow(art(source, 2, 2, size)), group="cursor")


def panels_and_controls():
    d, b = own.panel("menu", 400, 360, border=own.WOOD)
    add("data/game/game_menu", 400, 360, b + emoji("blossom", 16, 16, 36) + emoji("blossom", 348, 16, 36), d)
    for path, extra in (("data/highscores/highscores_background", "trophy"), ("data/trophy_room/background", "1st-place-medal"),
                        ("data/main_menu/menu_background", "sunflower")):
        f, body = own.field(path.replace("/", "_"), 800, 600, LOCATIONS["location_1"][0], 11, paved=False)
        d, p = own.panel(path.replace("/", "_") + "p", 640, 480, border=own.WOOD)
        body += group(p, "translate(80 60)") + emoji(extra, 680, 470, 90)
        add(path, 800, 600, body, f + d)
    # The parchment under every talk and message box: plain paper, since speakers, questions and
    # buttons stand anywhere on it (the scroll is the journal's sign, not the paper's).
    d, b = own.panel("roll", 640, 420, own.PAPER, 40)
    add("data/main_menu/dialog_roll", 640, 420, b, d)
    # The loading creature's road: a vine growing across eight frames.
    frames = ""
    for i in range(8):
        x0 = i * 240
        frames += '<rect x="%d" y="18" width="220" height="12" rx="6" fill="#7a6a50" opacity="0.35"/>' % (x0 + 10)
        frames += '<rect x="%d" y="18" width="%d" height="12" rx="6" fill="url(#bar)"/>' % (x0 + 10, 12 + 208 * i / 7)
        for k in range(i + 1):
            frames += emoji("seedling", x0 + 6 + 26 * k, 0, 20)
    add("data/loading/progress", 1920, 48, frames, linear("bar", [(0, "#c8f29a"), (1, "#3d8f33")]),
        resource="root/loading/progress", group="Loading", cols=8)
    logo_text = '<text x="150" y="250" font-family="DejaVu Sans" font-weight="bold" font-size="40" fill="#3d7d2a" text-anchor="middle">Green Vale</text>'
    add("data/logo/developer", 300, 280, emoji("sunflower", 70, 10, 160) + logo_text)
    skin_image("root/main_menu/logotype", 300, 280, emoji("sunflower", 70, 10, 160) + logo_text, group="Common")
    # Frames: paper for tips and balloons. The tip is a tag of its own over any screen: a flat light
    # face in a walnut rim, cut into nine pieces 12 pixels in from each side (so its corners keep).
    tip = ('<rect width="48" height="48" rx="8" fill="#8a5a2e"/>'
           '<rect x="4" y="4" width="40" height="40" rx="5" fill="#fffbee"/>')
    skin_image("root/tooltip", 48, 48, tip)
    # The tail's tip sits 20 pixels in from the right edge at the bottom: a balloon stands above and
    # to the left of its point, shifted right by the tips' x offset (20).
    d, b = own.panel("baloon", 260, 140, own.PAPER, 30)
    skin_image("root/tutorial/baloon", 260, 160, b + '<path d="M198 138 L240 160 L228 138 Z" fill="#f2e2b8"/>', d)
    # Buttons in four states: light wood and leaf green.
    states = {"normal": own.LEAF, "active": ("#e4f7a0", "#8fcf4a", "#4f9a34"),
              "selected": ("#3a7a2c", "#5fa545", "#24561f"), "disabled": ("#d5d5cf", "#aeb0a8", "#7a7a74")}
    for style, (w, h) in {"normal": (160, 44), "wide": (180, 44), "normal_small": (110, 34), "menu": (240, 52), "menu_small": (160, 40),
                          "shop": (120, 40), "quest_small": (100, 30), "half": (50, 30), "version": (120, 24)}.items():
        for state, cols in states.items():
            d, b = own.rounded("btn%s%s" % (style, state), "b", 1, 1, w - 2, h - 2, (h - 2) / 2.2, cols)
            b += own.highlight(w * 0.08, 3, w * 0.6, h * 0.22, h * 0.1, 0.35)
            skin_image("root/button_styles/%s/%s" % (style, state), w, h, b, d)
        d, b = own.rounded("btnmask" + style, "b", 1, 1, w - 2, h - 2, (h - 2) / 2.2, ("#fff", "#fff", "#fff"))
        skin_image("root/button_styles/%s/input_mask" % style, w, h, b, d)
    for checked in (False, True):
        for state, edge in (("normal", "#7a5230"), ("active", "#3d8f33"), ("selected", "#2a6a25"), ("disabled", "#9a9c94")):
            name = ("checked-" if checked else "") + state
            body = '<rect x="2" y="2" width="24" height="24" rx="6" fill="#f3e5bf"/><rect x="2" y="2" width="24" height="24" rx="6" fill="none" stroke="%s" stroke-width="2.5"/>' % edge
            if checked:
                body += '<path d="M7 14 L12 20 L22 7" stroke="#3d8f33" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round" fill="none"/>'
            skin_image("root/checkbox/" + name, 28, 28, body)
    track = linear("track", [(0, "#8a6a3e"), (1, "#c8a870")])
    skin_image("root/slider/track", 200, 16, '<rect x="0" y="3" width="200" height="10" rx="5" fill="url(#track)"/>', track)
    thumb = radial("thumb", [(0, "#c8f29a"), (1, "#3d8f33")], 0.35, 0.3, 0.7)
    skin_image("root/slider/thumb", 24, 24, '<circle cx="12" cy="12" r="11" fill="url(#thumb)"/>', thumb)
    d, b = own.panel("list", 300, 240, ("#fffbee", "#f8edd0", "#eedcb0"), 10)
    skin_image("root/list_box/background", 300, 240, b, d)
    skin_image("root/scrollbar/track", 16, 200, '<rect x="3" y="0" width="10" height="200" rx="5" fill="url(#track)"/>', track)
    skin_image("root/scrollbar/thumb", 16, 40, '<rect x="1" y="0" width="14" height="40" rx="7" fill="url(#thumb)"/>', thumb)
    for direction, pts in (("prev", "28,8 12,20 28,32"), ("next", "12,8 28,20 12,32")):
        for state, cols in states.items():
            d, b = own.rounded("pn%s%s" % (direction, state), "b", 0, 0, 40, 40, 20, cols)
            for owner in ("highscores_difficult", "quest_dialog", "bouquets_screen"):  # score tables, talk pages, product list pages
                skin_image("root/%s/%s/%s" % (owner, direction, state), 40, 40,
                           b + '<polygon points="%s" fill="#ffffff" opacity="0.9"/>' % pts, d)
    # The journal's list scrolls up and down.
    for direction, pts in (("prev", "8,28 20,12 32,28"), ("next", "8,12 20,28 32,12")):
        for state, cols in states.items():
            d, b = own.rounded("qs%s%s" % (direction, state), "b", 0, 0, 40, 40, 20, cols)
            skin_image("root/quest_screen/%s/%s" % (direction, state), 40, 40,
                       b + '<polygon points="%s" fill="#ffffff" opacity="0.9"/>' % pts, d)
    for name, cols, icon in (("btn_buy", own.LEAF, "coin"), ("btn_cant_buy", states["disabled"], "coin"),
                             ("btn_sell", ("#ffe08a", "#e0a83a", "#a8701e"), "money-bag")):
        d, b = own.rounded("shop" + name, "b", 1, 1, 88, 34, 15, cols)
        add("data/shop/" + name, 90, 36, b + emoji(icon, 58, 4, 28) + own.highlight(8, 4, 50, 8, 4, 0.3), d, group="shop")
    d, b = own.panel("shopback", 380, 300, own.PAPER, 20, border=own.WOOD)
    add("data/shop/panel_back", 380, 300, b, d, group="shop")


def particles():
    add("data/particles/sparkle", 16, 16, emoji("sparkles", 0, 0, 16))
    add("data/particles/petal", 16, 16, emoji("cherry-blossom", 0, 0, 16))
    add("data/particles/coin", 20, 20, emoji("coin", 0, 0, 20))
    add("data/particles/droplet", 20, 20, emoji("droplet", 0, 0, 20))
    add("data/particles/star", 24, 24, emoji("glowing-star", 0, 0, 24))


def all_pictures():
    if not PICTURES:
        for recipe in (farm_field, obstacles, storages, vegetations, products, shop_items, marks_and_signs,
                       prizes_and_items, hud_and_screens, level_up, medals, cursors, panels_and_controls, particles):
            recipe()
        PICTURES.extend(sheets.all_sheets())
    return PICTURES
