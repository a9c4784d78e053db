#pragma once

#include "GenericPlatform/GenericPlatformMisc.h"

/** The stand-in has a single platform, Linux, whose answers the generic layer gives directly. */
using FPlatformMisc = FGenericPlatformMisc;
