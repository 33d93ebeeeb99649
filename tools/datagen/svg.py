"""Building blocks of the game's pictures as SVG text: the emoji art placed, turned, tinted
and lit, our own soft shapes, and the filters every picture shares. Everything is one SVG
document per picture, rendered by rsvg-convert; no pixel is placed by hand."""
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
EMOJI_DIR = os.path.join(ROOT, "data-src", "art", "emoji")
OWN_DIR = os.path.join(ROOT, "data-src", "art", "own")

_emoji_cache = {}


def _inner(path):
    text = open(path, encoding="utf-8").read()
    start = text.index(">", text.index("<svg")) + 1
    return text[start:text.rindex("</svg>")]


def emoji_body(name):
    """The drawing of one emoji (its 32x32 view), without the outer element."""
    if name not in _emoji_cache:
        path = os.path.join(EMOJI_DIR, name + ".svg")
        _emoji_cache[name] = _inner(path)
    return _emoji_cache[name]


def own_body(name):
    """One of our own drawings in data-src/art/own (any view box; returned with it)."""
    key = "own:" + name
    if key not in _emoji_cache:
        path = os.path.join(OWN_DIR, name + ".svg")
        text = open(path, encoding="utf-8").read()
        box = re.search(r'viewBox="([^"]*)"', text).group(1)
        _emoji_cache[key] = (box, _inner(path))
    return _emoji_cache[key]


def emoji(name, x, y, size, rotate=0.0, mirror=False, filt=None, opacity=1.0, sx=1.0, sy=1.0):
    """The emoji in a size x size box at (x, y), turned by rotate degrees about the box's
    centre, mirrored left to right and scaled about its foot (sx, sy) when asked."""
    cx, cy = x + size / 2.0, y + size / 2.0
    parts = ["translate(%.3f %.3f)" % (cx, cy)]
    if rotate:
        parts.append("rotate(%.3f)" % rotate)
    if sx != 1.0 or sy != 1.0:
        parts.append("translate(0 %.3f) scale(%.4f %.4f) translate(0 %.3f)" % (size / 2.0, sx, sy, -size / 2.0))
    if mirror:
        parts.append("scale(-1 1)")
    parts.append("translate(%.3f %.3f)" % (-size / 2.0, -size / 2.0))
    attrs = ' transform="%s"' % " ".join(parts)
    if filt:
        attrs += ' filter="url(#%s)"' % filt
    if opacity != 1.0:
        attrs += ' opacity="%.3f"' % opacity
    return '<g%s><svg width="%.3f" height="%.3f" viewBox="0 0 32 32" fill="none" overflow="visible">%s</svg></g>' % (
        attrs, size, size, emoji_body(name))


def own(name, x, y, w, h, filt=None, opacity=1.0):
    box, body = own_body(name)
    attrs = ""
    if filt:
        attrs += ' filter="url(#%s)"' % filt
    if opacity != 1.0:
        attrs += ' opacity="%.3f"' % opacity
    return '<g%s><svg x="%.3f" y="%.3f" width="%.3f" height="%.3f" viewBox="%s" preserveAspectRatio="none" overflow="visible">%s</svg></g>' % (
        attrs, x, y, w, h, box, body)


def group(content, transform=None, filt=None, opacity=None):
    attrs = ""
    if transform:
        attrs += ' transform="%s"' % transform
    if filt:
        attrs += ' filter="url(#%s)"' % filt
    if opacity is not None:
        attrs += ' opacity="%.3f"' % opacity
    return "<g%s>%s</g>" % (attrs, content)


def tint_matrix(r, g, b, amount=0.6):
    """A colour matrix pulling every colour toward (r, g, b) (0..1) by amount, keeping light."""
    k = 1.0 - amount
    rows = []
    for i, c in enumerate((r, g, b)):
        lum = [0.3 * amount * c * 1.6, 0.59 * amount * c * 1.6, 0.11 * amount * c * 1.6]
        lum[i] += k
        rows.append("%.4f %.4f %.4f 0 0" % tuple(lum))
    rows.append("0 0 0 1 0")
    return " ".join(rows)


