/*
 * Implements lightweight property fields that are not objects. FFieldClass folds each class id
 * into a cast mask along with its super class's mask, so a type test is a bit test. Each FField is
 * owned either by an object or by another field, and path and owner queries climb that chain to
 * the first object before continuing through object outers. Metadata lives in a map that is
 * created on the first write and freed with the field.
 */
#include "UObject/Field.h"

#include "UObject/Class.h"
#include "UObject/Object.h"

namespace
{
	const FString& EmptyFieldString()
	{
		static const FString Empty;
		return Empty;
	}
}

FFieldClass::FFieldClass(const TCHAR* InCPPName, uint64 InId, FFieldClass* InSuperClass)
	: Name(InCPPName)
	, Id(InId)
	, CastFlags(InId | (InSuperClass ? InSuperClass->GetCastFlags() : 0))
	, SuperClass(InSuperClass)
{
}

FFieldClass* FField::StaticClass()
{
	static FFieldClass Class(TEXT("FField"), FieldId_FField, nullptr);
	return &Class;
}

FField::FField(FFieldVariant InOwner, FName InName)
	: Owner(InOwner)
	, NamePrivate(InName)
{
}

FField::~FField()
{
	delete MetaDataMap;
}

FString FField::GetPathName() const
{
	FString Result;
	if (Owner.IsUObject())
	{
		// A field owned by an object is joined to it with ':', and a field nested in another field
		// with '.'.
		Result = Owner.ToUObject()->GetPathName() + TEXT(":");
	}
	else if (Owner.ToField())
	{
		Result = Owner.ToField()->GetPathName() + TEXT(".");
	}
	return Result + GetName();
}

UObject* FField::GetOwnerUObject() const
{
	const FField* Field = this;
	// Climbs through owning fields until one is owned by an object; an ownerless field yields
	// null.
	while (!Field->Owner.IsUObject() && Field->Owner.ToField())
	{
		Field = Field->Owner.ToField();
	}
	return Field->Owner.ToUObject();
}

UStruct* FField::GetOwnerStruct() const
{
	for (UObject* Object = GetOwnerUObject(); Object; Object = Object->GetOuter())
	{
		if (Object->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(Object);
		}
	}
	return nullptr;
}

UClass* FField::GetOwnerClass() const
{
	for (UObject* Object = GetOwnerUObject(); Object; Object = Object->GetOuter())
	{
		if (Object->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(Object);
		}
	}
	return nullptr;
}

const FString& FField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key));
}

const FString& FField::GetMetaData(const FName& Key) const
{
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : EmptyFieldString();
}

const FString* FField::FindMetaData(const FName& Key) const
{
	// Fields that never got metadata have no map, and lookups on them return null.
	return MetaDataMap ? MetaDataMap->Find(Key) : nullptr;
}

bool FField::HasMetaData(const TCHAR* Key) const
{
	return FindMetaData(FName(Key)) != nullptr;
}

bool FField::HasMetaData(const FName& Key) const
{
	return FindMetaData(Key) != nullptr;
}

void FField::SetMetaData(const FName& Key, const FString& Value)
{
	if (!MetaDataMap)
	{
		// The map is allocated on the first write and freed in the destructor.
		MetaDataMap = new TMap<FName, FString>();
	}
	MetaDataMap->Add(Key, Value);
}
