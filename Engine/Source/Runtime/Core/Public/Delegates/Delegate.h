#pragma once

// Native delegates: TDelegate (single-cast) and TMulticastDelegate, declared with the DECLARE_*
// macros of DelegateCombinations.h. Binding to engine objects (BindUObject) comes with CoreUObject,
// as one more object binding next to TRawObjectBinding and TSharedPtrObjectBinding.

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Delegates/DelegateSignatureImpl.inl"

#define FUNC_DECLARE_DELEGATE(DelegateName, ReturnType, ...) typedef TDelegate<ReturnType(__VA_ARGS__)> DelegateName;

#define FUNC_DECLARE_MULTICAST_DELEGATE(MulticastDelegateName, ReturnType, ...)                                        \
	typedef TMulticastDelegate<ReturnType(__VA_ARGS__)> MulticastDelegateName;

#include "Delegates/DelegateCombinations.h"

DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
