#pragma once

#include "CoreMinimal.h"
#include "HttpFwd.h"
#include "Templates/SharedPointer.h"
#include "Templates/UniquePtr.h"

class FHttpManager;
class IHttpRequest;

/** The HTTP module: makes requests and owns the manager that runs them. */
class HTTP_API FHttpModule
{
public:
	/** The module, created on first use. */
	static FHttpModule& Get();

	/** A new request, not yet started. Any thread may create one; it is built and started on the game thread. */
	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> CreateRequest();

	FHttpManager& GetHttpManager();

	FHttpModule(const FHttpModule&) = delete;
	FHttpModule& operator=(const FHttpModule&) = delete;

private:
	FHttpModule();
	~FHttpModule();

	TUniquePtr<FHttpManager> Manager;
};
