"""Animation sheets: frames made by moving the source art (turn, bob, squash, step, tilt,
flash), one row of frames per sheet, one sheet per set and direction. The pests are turned to
face right first; the five directions are that picture turned by -60, -30, 0, 30 and 60
degrees (the game mirrors them for the left side)."""
import own
from artwork import Picture, art
from catalog import DIRECTIONS, PEST_SETS, PESTS, PRODUCTS, THIEVES
from svg import emoji, group, radial

# Per-frame motion of each set: (dx, dy, sx, sy, rotate, filter) in frame-size units.
MOTION = {
    "move": [(0, 0, 1, 1, -3, None), (0.02, -0.05, 1.05, 0.93, 0, None), (0.04, 0, 1, 1, 3, None), (0.02, -0.03, 0.96, 1.05, 0, None)],
    "stand": [(0, 0, 1, 1, 0, None), (0, -0.01, 1.02, 1.03, 0, None)],
    "eat": [(0, 0, 1, 1, 0, None), (0.02, 0.02, 1, 0.97, 9, None), (0, 0, 1, 1, 0, None), (0.02, 0.02, 1, 0.97, 9, None)],
    "hit": [(0, 0, 1, 1, 0, "white"), (-0.05, 0, 1, 1, -4, None), (0.05, 0, 1, 1, 4, "white")],
}


def _figure(source, size, facing, motion, frame, extra=""):
    dx, dy, sx, sy, rot, filt = motion
    faces_left = facing == "left"
    if facing == "up":
        rot += 90
    inner = size * 0.8
    off = (size - inner) / 2
    if source.startswith("own:"):
        body = art(source, off, off, inner, mirror=faces_left, sx=sx, sy=sy, rotate=rot, filt=filt)
    else:
        body = emoji(source, off, off, inner, mirror=faces_left, sx=sx, sy=sy, rotate=rot, filt=filt)
    return group(body + extra, "translate(%.2f %.2f)" % (frame + dx * size, dy * size))


def _sheet(path, size, frames, group_name):
    """frames: list of frame contents already placed in a size x size box at the origin."""
    content = "".join(group(f, "translate(%d 0)" % (i * size)) for i, f in enumerate(frames))
    return Picture(path, size * len(frames), size, content, group=group_name, cols=len(frames))


def _turned(content, size, angle):
    return group(content, "rotate(%.1f %.2f %.2f)" % (angle, size / 2.0, size / 2.0)) if angle else content


def pest_sheets():
    out = []
    for kind, (source, size, facing) in PESTS.items():
        sets = dict((name, MOTION[name]) for name in PEST_SETS)
        for product in THIEVES.get(kind, []):
            sets["stoled_" + product] = MOTION["move"]
        for set_name, motions in sets.items():
            for direction, angle in DIRECTIONS:
                frames = []
                for m in motions:
                    extra = ""
                    if set_name.startswith("stoled_"):
                        name, tint, _, _ = PRODUCTS[set_name[len("stoled_"):]]
                        extra = emoji(name, size * 0.3, size * 0.02, size * 0.42,
                                      filt=("tint_" + tint) if tint else None)
                    frames.append(_turned(_figure(source, size, facing, m, 0, extra), size, angle))
                out.append(_sheet("data/bugs/%s/%s/%s" % (kind, set_name, direction), size, frames, "bugs"))
        if kind == "caterpillar":
            out.extend(_cocoon_sheets(source, size, facing))
    return out


def _cocoon(size, height):
    return '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#cocoon)"/>' % (
        size / 2, size - height / 2 - 4, size * 0.22, height / 2)


COCOON = radial("cocoon", [(0, "#f2dcb0"), (0.7, "#c89a5a"), (1, "#8a6030")], 0.35, 0.3, 0.8)


def _cocoon_sheets(source, size, facing):
    """The caterpillar spins a cocoon and a butterfly hatches from it."""
    out = []
    for direction, angle in DIRECTIONS:
        frames = [
            _figure(source, size, facing, (0, 0, 1, 1, 0, None), 0),
            _figure(source, size, facing, (0, 0.1, 0.8, 0.7, 0, None), 0) + _cocoon(size, size * 0.3),
            _cocoon(size, size * 0.55),
            _cocoon(size, size * 0.6) + emoji("sparkles", size * 0.55, size * 0.1, size * 0.3),
            _cocoon(size, size * 0.5) + emoji("butterfly", size * 0.25, size * 0.05, size * 0.5, opacity=0.7),
            emoji("butterfly", size * 0.1, size * 0.1, size * 0.8),
        ]
        frames = [_turned(f, size, angle) for f in frames]
        sheet = _sheet("data/bugs/caterpillar/reincorn/" + direction, size, frames, "bugs")
        sheet.svg = sheet.svg.replace("<defs>", "<defs>" + COCOON, 1)
        out.append(sheet)
    return out


