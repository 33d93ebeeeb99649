#pragma once
// Loading a 3-D animation scene by path, for callers that need nothing else of the loader.
#include "core/animation/AnimationLoader.h"
