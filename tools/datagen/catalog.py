"""The tables the pictures are made from: which emoji stands for which product, plant, pest,
prize and medal, and the sizes the game draws them at."""

# product -> (emoji, tint or None, glow filter or None, tier)
PRODUCTS = {
    "p_romashka_1": ("blossom", None, None, 1),
    "p_romashka_2": ("blossom", "gold", None, 2),
    "p_romashka_3": ("blossom", "gold", "goldglow", 3),
    "p_carrot_1": ("carrot", None, None, 1),
    "p_carrot_2": ("carrot", "amber", None, 2),
    "p_tulip_1": ("tulip", None, None, 1),
    "p_tulip_2": ("tulip", "sunset", None, 2),
    "p_tulip_3": ("tulip", "dark", "goldglow", 3),
    "p_strawberry_1": ("strawberry", None, None, 1),
    "p_strawberry_2": ("strawberry", None, None, 2),
    "p_tomato_1": ("tomato", None, None, 1),
    "p_tomato_2": ("tomato", "sunset", None, 2),
    "p_rose_1": ("rose", None, None, 1),
    "p_rose_2": ("rose", "sunset", None, 2),
    "p_rose_3": ("rose", None, "goldglow", 3),
    "p_sunflower_1": ("sunflower", None, None, 1),
    "p_sunflower_2": ("sunflower", "gold", None, 2),
    "p_sunflower_3": ("sunflower", "gold", "goldglow", 3),
    "p_grape_1": ("grapes", None, None, 1),
    "p_grape_2": ("grapes", "amber", None, 2),
    "p_cherry_1": ("cherries", None, None, 1),
    "p_cherry_2": ("cherries", "dark", None, 2),
    "p_hibiscus_1": ("hibiscus", None, None, 1),
    "p_hibiscus_2": ("hibiscus", "gold", None, 2),
    "p_hibiscus_3": ("hibiscus", "sunset", "goldglow", 3),
    "p_pepper_1": ("bell-pepper", None, None, 1),
    "p_pepper_2": ("hot-pepper", None, None, 2),
    "p_lemon_1": ("lemon", None, None, 1),
    "p_lemon_2": ("lemon", "amber", None, 2),
    "p_lotus_1": ("lotus", "paleblue", None, 1),
    "p_lotus_2": ("lotus", "moon", None, 2),
    "p_lotus_3": ("lotus", "crystal", "goldglow", 3),
    "p_glowberry_1": ("blueberries", "cyan", "cyanglow", 1),
    "p_glowberry_2": ("blueberries", "cyan", "goldglow", 2),
    "p_hyacinth_1": ("hyacinth", None, None, 1),
    "p_hyacinth_2": ("hyacinth", "violet", None, 2),
    "p_hyacinth_3": ("hyacinth", "crystal", "goldglow", 3),
    "p_mega_fruit_1": ("peach", "gold", "goldglow", 3),
}

# shape -> (width, height, nodes [(x, y)])
SHAPES = {
    "flower3": (90, 110, [(22, 20), (45, 8), (68, 22)]),
    "flower2": (100, 130, [(30, 22), (70, 30)]),
    "root2": (90, 70, [(28, 42), (62, 42)]),
    "bush4": (100, 100, [(22, 30), (50, 16), (78, 30), (50, 55)]),
    "vine4": (100, 130, [(22, 40), (50, 28), (78, 42), (50, 78)]),
    "tree5": (140, 170, [(35, 40), (70, 24), (105, 40), (50, 76), (90, 76)]),
    "idol": (220, 270, [(110, 110)]),
}

# vegetation -> (shape, product)
VEGETATIONS = {}
for _kind, _shape in [("romashka", "flower3"), ("carrot", "root2"), ("tulip", "flower3"), ("strawberry", "bush4"),
                      ("tomato", "bush4"), ("rose", "flower3"), ("sunflower", "flower2"), ("grape", "vine4"),
                      ("cherry", "tree5"), ("hibiscus", "flower3"), ("pepper", "bush4"), ("lemon", "tree5"),
                      ("lotus", "flower2"), ("glowberry", "bush4"), ("hyacinth", "flower3")]:
    for _tier in (1, 2, 3):
        _product = "p_%s_%d" % (_kind, _tier)
        if _product in PRODUCTS:
            VEGETATIONS[_kind if _tier == 1 else "%s_%d" % (_kind, _tier)] = (_shape, _product)
VEGETATIONS["idol_tree"] = ("idol", "p_mega_fruit_1")

