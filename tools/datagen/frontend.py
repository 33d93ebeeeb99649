"""The pictures of the player's front-end dialogs: the profile choice, the new-profile entry
and the save and load slot lists, in the game's paper-and-wood look (light from the top
left), with the emoji that say what each dialog is for."""
import own
import pictures
from svg import emoji


def frontend_pictures():
    add, skin_image = pictures.add, pictures.skin_image
    # Who is playing: a wood-framed paper sheet with two gardeners at its foot.
    d, b = own.panel("seluser", 560, 440, own.PAPER, 26, border=own.WOOD)
    b += emoji("woman-farmer-default", 22, 14, 56) + emoji("man-farmer-default", 482, 14, 56)
    b += emoji("seedling", 40, 290, 34) + emoji("seedling", 486, 290, 34)
    skin_image("root/select_user/background", 560, 440, b, d)
    # The new name: a smaller sheet with a pencil-like label and a sunflower.
    d, b = own.panel("newuser", 460, 240, own.PAPER, 24, border=own.WOOD)
    b += emoji("sunflower", 394, 18, 44) + emoji("leaf-fluttering-in-wind", 20, 18, 36)
    skin_image("root/new_user/background", 460, 240, b, d)
    # The name field: a light inset with a soft shadow along its top edge.
    d, b = own.rounded("newuseredit", "e", 0, 0, 300, 40, 10, ("#fffdf6", "#fbf3dc", "#efe0b8"))
    b += '<rect x="3" y="2" width="294" height="4" rx="2" fill="#b08a50" opacity="0.25"/>'
    skin_image("root/new_user/edit", 300, 40, b, d)
    # A slot row: a long leaf-green bar, lit along its top.
    d, b = own.rounded("slotrow", "r", 1, 1, 368, 38, 17, own.LEAF)
    b += own.highlight(20, 3, 250, 8, 4, 0.35)
    skin_image("root/screens/slot_row", 370, 40, b, d)
    # The slot lists: a tall sheet with a scroll and a basket of saved days.
    d, b = own.panel("slots", 600, 510, own.PAPER, 28, border=own.WOOD)
    b += emoji("scroll", 20, 18, 44) + emoji("basket", 536, 18, 44)
    add("data/frontend/slots_background", 600, 510, b, d)


_base_pictures = pictures.all_pictures


def all_pictures():
    pics = _base_pictures()
    if not any(p.path == "data/frontend/slots_background" for p in pics):
        frontend_pictures()
    return pics


pictures.all_pictures = all_pictures
