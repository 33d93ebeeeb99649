#pragma once
// The engine's common utilities in one include: the lock, string, number and formatting
// helpers, paths and files, and the system questions.
#include "engine/app/CritSect.h"
#include "engine/app/PathUtil.h"
#include "engine/app/StringUtil.h"
#include "engine/app/SystemInfo.h"
#include "engine/res/PakInterfaceBase.h"  // p_feof and the rest of the file family
