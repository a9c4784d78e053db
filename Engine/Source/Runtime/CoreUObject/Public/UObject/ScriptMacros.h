#pragma once

// Native thunks: the entry through which a reflected call reaches C++. A thunk is a template over
// a pointer to the native function; it reads the arguments from the call's parameter block and
// calls through the pointer, so a virtual function dispatches to the most derived override.

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Stack.h"
#include "UObject/DynamicDelegates.h"

#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

class UObject;
class UClass;

namespace UE::CoreUObject::Private
{
	/** Rounds Offset up to a multiple of Alignment. */
	constexpr int32 AlignOffset(int32 Offset, int32 Alignment)
	{
		return (Offset + Alignment - 1) / Alignment * Alignment;
	}

	/** Where each parameter of a block of the given types lives: each after the previous one, aligned. */
	template <typename... ParamTypes>
	struct TParamBlockLayout
	{
		static constexpr std::array<int32, sizeof...(ParamTypes)> ComputeOffsets()
		{
			std::array<int32, sizeof...(ParamTypes)> Result{};
			constexpr int32 Sizes[] = {int32(sizeof(ParamTypes))..., 0};
			constexpr int32 Alignments[] = {int32(alignof(ParamTypes))..., 1};
			int32 Offset = 0;
			for (size_t Index = 0; Index < sizeof...(ParamTypes); ++Index)
			{
				Offset = AlignOffset(Offset, Alignments[Index]);
				Result[Index] = Offset;
				Offset += Sizes[Index];
			}
			return Result;
		}

		static constexpr std::array<int32, sizeof...(ParamTypes)> Offsets = ComputeOffsets();
	};

	/** The native object a thunk calls: the UObject itself, or its native interface for an interface class. */
	COREUOBJECT_API void* GetNativeInterfaceForThunk(UObject* Context, UClass* InterfaceClass);

	template <typename ClassType>
	ClassType* GetThunkTarget(UObject* Context)
	{
		if constexpr (std::is_base_of_v<UObject, ClassType>)
		{
			return static_cast<ClassType*>(Context);
		}
		else
		{
			return static_cast<ClassType*>(GetNativeInterfaceForThunk(Context, ClassType::UClassType::StaticClass()));
		}
	}

	/** Reads argument I, typed as the native function declares it, from the parameter block. */
	template <typename... Args>
	struct TArgReader
	{
		using Layout = TParamBlockLayout<std::decay_t<Args>...>;

		template <size_t Index>
		using TArg = std::tuple_element_t<Index, std::tuple<Args...>>;

		template <size_t Index>
		static TArg<Index> Get(uint8* Locals)
		{
			return static_cast<TArg<Index>>(*reinterpret_cast<std::decay_t<TArg<Index>>*>(Locals + Layout::Offsets[Index]));
		}
	};

	template <typename Ret, typename... Args>
	struct TThunkBody
	{
		template <typename CallType, size_t... Indices>
		static void Run(const CallType& Call, uint8* Locals, void* Result, std::index_sequence<Indices...>)
		{
			using FReader = TArgReader<Args...>;
			(void)Locals;
			if constexpr (std::is_void_v<Ret>)
			{
				(void)Result;
				Call(FReader::template Get<Indices>(Locals)...);
			}
			else
			{
				*static_cast<std::decay_t<Ret>*>(Result) = Call(FReader::template Get<Indices>(Locals)...);
			}
		}
	};
} // namespace UE::CoreUObject::Private

/**
 * TNativeFunctionThunk<&UFoo::Bar>::Call is the FNativeFuncPtr of a reflected function. It serves
 * member functions (virtual ones dispatch to the most derived override), const member functions,
 * member functions of a native interface (reached through the object's interface cast) and static
 * functions.
 */
template <auto Function, typename FunctionType = decltype(Function)>
struct TNativeFunctionThunk;

template <auto Function, typename ClassType, typename Ret, typename... Args>
struct TNativeFunctionThunk<Function, Ret (ClassType::*)(Args...)>
{
	static void Call(UObject* Context, FFrame& Stack, RESULT_DECL)
	{
		ClassType* Target = UE::CoreUObject::Private::GetThunkTarget<ClassType>(Context);
		UE::CoreUObject::Private::TThunkBody<Ret, Args...>::Run(
			[Target](auto&&... Params) -> Ret { return (Target->*Function)(std::forward<decltype(Params)>(Params)...); }, Stack.Locals,
			Z_Param__Result, std::index_sequence_for<Args...>{});
	}
};

template <auto Function, typename ClassType, typename Ret, typename... Args>
struct TNativeFunctionThunk<Function, Ret (ClassType::*)(Args...) const>
{
	static void Call(UObject* Context, FFrame& Stack, RESULT_DECL)
	{
		const ClassType* Target = UE::CoreUObject::Private::GetThunkTarget<ClassType>(Context);
		UE::CoreUObject::Private::TThunkBody<Ret, Args...>::Run(
			[Target](auto&&... Params) -> Ret { return (Target->*Function)(std::forward<decltype(Params)>(Params)...); }, Stack.Locals,
			Z_Param__Result, std::index_sequence_for<Args...>{});
	}
};

template <auto Function, typename Ret, typename... Args>
struct TNativeFunctionThunk<Function, Ret (*)(Args...)>
{
	static void Call(UObject*, FFrame& Stack, RESULT_DECL)
	{
		UE::CoreUObject::Private::TThunkBody<Ret, Args...>::Run(
			[](auto&&... Params) -> Ret { return Function(std::forward<decltype(Params)>(Params)...); }, Stack.Locals, Z_Param__Result,
			std::index_sequence_for<Args...>{});
	}
};
