#pragma once

#include "Unix/UnixPlatformMisc.h"
