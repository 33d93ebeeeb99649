"""What every picture recipe is made of: a Picture (an SVG document with its game path and
skin id) and art(), one emoji or one of our own drawings placed in a square box."""
from svg import document, emoji, group
from svg import own as own_picture


class Picture:
    def __init__(self, path, width, height, content, defs="", resource=None, group="Common", cols=1, rows=1):
        self.path = path  # game path without extension, e.g. "data/game/farms/location_1"
        self.width, self.height = width, height
        self.svg = document(width, height, content, defs)
        self.resource = resource  # skin id, e.g. "root/waterpot"
        self.group = group
        self.cols, self.rows = cols, rows


def art(name, x, y, size, **kw):
    """An emoji or one of our own drawings ("own:<name>") in a square box."""
    if name.startswith("own:"):
        inner = own_picture(name[4:], 0, 0, 32, 32)
        scale = size / 32.0
        t = "translate(%.2f %.2f)" % (x + size / 2, y + size / 2)
        if kw.get("rotate"):
            t += " rotate(%.2f)" % kw["rotate"]
        sx, sy = kw.get("sx", 1.0), kw.get("sy", 1.0)
        if sx != 1.0 or sy != 1.0:
            t += " translate(0 %.2f) scale(%.4f %.4f) translate(0 %.2f)" % (size / 2, sx, sy, -size / 2)
        if kw.get("mirror"):
            t += " scale(-1 1)"
        t += " translate(%.2f %.2f) scale(%.4f)" % (-size / 2, -size / 2, scale)
        return group(inner, t, kw.get("filt"), kw.get("opacity"))
    return emoji(name, x, y, size, **kw)