# pest -> (emoji or own drawing, frame size, where its emoji looks: "left", "right" or "up"
# for the ones drawn from above); every pest is turned to look right before it moves.
PESTS = {
    "snail": ("snail", 48, "left"), "ant": ("ant", 40, "left"), "worm": ("worm", 48, "left"),
    "caterpillar": ("bug", 48, "left"), "butterfly": ("butterfly", 48, "right"), "cricket": ("cricket", 48, "left"),
    "beetle": ("beetle", 56, "up"), "spider": ("spider", 56, "up"), "krot": ("own:mole", 64, "right"),
    "mouse": ("mouse", 48, "left"), "fly": ("fly", 40, "up"), "mosquito": ("mosquito", 40, "left"),
    "bat": ("bat", 56, "right"), "scorpion": ("scorpion", 56, "left"),
}
# set -> (frames, play time, loop)
PEST_SETS = {"move": (4, 0.5, True), "stand": (2, 1.0, True), "eat": (4, 0.6, True), "hit": (3, 0.3, False)}
THIEVES = {"cricket": ["p_strawberry_1"], "mouse": ["p_grape_1", "p_cherry_1"], "bat": ["p_glowberry_1"]}
DIRECTIONS = [("up", -60), ("right_up", -30), ("right", 0), ("right_down", 30), ("down", 60)]

PRIZES = {
    "gold_coin": ("coin", None, 32), "gold_bag": ("money-bag", None, 40), "gold_shard": ("gem-stone", "gold", 28),
    "water_drop": ("droplet", None, 28), "water_jug": ("bucket", "blue", 36), "exp_star": ("glowing-star", None, 32),
    "exp_big_star": ("star", None, 40),
}

WEAPONS = {"simple_sword": ("dagger", "amber"), "garden_rake": ("own:rake", None),
           "copper_trowel": ("own:trowel", None), "silver_shears": ("scissors", None)}
WELLS = {"well_wood": ("wood", 90, 110), "well_stone": ("stone", 90, 110),
         "well_crystal": ("crystal", 100, 120), "well_crystal_big": ("crystal", 100, 120)}
PAILS = {"pail_wood": None, "pail_copper": "copper", "pail_crystal": "crystal", "pail_crystal_big": "crystal"}

MEDALS = {
    "gather_product": ("basket", 3), "bug_kill": ("lady-beetle", 3), "dont_hit_vegetation": ("shield", 3),
    "dont_die_vegetation": ("droplet", 3), "target_clicks": ("bullseye", 1), "fast_reaction": ("high-voltage", 3),
    "trade_medal": ("coin", 3), "bouqet_medal": ("bouquet", 3), "dragon_medal": ("dragon", 3),
    "game_complete": ("trophy", 3), "game_win": ("crown", 1), "fast_gather_product": ("stopwatch", 3),
}
MEDAL_BODIES = ["sports-medal", "3rd-place-medal", "2nd-place-medal", "1st-place-medal"]

CURSORS = {
    "normal": "own:leaf-arrow", "gather_product": "basket", "select": "backhand-index-pointing-up-default",
    "select_helper": "man-farmer-default", "pour": "own:watering-can", "attack": "dagger",
    "attack_rake": "own:rake", "attack_trowel": "own:trowel", "attack_shears": "scissors", "buy": "coin",
    "sell": "money-bag", "talk": "speech-balloon", "helper_pour": "droplet",
}

SKILLS = {
    "trading": ["coin", "balance-scale"], "gardening": ["seedling"], "watering": ["droplet"],
    "fighting": ["crossed-swords"], "vitality": ["herb", "shield"], "helper_product": ["basket"],
    "helper_pour": ["bucket"], "helper_attack": ["broom"],
}

QUEST_ITEMS = {
    "snail_shell": ("spiral-shell", None), "kite_spool": ("thread", None),
    "wine_cork": ("bottle-with-popping-cork", None), "lens_shard": ("gem-stone", "crystal"),
    "green_branch_0": ("wood", "green"), "blue_branch_0": ("wood", "blue"),
    "red_branch_0": ("wood", "red"), "yellow_branch_0": ("wood", "yellow"),
}

LOCATIONS = {
    # ground colours (light, middle, dark), tufts, paved
    "location_1": (("#b6e27a", "#86c454", "#5e9c3a"), "#4f9a33"),
    "location_2": (("#a8dc8a", "#76bd6a", "#4f9560"), "#3f8a5a"),
    "location_3": (("#e2d27a", "#b8b04e", "#8c8a36"), "#7a8a2a"),
    "location_4": (("#d8e0a0", "#a8c07a", "#7a9a62"), "#6a8a4a"),
    "location_5": (("#b8c8e8", "#8a98c8", "#5c6698"), "#a6e8ff"),
}

OBSTACLES = {
    "hedge_small": [("herb", 0, 14, 44), ("herb", 22, 8, 50), ("herb", 40, 16, 42)],
    "reeds": [("sheaf-of-rice", 6, 4, 46), ("sheaf-of-rice", 30, 10, 48)],
    "river_stones": [("rock", 4, 30, 34), ("rock", 30, 22, 40), ("rock", 50, 38, 28)],
    "beehive": [("honeybee", 48, 6, 24)],
    "anchor_post": [("anchor", 14, 6, 52)],
    "rock_shore": [("rock", 8, 10, 62)],
    "crystal_cluster": [("gem-stone", 6, 26, 34), ("gem-stone", 24, 10, 40), ("gem-stone", 44, 28, 32)],
    "crystal_shard": [("gem-stone", 18, 18, 44)],
}
