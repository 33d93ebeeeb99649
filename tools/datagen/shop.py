"""The farm shop's pop-up frames: the dark walnut card with a light wooden rim that frames the
buy and sell pop-ups, and the deep green balloon the plant chooser opens in (its tail at the
bottom right points at the bed). Both are dark: the pop-ups write yellow and white on them.
Adds itself to the picture list when imported."""
import own
import pictures

WALNUT = ("#7a5434", "#5e3f25", "#452d19")
FOREST = ("#4d7f38", "#3a652a", "#2a4c1e")

FRAME = "root/buy_shop_item_screen/rubber_back"
BALLOON = "root/buy_shop_item_screen/buy_veg_baloon"


def frames():
    defs, body = own.panel("shoppopup", 300, 220, WALNUT, 22, border=own.WOOD)
    pictures.skin_image(FRAME, 300, 220, body, defs)
    defs, body = own.panel("vegballoon", 260, 140, FOREST, 26)
    tail = '<path d="M214 138 L236 160 L236 138 Z" fill="#3a652a"/>'
    pictures.skin_image(BALLOON, 260, 160, body + tail, defs)


def _with_shop(base):
    def all_pictures():
        pics = base()
        if not any(p.resource == FRAME for p in pics):
            frames()
        return pics
    return all_pictures


pictures.all_pictures = _with_shop(pictures.all_pictures)
