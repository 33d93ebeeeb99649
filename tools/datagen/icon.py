"""The program's icon: a seedling growing from a mound of soil on a round meadow under the
sun, drawn over the emoji art base. One design at every size it is needed: the window icon
(64, data/icon in the data folder) and the desktop icons the installer puts in the icon theme
(icons/greenvale_<size>). Adds itself to the picture list when imported."""
import pictures
from svg import linear, radial

WINDOW_ICON = "data/icon"
DESKTOP_SIZES = (48, 128, 256)


def desktop_icon_path(size):
    return "icons/greenvale_%d" % size


def icon(path, size):
    """The design on a 64 unit square, scaled to size pixels."""
    defs = radial("icon_meadow", [(0, "#d4f2b4"), (0.6, "#7cc35a"), (1, "#3f8a30")], cx=0.35, cy=0.3, r=0.8)
    defs += linear("icon_soil", [(0, "#a0703f"), (1, "#5c3a1e")])
    body = '<circle cx="32" cy="32" r="30" fill="url(#icon_meadow)"/>'
    body += '<ellipse cx="32" cy="51" rx="21" ry="8" fill="url(#icon_soil)"/>'
    body += pictures.art("sun", 38, 5, 20)
    body += pictures.art("seedling", 12, 12, 40)
    scaled = '<g transform="scale(%.4f)">%s</g>' % (size / 64.0, body)
    pictures.add(path, size, size, scaled, defs)


def _with_icons(base):
    def all_pictures():
        pics = base()
        if not any(p.path == WINDOW_ICON for p in pics):
            icon(WINDOW_ICON, 64)
            for size in DESKTOP_SIZES:
                icon(desktop_icon_path(size), size)
        return pics
    return all_pictures


pictures.all_pictures = _with_icons(pictures.all_pictures)
