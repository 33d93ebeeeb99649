"""Our own drawings in the emoji set's style: soft gradients, rounded shapes, no outlines,
light from the top left. Each function returns (defs, content) for a box at the origin, so a
picture can place and combine them; ids carry a prefix so two drawings never clash."""
import random

from svg import linear, radial

WOOD = ("#e0b07a", "#b07840", "#8a5a2e")
LEAF = ("#9bd86a", "#5aa63a", "#3d7d2a")
STONE = ("#d8d6cf", "#a9a69c", "#7f7c74")
# A dark painted pane that light words stand on (the journal, the farm signs' plaques).
PANE = ("#5a3a20", "#4c301a", "#3e2614")
CRYSTAL = ("#d9f6ff", "#7fd3f0", "#4a8fd0")
# The cave's statistics bar: deep enough for the cream numbers on it.
DEEP_CRYSTAL = ("#5b9ad6", "#2f6aa8", "#1f4c82")
SOIL = ("#8a5a36", "#6a4226", "#4f301a")
PAPER = ("#fff8e4", "#f2e2b8", "#d9c08a")


def _grad(p, name, cols, horizontal=False):
    gid = "%s_%s" % (p, name)
    if horizontal:
        return gid, linear(gid, [(0, cols[0]), (0.55, cols[1]), (1, cols[2])], 0, 0, 1, 0.3)
    return gid, linear(gid, [(0, cols[0]), (0.55, cols[1]), (1, cols[2])], 0.2, 0, 0.5, 1)


def rounded(p, name, x, y, w, h, r, cols, horizontal=False, opacity=None):
    gid, d = _grad(p, name, cols, horizontal)
    op = ' opacity="%s"' % opacity if opacity is not None else ""
    return d, '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="url(#%s)"%s/>' % (x, y, w, h, r, gid, op)


def highlight(x, y, w, h, r, opacity=0.35):
    """The soft sheen the top-left light leaves on a rounded body."""
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="#ffffff" opacity="%s" filter="url(#blur2)"/>' % (
        x, y, w, h, r, opacity)


def soil_bed(p, w, h, edge=WOOD, soil=SOIL, furrows=3):
    d1, rim = rounded(p, "rim", 0, h * 0.12, w, h * 0.86, h * 0.3, edge)
    d2, bed = rounded(p, "soil", w * 0.06, h * 0.2, w * 0.88, h * 0.62, h * 0.24, soil)
    lines = "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="#3b2414" opacity="0.35"/>' % (
        w * 0.12, h * (0.3 + 0.14 * i), w * 0.76, h * 0.05, h * 0.025) for i in range(furrows))
    return d1 + d2, rim + bed + lines + highlight(w * 0.08, h * 0.14, w * 0.5, h * 0.08, h * 0.04)


def crate(p, w, h, cols=WOOD):
    d, body = rounded(p, "body", w * 0.04, h * 0.3, w * 0.92, h * 0.66, w * 0.08, cols)
    planks = "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2" fill="#6e4520" opacity="0.35"/>' % (
        w * 0.06, h * (0.5 + 0.2 * i), w * 0.88, h * 0.04) for i in range(2))
    return d, body + planks + highlight(w * 0.1, h * 0.33, w * 0.45, h * 0.06, 3)


def crate_content(p, w, h, cols=("#ffd35c", "#f08a3a", "#c4502a")):
    gid = p + "_heap"
    d = radial(gid, [(0, cols[0]), (0.6, cols[1]), (1, cols[2])], 0.35, 0.35, 0.7)
    return d, '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#%s)"/>' % (w / 2, h * 0.36, w * 0.42, h * 0.2, gid)


def barrel(p, w, h, cols=WOOD, hoop="#6d6a66"):
    d, body = rounded(p, "body", w * 0.06, h * 0.04, w * 0.88, h * 0.92, w * 0.3, cols, horizontal=True)
    hoops = "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2" fill="%s" opacity="0.8"/>' % (
        w * 0.06, h * y, w * 0.88, h * 0.05, hoop) for y in (0.2, 0.75))
    return d, body + hoops + highlight(w * 0.18, h * 0.1, w * 0.14, h * 0.7, 4)


def water_fill(p, w, h, top=0.12, bottom=0.92, rx=0.3):
    gid = p + "_water"
    d = linear(gid, [(0, "#9fe0ff"), (0.5, "#3fa3e8"), (1, "#1f62b8")], 0, 0, 0.3, 1)
    return d, '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="url(#%s)"/>' % (
        w * 0.16, h * top, w * 0.68, h * (bottom - top), w * rx * 0.6, gid)


