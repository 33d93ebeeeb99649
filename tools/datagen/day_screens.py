"""Pictures of the farm day's pop-ups that the base set lacks: the level-up panel's figures
as they stand when their side of the panel is not the one described (no glow)."""
import pictures
from svg import emoji


def figures():
    pictures.add("data/game/level_up/girl", 140, 160, emoji("girl-default", 20, 30, 100))
    pictures.add("data/game/level_up/helper", 140, 160, emoji("man-farmer-default", 20, 30, 100))


def extend(all_pictures):
    """The base list with these pictures added once."""
    def with_day_screens():
        pics = all_pictures()
        if not any(p.path == "data/game/level_up/girl" for p in pics):
            figures()
        return pics
    return with_day_screens
