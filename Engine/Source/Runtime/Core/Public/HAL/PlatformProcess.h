#pragma once

#include "Unix/UnixPlatformProcess.h"
