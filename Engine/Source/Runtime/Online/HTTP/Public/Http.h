/*
 * Pulls in the module's public HTTP types and declares the LogHttp category.
 */
#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"
#include "HttpManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Logging/LogMacros.h"

HTTP_API DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);
