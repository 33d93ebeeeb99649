#pragma once
// The engine's common utilities in one include: the lock, string, number and formatting
// helpers, paths and files, and the system questions.
#include "engine/app/SystemInfo.h"
#include "engine/base/CritSect.h"
#include "engine/base/PakInterfaceBase.h"  // p_feof and the rest of the file family
#include "engine/base/PathUtil.h"
#include "engine/base/StringUtil.h"
