"""Icon fonts: bitmap fonts whose characters are small pictures instead of letters, for the
buttons whose label is a single character standing for an icon. Each font is one glyph
picture (the icons side by side, rendered like every other picture) and a font descriptor
script beside it that maps each character to its cell. Adds its pictures and its font
resources when imported; make_data writes the descriptors.

The stat panel's quest button: "q" is the quest journal (a scroll), "w" the same scroll lit
up with sparkles, the picture the button blinks to while the journal has news."""
import os

import manifest
import pictures

GAP = 2  # empty columns between two cells, so a scaled glyph never takes its neighbour's pixels


class IconFont:
    def __init__(self, name, size, icons, resources):
        self.name = name  # file name under data/fonts/, without extension
        self.size = size  # every icon is size x size pixels
        self.icons = icons  # [(character, SVG content in a size x size box at the origin)]
        self.resources = resources  # [(group, font id)]

    @property
    def picture_path(self):
        return "data/fonts/" + self.name

    def cell_x(self, index):
        return index * (self.size + GAP)

    @property
    def width(self):
        return self.cell_x(len(self.icons)) - GAP

    def atlas(self):
        return "".join('<g transform="translate(%d 0)">%s</g>' % (self.cell_x(i), body)
                       for i, (_, body) in enumerate(self.icons))

    def descriptor(self):
        """The font descriptor script: one layer whose ascent is the icon's height, so an icon
        stands on the baseline like a capital letter, and whose advance is the icon's width."""
        chars = ", ".join("'%s'" % c for c, _ in self.icons)
        n, s = len(self.icons), self.size
        lines = [
            "# Made by tools/datagen/icon_fonts.py: %s." % self.name,
            "SetDefaultPointSize %d;" % s,
            "CreateLayer Main;",
            "LayerSetPointSize Main %d;" % s,
            "LayerSetImage Main '%s.png';" % self.name,
            "LayerSetAscent Main %d;" % s,
            "LayerSetCharWidths Main (%s) (%s);" % (chars, ", ".join([str(s)] * n)),
            "LayerSetCharOffsets Main (%s) (%s);" % (chars, ", ".join(["(0, 0)"] * n)),
            "LayerSetImageMap Main (%s) (%s);" % (
                chars, ", ".join("(%d, 0, %d, %d)" % (self.cell_x(i), s, s) for i in range(n))),
            "LayerSetDefaultHeight Main %d;" % s,
        ]
        return "\r\n".join(lines) + "\r\n"


def quest_icons(size=24):
    # The scroll is narrower than its box: drawn larger than the cell, it fills the cell's height.
    scroll = pictures.art("scroll", -3, -2, size + 4)
    lit = ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#fff3a0" opacity="0.8" filter="url(#blur2)"/>'
           % (size / 2.0, size / 2.0, size / 2.0 - 2) + pictures.art("scroll", -3, -2, size + 4, filt="goldglow")
           + pictures.art("sparkles", size * 0.45, 0, size * 0.55))
    return IconFont("quest_icons", size, [("q", scroll), ("w", lit)],
                    [("Common", "root/button_styles/quest_small/font")])


FONTS = [quest_icons()]

for _font in FONTS:
    for _group, _rid in _font.resources:
        manifest.OTHER_RESOURCES.setdefault(manifest.group_of(_group, _rid), []).append(
            '    <Font id="%s" path="data/fonts/%s.txt" />' % (_rid, _font.name))


def _with_icon_fonts(base):
    """The glyph pictures join the list after the base recipes have filled it."""
    def all_pictures():
        pics = base()
        for font in FONTS:
            if not any(p.path == font.picture_path for p in pics):
                pictures.add(font.picture_path, font.width, font.size, font.atlas())
        return pics
    return all_pictures


pictures.all_pictures = _with_icon_fonts(pictures.all_pictures)


def write_descriptors(data_folder):
    """Writes each font's descriptor beside its picture, when its text changed."""
    for font in FONTS:
        path = os.path.join(data_folder, "data", "fonts", font.name + ".txt")
        text = font.descriptor()
        if os.path.exists(path) and open(path, encoding="ascii", newline="").read() == text:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".part", "w", encoding="ascii", newline="") as f:
            f.write(text)
        os.replace(path + ".part", path)