def helper_sheets():
    out = []
    size = 64
    step = [(0, 0, 1, 1, -4, None), (0.02, -0.05, 1, 1.02, 0, None), (0.04, 0, 1, 1, 4, None), (0.02, -0.05, 1, 1.02, 0, None)]
    breathe = [(0, 0, 1, 1, 0, None), (0, -0.01, 1.01, 1.03, 0, None)]
    for set_name, motions in (("move", step), ("stand", breathe)):
        for direction, angle in DIRECTIONS:
            lean = angle / 6.0  # a person leans toward the way he goes instead of turning over
            frames = [_turned(_figure("man-farmer-default", size, "right", m, 0), size, lean) for m in motions]
            out.append(_sheet("data/bugs/helper/%s/%s" % (set_name, direction), size, frames, "helper"))
    for name, source in (("attack_icon", "broom"), ("product_icon", "basket"), ("pour_icon", "droplet")):
        out.append(Picture("data/bugs/helper/" + name, 24, 24, emoji(source, 1, 1, 22), group="helper"))
    return out


def mole_arrive():
    size = 64
    mound = radial("mound", [(0, "#a87a4e"), (0.7, "#7a5232"), (1, "#5a3a22")], 0.4, 0.3, 0.8)
    frames = []
    for i in range(6):
        rise = i / 5.0
        clip = '<clipPath id="above%d"><rect x="0" y="0" width="64" height="%.1f"/></clipPath>' % (i, 50)
        mole = art("own:mole", 8, 54 - 52 * rise, 48)
        frames.append(clip + '<g clip-path="url(#above%d)">%s</g>' % (i, mole) +
                      '<ellipse cx="32" cy="52" rx="%.1f" ry="9" fill="url(#mound)"/>' % (20 + 6 * rise))
    sheet = _sheet("data/skin/krot/arrive", size, frames, "Common")
    sheet.svg = sheet.svg.replace("<defs>", "<defs>" + mound, 1)
    sheet.resource = "root/krot/arrive"
    return [sheet]


def aura_sheets():
    """Glow ellipses under strong pests: four frames down one column, pulsing."""
    out = []
    for n, colour in ((1, "#7cff6a"), (2, "#6ab8ff"), (3, "#ffd23a")):
        defs, frames = "", ""
        for i, strength in enumerate((0.55, 0.75, 0.95, 0.75)):
            d, e = own.glow_ellipse("aura%d_%d" % (n, i), 64, 24, colour, strength)
            defs += d
            frames += group(e, "translate(0 %d)" % (24 * i))
        p = Picture("data/game/auras/aura_%d" % n, 64, 96, frames, defs, group="common", rows=4)
        out.append(p)
    return out


POWERUPS = {
    "owl": ("owl", None), "altar": ("candle", "altar"), "neptun": ("trident-emblem", "pedestal"),
    "horn": ("postal-horn", "post"), "clock": ("mantelpiece-clock", None),
}


def powerup_sheets():
    out = []
    w, h = 58, 68
    for kind, (source, stand) in POWERUPS.items():
        base_defs, base = "", ""
        if stand == "altar" or stand == "pedestal":
            base_defs, base = own.rounded(kind + "base", "b", 8, 44, 42, 22, 6, own.STONE)
        elif stand == "post":
            base_defs, base = own.rounded(kind + "base", "b", 25, 30, 8, 36, 3, own.WOOD)
        elif kind == "owl":
            base_defs, base = own.rounded(kind + "base", "b", 6, 56, 46, 8, 4, own.WOOD)
        states = {
            "stand": [(0, 0, 1, 1, 0, "grey"), (0, -0.01, 1, 1.02, 0, "grey"), (0, 0, 1, 1, 0, "grey"), (0, -0.01, 1, 1.02, 0, "grey")],
            "active": [(0, 0, 1, 1, 0, None), (0, -0.02, 1.02, 1.02, 0, None), (0, -0.03, 1.03, 1.03, 0, None), (0, -0.02, 1.02, 1.02, 0, None)],
            "action": [(0, -0.04, 1.08, 0.94, -10, None), (0, -0.08, 0.94, 1.08, 0, None), (0, -0.04, 1.08, 0.94, 10, None), (0, -0.08, 0.94, 1.08, 0, None)],
        }
        for state, motions in states.items():
            frames = ""
            for i, (dx, dy, sx, sy, rot, filt) in enumerate(motions):
                size = 44
                fig = emoji(source, (w - size) / 2, 4 + dy * h, size, rotate=rot, sx=sx, sy=sy, filt=filt)
                if kind == "neptun":
                    fig += emoji("water-wave", 4, 40, 22, opacity=0.8)
                if state != "stand":
                    fig = group(fig, filt="glow" if i % 2 else "goldglow")
                frames += group(base + fig, "translate(%d 0)" % (i * w))
            out.append(Picture("data/game/powerups/%s_%s" % (kind, state), w * 4, h, frames, base_defs,
                               group="common", cols=4))
    return out


def all_sheets():
    return pest_sheets() + helper_sheets() + mole_arrive() + aura_sheets() + powerup_sheets()
