"""Pictures of the farm shop screen's storage and bed buttons and of the quest journal: the
wide buy, can't-buy and sell button backs under the "Buy water", "Sell products" and the
beds' "Plant" labels (a price button is too narrow for them), the two-line tags of the
offered crate, barrel and well, the beds' two-line backs under "Build bed" and "Sell plant"
with their prices, and the journal's board, dark wood under the light title and the white
counts, a recessed pane behind the list. Adds itself to the picture list when imported."""
import own
import pictures
from svg import emoji

WIDE_W, WIDE_H = 160, 32
# Beds stand 170 pixels apart and each has its button centred under it: two neighbours'
# buttons (a 160-wide "Plant" beside one of these) keep a gap between them. A label line
# above a price line, as the tags, wide enough for "Sell plant" in the small button font; no
# taller than the one-line backs, as the last row's button stands just above "Start day".
BED_W, BED_H = 150, WIDE_H + 2
# The tag over an offered crate, barrel or well: a label line above a price line that ends
# in the coin, narrow enough to stand on a crate beside the beds' buttons.
TAG_W, TAG_H = 116, 44
JOURNAL = "root/quest_screen/background"
JOURNAL_W, JOURNAL_H = 520, 440
DARK_WOOD = ("#9a6a3c", "#7a4e2a", "#5e3a1e")


DISABLED = ("#d5d5cf", "#aeb0a8", "#7a7a74")  # the buttons' disabled state
SELL = ("#ffe08a", "#e0a83a", "#a8701e")


def wide_buttons():
    """As the price buttons: a rounded body, its icon at the right end, the top-left sheen,
    a label before the icon."""
    for name, cols, icon in (("btn_buy_wide", own.LEAF, "coin"), ("btn_cant_buy_wide", DISABLED, "coin"),
                             ("btn_sell_wide", SELL, "money-bag")):
        d, b = own.rounded("shop" + name, "b", 1, 1, WIDE_W - 2, WIDE_H - 2, 14, cols)
        pictures.add("data/shop/" + name, WIDE_W, WIDE_H,
                     b + emoji(icon, WIDE_W - 32, 2, 28) + own.highlight(8, 4, WIDE_W - 50, 8, 4, 0.3), d, group="shop")


def two_line(name, w, h, cols, icon, size=20):
    """Two lines on one rounded body: the label across the top, the price and its icon below."""
    d, b = own.rounded("shop" + name, "b", 1, 1, w - 2, h - 2, 12, cols)
    pictures.add("data/shop/" + name, w, h,
                 b + emoji(icon, w - size - 8, h - size - 3, size) + own.highlight(8, 4, w - 30, 8, 4, 0.3), d,
                 group="shop")


def tags():
    for name, cols in (("btn_buy_tag", own.LEAF), ("btn_cant_buy_tag", DISABLED)):
        two_line(name, TAG_W, TAG_H, cols, "coin")
    for name, cols, icon in (("btn_buy_bed", own.LEAF, "coin"), ("btn_cant_buy_bed", DISABLED, "coin"),
                             ("btn_sell_bed", SELL, "money-bag")):
        two_line(name, BED_W, BED_H, cols, icon, 18)


def journal():
    defs, body = own.panel("journal", JOURNAL_W, JOURNAL_H, DARK_WOOD, 22, border=own.SOIL)
    d, pane = own.rounded("journal", "pane", 22, 64, JOURNAL_W - 44, 312, 12, own.PANE)
    defs += d
    body += pane + emoji("scroll", 24, 14, 36) + emoji("scroll", JOURNAL_W - 60, 14, 36)
    pictures.skin_image(JOURNAL, JOURNAL_W, JOURNAL_H, body, defs)


def _with_road_screens(base):
    def all_pictures():
        pics = base()
        if not any(p.path == "data/shop/btn_buy_wide" for p in pics):
            wide_buttons()
            tags()
            journal()
        return pics
    return all_pictures


pictures.all_pictures = _with_road_screens(pictures.all_pictures)
