#pragma once
// What the game's state, the farm, the shop, the towns and the screens call of the
// inventory, the item prototypes, the bonuses and the power-ups: one header per class,
// gathered here.
#include "game/items/DroppedItem.h"
#include "game/items/InventoryItem.h"
#include "game/items/InventoryManager.h"
#include "game/farm/ItemCreator.h"
#include "game/items/ItemPrices.h"
#include "game/farm/PowerUps.h"
#include "game/farm/Product.h"
#include "game/farm/ProductBonuses.h"
#include "game/items/QuestItem.h"
#include "game/farm/StorageItems.h"
#include "game/items/UpgradeFarmItem.h"
#include "game/farm/Water.h"
#include "game/items/Weapon.h"
#include "game/farm/WellItem.h"
