"""The pictures of the options screen: its wood-framed paper sheet, a round wooden toggle for
each of its four switches (eight looks each: plain and ticked, at rest, under the mouse,
pressed and disabled) and the two volume sliders (a groove in three parts and a leaf-green
knob carrying the slider's sign). The trophy room's medals and background are drawn with the
other medals."""
import own
import pictures
from svg import emoji, linear, radial

SWITCHES = ("fullscreen", "acceleration", "custom_cursor", "game_warnings")
# Rim colours of the toggle in each look.
LOOKS = (("normal", "#9a6a3a"), ("active", "#5aa63a"), ("selected", "#3d7d2a"), ("disabled", "#a9a69c"))


def toggle(checked, rim):
    """A 32 x 32 wooden token; ticked, a green leaf-coloured tick sits in its hollow."""
    body = '<circle cx="16" cy="16" r="15" fill="%s"/>' % rim
    body += '<circle cx="16" cy="16" r="11.5" fill="url(#hollow)"/>'
    body += '<ellipse cx="12" cy="10" rx="6" ry="3" fill="#ffffff" opacity="0.35"/>'
    if checked:
        body += ('<path d="M9 16.5 L14 22 L23.5 10" stroke="url(#tick)" stroke-width="4.2" '
                 'stroke-linecap="round" stroke-linejoin="round" fill="none"/>')
    return body


def options_pictures():
    skin_image = pictures.skin_image
    # The sheet: paper in a wooden frame, a sunflower and a leaf in its upper corners.
    d, b = own.panel("options", 520, 440, own.PAPER, 26, border=own.WOOD)
    b += emoji("sunflower", 18, 14, 48) + emoji("leaf-fluttering-in-wind", 456, 16, 44)
    pictures.add("data/options/background", 520, 440, b, d)
    defs = radial("hollow", [(0, "#fffbee"), (1, "#ead6a6")], 0.4, 0.35, 0.75)
    defs += linear("tick", [(0, "#8fcf4a"), (1, "#3d7d2a")])
    for switch in SWITCHES:
        for checked in (False, True):
            for look, rim in LOOKS:
                name = ("checked-" if checked else "") + look
                skin_image("root/options/%s/%s" % (switch, name), 32, 32, toggle(checked, rim), defs)
    # The groove: left cap, middle and right cap, 16 pixels each.
    groove = linear("groove", [(0, "#7a5230"), (1, "#c8a870")])
    track = ('<rect x="2" y="4" width="44" height="10" rx="5" fill="url(#groove)"/>'
             '<rect x="4" y="5" width="40" height="2" rx="1" fill="#4f301a" opacity="0.3"/>')
    knob = radial("knob", [(0, "#d8f7a8"), (0.6, "#5aa63a"), (1, "#3d7d2a")], 0.35, 0.3, 0.75)
    for slider, sign in (("music_volume", "postal-horn"), ("sound_volume", "honeybee")):
        skin_image("root/options/%s/track" % slider, 48, 18, track, groove)
        skin_image("root/options/%s/thumb" % slider, 30, 30,
                   '<circle cx="15" cy="15" r="14" fill="url(#knob)"/>' + emoji(sign, 6, 6, 18), knob)


_base_pictures = pictures.all_pictures


def all_pictures():
    pics = _base_pictures()
    if not any(p.path == "data/options/background" for p in pics):
        options_pictures()
    return pics


pictures.all_pictures = all_pictures
