"""The farm HUD's own pictures: the heart of the heart rows over pests, plants and the helper
(a whole heart; the rows shrink the last one for a remainder) and the statistics panel's two
portraits of the farm girl, alone and with her helper, and the panel's experience bar (the
filled part and the part a preview adds, sized for the groove the panel's picture draws). Adds itself to the picture list when
imported."""
import pictures
from svg import emoji, linear, radial

HEART = "data/hud/heart"

# A heart from two lobes and a point, lit from the top left; 16 x 15.
HEART_SHAPE = ('<path d="M8 14.2 C7.4 13.7 1 9.4 1 5.1 C1 2.6 2.9 1 5 1 C6.4 1 7.5 1.8 8 2.9 '
               'C8.5 1.8 9.6 1 11 1 C13.1 1 15 2.6 15 5.1 C15 9.4 8.6 13.7 8 14.2 Z" fill="url(#heart)"/>'
               '<ellipse cx="5" cy="4.4" rx="1.9" ry="1.3" fill="#ffffff" opacity="0.55"/>')


def hearts():
    lit = radial("heart", [(0, "#ff8a8a"), (0.55, "#e8323c"), (1, "#a3121e")], 0.35, 0.3, 0.8)
    pictures.add(HEART, 16, 15, HEART_SHAPE, lit)
    frame = radial("portrait", [(0, "#fff4dc"), (0.8, "#f2d9a8"), (1, "#c8a06a")], 0.35, 0.3, 0.75)
    back = '<circle cx="30" cy="30" r="28" fill="url(#portrait)"/>'
    pictures.add("data/hud/girl", 60, 60, back + emoji("girl-default", 8, 6, 46), frame)
    pictures.add("data/hud/girl_with_helper", 60, 60,
                 back + emoji("girl-default", 2, 8, 40) + emoji("man-farmer-default", 28, 22, 30), frame)
    for name, stops in (("exp_bar", [(0, "#fff3a0"), (0.5, "#f5c542"), (1, "#c98a12")]),
                        ("exp_bar_next", [(0, "#e8f8ff"), (0.5, "#9fd8f5"), (1, "#4f9ccc")])):
        pictures.add("data/hud/" + name, 120, 14, '<rect width="120" height="14" rx="7" fill="url(#%s)"/>' % name,
                     linear(name, stops))


def _with_hud(base):
    def all_pictures():
        pics = base()
        if not any(p.path == HEART for p in pics):
            hearts()
        return pics
    return all_pictures


pictures.all_pictures = _with_hud(pictures.all_pictures)
