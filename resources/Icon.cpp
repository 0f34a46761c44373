// The icon "ICON_1": 32 x 32 pixels in 16 colours, kept as XPM text.
#include "resources/icon_1.xpm"
#include "resources/Resources.h"

const char* const* ProgramIconXpm() { return icon_1_xpm; }
