#pragma once
// The heads-up controls and the in-game pop-up screens in one include (the farm-day screen and
// the game menu stand above them in game/day, the custom cursor below in game/app).
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/ControlsHolder.h"
#include "game/hud/FieldControl.h"
#include "game/hud/GainMedalScreen.h"
#include "game/hud/HintLayer.h"
#include "game/hud/ImageSpotProp.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/WellControl.h"
#include "game/hud/WhetherTimeControl.h"
