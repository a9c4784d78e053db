/*
 * Each macro expands to FUNC_DECLARE_DELEGATE or FUNC_DECLARE_MULTICAST_DELEGATE.
 * Delegates/Delegate.h defines these as a typedef of TDelegate or TMulticastDelegate over a
 * function type made from the return type and the listed parameter types. The macro name only
 * picks the argument count and whether a return type is given. The two class templates do all the
 * real work. Delegate.h defines the forwarding macros before it includes this file, so they exist
 * wherever a DECLARE_* form is expanded.
 */
#pragma once

// The declaration macros of native delegates, included by Delegates/Delegate.h. Only the parameter
// types are named; the dynamic (reflected) delegates, which also name their parameters, come with CoreUObject.

#define DECLARE_DELEGATE(DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, void)
// The count in the name must equal the number of types passed. DECLARE_DELEGATE_OneParam(FOnCount,
// int32) becomes typedef TDelegate<void(int32)> FOnCount;, and passing it two types is a
// preprocessor error because the macro takes exactly two arguments.
#define DECLARE_DELEGATE_OneParam(DelegateName, Param1Type) FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type)
// The preprocessor splits a type with a top-level comma, such as TMap<FName, int32>, into two
// macro arguments, which shifts every later parameter. Such a type needs a using-alias before it
// is passed here.
#define DECLARE_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                               \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type)
#define DECLARE_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type)                                 \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type)
#define DECLARE_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type)                      \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type)
#define DECLARE_DELEGATE_FiveParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)          \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)
#define DECLARE_DELEGATE_SixParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,           \
								   Param6Type)                                                                         \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type)
#define DECLARE_DELEGATE_SevenParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,         \
									 Param6Type, Param7Type)                                                           \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type,  \
						  Param7Type)
#define DECLARE_DELEGATE_EightParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,         \
									 Param6Type, Param7Type, Param8Type)                                               \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type,  \
						  Param7Type, Param8Type)
// Nine is the largest count given a macro here. A delegate with more parameters needs the
// TDelegate typedef written out directly, which is all these macros produce.
#define DECLARE_DELEGATE_NineParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,          \
									Param6Type, Param7Type, Param8Type, Param9Type)                                    \
	FUNC_DECLARE_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, Param6Type,  \
						  Param7Type, Param8Type, Param9Type)

// The RetVal forms take the return type before the delegate's name, the reverse of
// FUNC_DECLARE_DELEGATE's order. DECLARE_DELEGATE_RetVal(bool, FCanRun) becomes typedef
// TDelegate<bool()> FCanRun;.
#define DECLARE_DELEGATE_RetVal(ReturnValueType, DelegateName) FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType)
// The returned value reaches the caller only through a binding's Execute. ExecuteIfSafe runs the
// function and drops its result, so code that needs the value must call Execute.
#define DECLARE_DELEGATE_RetVal_OneParam(ReturnValueType, DelegateName, Param1Type)                                    \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type)
#define DECLARE_DELEGATE_RetVal_TwoParams(ReturnValueType, DelegateName, Param1Type, Param2Type)                       \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type)
#define DECLARE_DELEGATE_RetVal_ThreeParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type)         \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type)
#define DECLARE_DELEGATE_RetVal_FourParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,          \
										   Param4Type)                                                                 \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type)
#define DECLARE_DELEGATE_RetVal_FiveParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,          \
										   Param4Type, Param5Type)                                                     \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)
#define DECLARE_DELEGATE_RetVal_SixParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,           \
										  Param4Type, Param5Type, Param6Type)                                          \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,   \
						  Param6Type)
#define DECLARE_DELEGATE_RetVal_SevenParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,         \
											Param4Type, Param5Type, Param6Type, Param7Type)                            \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,   \
						  Param6Type, Param7Type)
#define DECLARE_DELEGATE_RetVal_EightParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,         \
											Param4Type, Param5Type, Param6Type, Param7Type, Param8Type)                \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,   \
						  Param6Type, Param7Type, Param8Type)
// The number in the name counts parameters only, not the return type. This form therefore takes
// eleven arguments: the return type, the name and nine parameter types.
#define DECLARE_DELEGATE_RetVal_NineParams(ReturnValueType, DelegateName, Param1Type, Param2Type, Param3Type,          \
										   Param4Type, Param5Type, Param6Type, Param7Type, Param8Type, Param9Type)     \
	FUNC_DECLARE_DELEGATE(DelegateName, ReturnValueType, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,   \
						  Param6Type, Param7Type, Param8Type, Param9Type)

// Every multicast form passes void as the return type, and none takes one.
// DECLARE_MULTICAST_DELEGATE(FOnReady) becomes typedef TMulticastDelegate<void()> FOnReady;, the
// same way Delegate.h declares FSimpleMulticastDelegate.
#define DECLARE_MULTICAST_DELEGATE(DelegateName) FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void)
// Apart from the template, these expand exactly like the single-cast void forms. A single-cast and
// a multicast delegate declared with the same types therefore get the same function type, here
// void(Param1Type).
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, Param1Type)                                                  \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type)
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, Param1Type, Param2Type)                                     \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type)
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, Param1Type, Param2Type, Param3Type)                       \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type)
#define DECLARE_MULTICAST_DELEGATE_FourParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type)            \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type)
#define DECLARE_MULTICAST_DELEGATE_FiveParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type,            \
											  Param5Type)                                                              \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type)
#define DECLARE_MULTICAST_DELEGATE_SixParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type, \
											 Param6Type)                                                               \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,    \
									Param6Type)
#define DECLARE_MULTICAST_DELEGATE_SevenParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type,           \
											   Param5Type, Param6Type, Param7Type)                                     \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,    \
									Param6Type, Param7Type)
#define DECLARE_MULTICAST_DELEGATE_EightParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type,           \
											   Param5Type, Param6Type, Param7Type, Param8Type)                         \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,    \
									Param6Type, Param7Type, Param8Type)
// Like the single-cast list, this ends at nine parameters. The macro takes the delegate's name
// followed by the nine types, ten arguments in all.
#define DECLARE_MULTICAST_DELEGATE_NineParams(DelegateName, Param1Type, Param2Type, Param3Type, Param4Type,            \
											  Param5Type, Param6Type, Param7Type, Param8Type, Param9Type)              \
	FUNC_DECLARE_MULTICAST_DELEGATE(DelegateName, void, Param1Type, Param2Type, Param3Type, Param4Type, Param5Type,    \
									Param6Type, Param7Type, Param8Type, Param9Type)
