/*
 * Ignores every X error on Linux, since the handler returns 0; on Windows it installs nothing.
 */
#include "QuietXErrors.h"

#if _WIN32
void installQuietXErrorHandler() {}
#else
 #include <X11/Xlib.h>

namespace
{
    int ignoreXError (Display*, XErrorEvent*) { return 0; }
}

void installQuietXErrorHandler()
{
    XSetErrorHandler (ignoreXError);
}
#endif
