"""Pictures of the farm shop screen's storage and bed buttons and of the quest journal: the
wide buy, can't-buy and sell button backs under the "Buy water" and "Sell products" labels
and under the beds' "Plant", "Build bed" and "Sell plant" with their prices (a price button
is too narrow for them), the two-line tags of the offered crate, barrel and well, and the journal's board, dark wood under the light
title and the white counts, a recessed pane behind the list. Adds itself to the picture
list when imported."""
import own
import pictures
from svg import emoji

WIDE_W, WIDE_H = 160, 32
BED_W = 190
# The tag over an offered crate, barrel or well: a label line above a price line that ends
# in the coin, narrow enough to stand on a crate beside the beds' buttons.
TAG_W, TAG_H = 116, 44
JOURNAL = "root/quest_screen/background"
JOURNAL_W, JOURNAL_H = 520, 440
DARK_WOOD = ("#9a6a3c", "#7a4e2a", "#5e3a1e")


def wide_buttons():
    """As the price buttons: a rounded body, its icon at the right end, the top-left sheen.
    The storages' backs hold a label; the beds' are wider, for a label and a price before
    the icon ("Build bed 40")."""
    disabled = ("#d5d5cf", "#aeb0a8", "#7a7a74")  # the buttons' disabled state
    for suffix, w in (("wide", WIDE_W), ("bed", BED_W)):
        for name, cols, icon in (("btn_buy_", own.LEAF, "coin"), ("btn_cant_buy_", disabled, "coin"),
                                 ("btn_sell_", ("#ffe08a", "#e0a83a", "#a8701e"), "money-bag")):
            d, b = own.rounded("shop" + name + suffix, "b", 1, 1, w - 2, WIDE_H - 2, 14, cols)
            pictures.add("data/shop/" + name + suffix, w, WIDE_H,
                         b + emoji(icon, w - 32, 2, 28) + own.highlight(8, 4, w - 50, 8, 4, 0.3), d, group="shop")


def tags():
    """Two lines on one rounded body: the label across the top, the price and its coin below."""
    disabled = ("#d5d5cf", "#aeb0a8", "#7a7a74")  # the buttons' disabled state
    for name, cols in (("btn_buy_tag", own.LEAF), ("btn_cant_buy_tag", disabled)):
        d, b = own.rounded("shop" + name, "b", 1, 1, TAG_W - 2, TAG_H - 2, 12, cols)
        pictures.add("data/shop/" + name, TAG_W, TAG_H,
                     b + emoji("coin", TAG_W - 28, TAG_H - 23, 20) + own.highlight(8, 4, TAG_W - 30, 8, 4, 0.3), d,
                     group="shop")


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
