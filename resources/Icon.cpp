// The icon "ICON_1": 32 x 32 pixels in 16 colours, kept as XPM text.
#include <strings.h>

#include "platform/ResourceTypes.h"
#include "resources/icon_1.xpm"

const char* const* FindIconXpm(const char* name) {
  return strcasecmp(name, "ICON_1") == 0 ? icon_1_xpm : nullptr;
}
