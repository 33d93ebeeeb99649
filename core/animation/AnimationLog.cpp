/*
 * Provides the "animation" log channel, created on first use and never destroyed.
 */
#include "core/Log.h"

namespace zorel {
namespace g {

LogCategory& animation_log() {
  static LogCategory* channel = new LogCategory("animation", log_flag_warning);
  return *channel;
}

}  // namespace g
}  // namespace zorel
