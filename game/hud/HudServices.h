#pragma once
// What the game's state, the farm, the shop and the front end call of the in-game screens
// and the heads-up controls (the custom cursor is in CursorManager.h): one include for all.
#include "game/hud/ContinueDayScreen.h"
#include "game/hud/ControlsHolder.h"
#include "game/hud/FieldControl.h"
#include "game/hud/GainMedalScreen.h"
#include "game/day/GameMenuScreen.h"
#include "game/day/GameScreen.h"
#include "game/hud/HintLayer.h"
#include "game/hud/ImageSpotProp.h"
#include "game/hud/ItemStatControl.h"
#include "game/hud/WellControl.h"
#include "game/hud/WhetherTimeControl.h"
#include "game/road/GlobalMapScreen.h"
