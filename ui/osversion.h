// The operating-system version, taken from the running kernel.
#pragma once

#include "core/lensstate.h"

// Fills major, minor and build from the kernel release; leaves them 0 when the
// release cannot be read.
void QueryOsVersion(OsVersionInfo& info);

// The same, from a release text such as "6.1.0-18-amd64".
void ParseKernelRelease(const QString& release, OsVersionInfo& info);
