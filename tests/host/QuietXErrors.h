#pragma once

/** Installs an X error handler that ignores errors: editors hosted by JUCE on Linux may
    outlive their X resources. Windows has no such errors: there it does nothing. */
void installQuietXErrorHandler();