def matrix_filter(fid, values):
    return '<filter id="%s" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="%s"/></filter>' % (fid, values)


def glow_filter(fid, colour, deviation, layers):
    """A soft halo of the colour around the shape, under it."""
    return ('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s" result="b"/>'
            '<feFlood flood-color="%s"/><feComposite in2="b" operator="in" result="g"/>'
            '<feMerge>%s<feMergeNode in="SourceGraphic"/></feMerge></filter>') % (
        fid, deviation, colour, '<feMergeNode in="g"/>' * layers)


# Filters every document carries; a picture refers to them by id.
FILTERS = "".join([
    """<filter id="shadow" x="-30%" y="-30%" width="160%" height="160%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="1.6"/><feOffset dx="1.5" dy="2" result="b"/>
  <feComponentTransfer in="b" result="s"><feFuncA type="linear" slope="0.35"/></feComponentTransfer>
  <feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>""",
    matrix_filter("silhouette", "0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 0.4 0"),
    matrix_filter("mask", "0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0 0 0 255 0"),
    matrix_filter("white", "0.3 0.3 0.3 0 0.75  0.3 0.3 0.3 0 0.75  0.3 0.3 0.3 0 0.75  0 0 0 1 0"),
    """<filter id="grey" color-interpolation-filters="sRGB"><feColorMatrix type="saturate" values="0.05"/>
  <feComponentTransfer><feFuncR type="linear" slope="0.8" intercept="0.12"/><feFuncG type="linear" slope="0.8" intercept="0.12"/><feFuncB type="linear" slope="0.8" intercept="0.12"/></feComponentTransfer></filter>""",
    glow_filter("glow", "#fff6b0", 3, 2),
    glow_filter("goldglow", "#ffd23a", 2.5, 1),
    glow_filter("cyanglow", "#7ff3ff", 2, 1),
    '<filter id="blur2" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="2"/></filter>',
])


def tint_filter(fid, r, g, b, amount=0.6):
    return matrix_filter(fid, tint_matrix(r, g, b, amount))


TINTS = {
    "gold": (1.0, 0.82, 0.25, 0.55),
    "copper": (0.85, 0.45, 0.2, 0.6),
    "crystal": (0.55, 0.85, 1.0, 0.65),
    "paleblue": (0.7, 0.85, 1.0, 0.5),
    "cyan": (0.3, 0.9, 1.0, 0.6),
    "dark": (0.45, 0.1, 0.3, 0.5),
    "green": (0.35, 0.9, 0.3, 0.6),
    "blue": (0.3, 0.55, 1.0, 0.65),
    "red": (1.0, 0.3, 0.25, 0.6),
    "yellow": (1.0, 0.9, 0.2, 0.6),
    "amber": (1.0, 0.65, 0.2, 0.5),
    "sunset": (1.0, 0.45, 0.3, 0.45),
    "violet": (0.7, 0.45, 1.0, 0.5),
    "moon": (0.85, 0.9, 1.0, 0.6),
    "rainbow": (0.6, 1.0, 0.7, 0.35),
}
TINT_FILTERS = "".join(tint_filter("tint_" + k, *v) for k, v in TINTS.items())


def document(width, height, content, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s%s%s</defs>%s</svg>\n') % (
        width, height, width, height, FILTERS, TINT_FILTERS, defs, content)


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """A gradient from the top left light: stops are (offset, colour[, opacity])."""
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        st[0], st[1], ' stop-opacity="%s"' % st[2] if len(st) > 2 else "") for st in stops)
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (gid, x1, y1, x2, y2, s)


def radial(gid, stops, cx=0.35, cy=0.3, r=0.75):
    s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
        st[0], st[1], ' stop-opacity="%s"' % st[2] if len(st) > 2 else "") for st in stops)
    return '<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, cx, cy, r, s)
