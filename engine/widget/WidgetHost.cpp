/*
 * Holds the single published host as a plain pointer, null until set.
 */
#include "engine/widget/WidgetHost.h"

namespace Nimb {

namespace {
WidgetHost* gWidgetHost = nullptr;
}

WidgetHost* GetWidgetHost() { return gWidgetHost; }

void SetWidgetHost(WidgetHost* host) { gWidgetHost = host; }

}  // namespace Nimb
