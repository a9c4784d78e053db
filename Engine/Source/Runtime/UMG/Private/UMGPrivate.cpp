/*
 * Defines the LogUMG category that UMG's warnings and errors use.
 */
#include "UMGPrivate.h"

DEFINE_LOG_CATEGORY(LogUMG);
