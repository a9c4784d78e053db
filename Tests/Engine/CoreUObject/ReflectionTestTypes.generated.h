// Reflection glue for ReflectionTestTypes.h, in the form the header tool generates.

#include "UObject/ObjectMacros.h"
#include "UObject/ScriptMacros.h"

#ifdef REFLECTIONTESTTYPES_GENERATED_H
#error "ReflectionTestTypes.generated.h already included, missing '#pragma once' in ReflectionTestTypes.h"
#endif
#define REFLECTIONTESTTYPES_GENERATED_H

#undef CURRENT_FILE_ID
#define CURRENT_FILE_ID FID_CoreUObjectTests_ReflectionTestTypes_h

// Line 8: DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestScoreChanged, ...)
#define FID_CoreUObjectTests_ReflectionTestTypes_h_8_DELEGATE \
	void FTestScoreChanged_DelegateWrapper(const FMulticastScriptDelegate& TestScoreChanged, int32 NewScore, const FString& Reason);

// Line 21: FTestPoint
#define FID_CoreUObjectTests_ReflectionTestTypes_h_21_GENERATED_BODY \
	friend struct Z_Construct_UScriptStruct_FTestPoint_Statics; \
	static UScriptStruct* StaticStruct();

// Lets generic code get FTestPoint's UScriptStruct from the type alone, alongside the member
// StaticStruct declared in its body macro.
template <>
UScriptStruct* StaticStruct<struct FTestPoint>();

// Line 36: UTestPokeable
#define FID_CoreUObjectTests_ReflectionTestTypes_h_36_GENERATED_BODY \
public: \
	DECLARE_CLASS(UTestPokeable, UInterface, CLASS_Abstract | CLASS_Interface | CLASS_MinimalAPI, TEXT("/Script/CoreUObjectTests"), NO_API) \
	static void StaticRegisterNativesUTestPokeable(); \
	friend struct Z_Construct_UClass_UTestPokeable_Statics; \
\
private:

// Line 41: ITestPokeable
#define FID_CoreUObjectTests_ReflectionTestTypes_h_41_GENERATED_BODY \
protected: \
	virtual ~ITestPokeable() {} \
\
public: \
	typedef UTestPokeable UClassType; \
	typedef ITestPokeable ThisClass; \
	virtual UObject* _getUObject() const \
	{ \
		check(0 && "Missing required implementation."); \
		return nullptr; \
	} \
	virtual int32 Poke_Implementation(int32) { return {}; } \
	static int32 Execute_Poke(UObject* O, int32 Strength); \
\
private:

// Line 51: UTestScorer
#define FID_CoreUObjectTests_ReflectionTestTypes_h_51_GENERATED_BODY \
public: \
	DECLARE_CLASS(UTestScorer, UObject, CLASS_None, TEXT("/Script/CoreUObjectTests"), NO_API) \
	static void StaticRegisterNativesUTestScorer(); \
	friend struct Z_Construct_UClass_UTestScorer_Statics; \
	virtual UObject* _getUObject() const override { return const_cast<UTestScorer*>(this); } \
\
private:

// Applies op to each ETestColor enumerator in declaration order; an enumerator added to the enum
// needs a matching entry here.
#define FOREACH_ENUM_ETESTCOLOR(op) op(ETestColor::Red) op(ETestColor::Green) op(ETestColor::Blue)

// An opaque declaration with the same uint8 underlying type, so StaticEnum can be specialized
// before the full definition is seen; the two underlying types must agree.
enum class ETestColor : uint8;
template <>
UEnum* StaticEnum<ETestColor>();
