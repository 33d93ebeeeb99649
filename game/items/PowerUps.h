#pragma once
// The power-ups that stand on the farm field: the owl, and the altar, the Neptune statue,
// the horn and the clock.
#include "game/items/Altar.h"
#include "game/items/Clock.h"
#include "game/items/Horn.h"
#include "game/items/Neptun.h"
#include "game/items/Owl.h"
#include "game/items/PowerUpObject.h"
