#pragma once
// The power-ups that stand on the farm field: the owl, and the altar, the Neptune statue,
// the horn and the clock.
#include "game/farm/Altar.h"
#include "game/farm/Clock.h"
#include "game/farm/Horn.h"
#include "game/farm/Neptun.h"
#include "game/farm/Owl.h"
#include "game/farm/PowerUpObject.h"