def well(p, w, h, kind):
    if kind == "wood":
        base, roof = STONE, WOOD
    elif kind == "stone":
        base, roof = STONE, ("#e07a5a", "#b84a34", "#8a3024")
    else:
        base, roof = CRYSTAL, ("#e8d9ff", "#a58be0", "#6e56b0")
    d1, wall = rounded(p, "wall", w * 0.1, h * 0.55, w * 0.8, h * 0.42, w * 0.12, base)
    d2, top = rounded(p, "rim", w * 0.05, h * 0.5, w * 0.9, h * 0.12, h * 0.06, base)
    d3, r = rounded(p, "roof", w * 0.02, h * 0.04, w * 0.96, h * 0.2, h * 0.08, roof)
    posts = "".join('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2" fill="#8a5a2e"/>' % (
        w * x, h * 0.18, w * 0.07, h * 0.36) for x in (0.14, 0.79))
    rope = '<rect x="%.1f" y="%.1f" width="1.6" height="%.1f" fill="#d9c08a"/>' % (w * 0.5, h * 0.22, h * 0.28)
    return d1 + d2 + d3, posts + rope + wall + top + r + highlight(w * 0.1, h * 0.06, w * 0.5, h * 0.05, 3) + \
        highlight(w * 0.14, h * 0.6, w * 0.3, h * 0.06, 3, 0.25)


def panel(p, w, h, cols=PAPER, r=18, border=None):
    defs, body = "", ""
    if border:
        d, b = rounded(p, "border", 0, 0, w, h, r, border)
        defs += d
        body += b
        inset = 6
    else:
        inset = 0
    d, f = rounded(p, "face", inset, inset, w - 2 * inset, h - 2 * inset, max(2, r - inset), cols)
    return defs + d, body + f + highlight(inset + w * 0.04, inset + 4, w * 0.5, min(14, h * 0.2), 6, 0.3)


def glow_ellipse(p, w, h, colour, strength=0.8):
    gid = p + "_g"
    d = radial(gid, [(0, colour, strength), (0.6, colour, strength * 0.45), (1, colour, 0)], 0.5, 0.5, 0.5)
    return d, '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#%s)"/>' % (w / 2, h / 2, w / 2, h / 2, gid)


def field(p, w, h, ground, seed, paved=True, tufts="#6fb24a", extra=""):
    """A farm field: a lit ground gradient with scattered grass tufts and pebbles, and a paved
    service column along the left edge."""
    rnd = random.Random(seed)
    gid = p + "_ground"
    defs = linear(gid, [(0, ground[0]), (0.5, ground[1]), (1, ground[2])], 0, 0, 0.4, 1)
    defs += radial(p + "_light", [(0, "#ffffff", 0.35), (1, "#ffffff", 0)], 0.1, 0.05, 0.8)
    body = '<rect width="%d" height="%d" fill="url(#%s)"/>' % (w, h, gid)
    for _ in range(220):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        s = rnd.uniform(4, 11)
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" opacity="%.2f"/>' % (
            x, y, s, s * 0.45, tufts, rnd.uniform(0.25, 0.6))
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        s = rnd.uniform(2, 5)
        body += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="#ffffff" opacity="0.18"/>' % (x, y, s, s * 0.6)
    body += extra
    if paved:
        defs += linear(p + "_pave", [(0, "#d9cdb4"), (1, "#a99878")], 0, 0, 1, 0)
        body += '<rect x="0" y="0" width="96" height="%d" fill="url(#%s_pave)"/>' % (h, p)
        for row in range(0, h, 32):
            off = 0 if (row // 32) % 2 == 0 else 24
            for col in range(-24 + off, 96, 48):
                body += '<rect x="%d" y="%d" width="44" height="28" rx="8" fill="#ffffff" opacity="0.16"/>' % (col + 2, row + 2)
    body += '<rect width="%d" height="%d" fill="url(#%s_light)"/>' % (w, h, p)
    return defs, body


def wood_bar(p, w, h, cols=WOOD):
    d, b = rounded(p, "bar", 0, 0, w, h, 12, cols)
    grain = "".join('<rect x="%d" y="%.1f" width="%d" height="2" rx="1" fill="#6e4520" opacity="0.25"/>' % (
        10 + 37 * i % 200, h * (0.3 + 0.15 * (i % 4)), 120 + 31 * i % 160) for i in range(12))
    return d, b + grain + highlight(12, 4, w * 0.6, 8, 4)
