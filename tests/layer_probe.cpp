// Compiled as part of tools/ by scripts/layers.sh: with PELLORA_PROBE_UP it
// includes the main window, which tools/ may not see, and must not compile.
#include "i18n/toolcaptions.h"
#include "winsys/application.h"
#ifdef PELLORA_PROBE_UP
#include "ui/frmmain.h"
#endif
