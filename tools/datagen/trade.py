"""The town trader's board behind the buy and sell screens: a wooden board under a striped
market awning, a lighter strip with a coin where the money stands, and below it a parchment
face on which the rows of goods are written in black, a basket in its lower corner. Adds
itself to the picture list when imported."""
import own
import pictures
from svg import linear

BOARD = "data/game/towns/trade_board"
W, H = 640, 480


def awning():
    """Seven scalloped stripes, red and cream, with a soft shade below."""
    stripe = W / 7.0
    defs = linear("awn_red", [(0, "#f06a5a"), (1, "#c23b2f")])
    defs += linear("awn_cream", [(0, "#fff6e0"), (1, "#e8d5a8")])
    body = '<rect x="0" y="62" width="%d" height="14" fill="#000000" opacity="0.12"/>' % W
    for i in range(7):
        fill = "awn_red" if i % 2 == 0 else "awn_cream"
        x = i * stripe
        body += ('<path d="M%.1f 0 H%.1f V52 A%.1f 16 0 0 1 %.1f 52 Z" fill="url(#%s)"/>'
                 % (x, x + stripe, stripe / 2, x, fill))
    return defs, body


def board():
    defs, body = own.panel("tradeboard", W, H - 40, own.WOOD, 22, border=own.SOIL)
    body = '<g transform="translate(0 40)">%s</g>' % body
    d, strip = own.rounded("trade", "money", 24, 88, W - 48, 40, 12, ("#fff3cf", "#f5dd9e", "#e2c27a"))
    defs += d
    body += strip
    d, face = own.rounded("trade", "face", 24, 136, W - 48, H - 160, 14, own.PAPER)
    defs += d
    body += face
    d, top = awning()
    defs += d
    body += top
    body += pictures.art("coin", 32, 90, 36)
    body += pictures.art("basket", W - 84, H - 84, 48)
    pictures.add(BOARD, W, H, body, defs)


def _with_trade(base):
    def all_pictures():
        pics = base()
        if not any(p.path == BOARD for p in pics):
            board()
        return pics
    return all_pictures


pictures.all_pictures = _with_trade(pictures.all_pictures)
