// Content assets: one readable JSON file per package, "<ProjectContentDir>/<Path>.json" for the
// content path "/Game/<Path>". The file names the object's class and gives its reflected
// property values by name; see Engine/README.md for the format.

#include "UObjectSystem.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"
#include "UObject/UObjectGlobals.h"

#include "Containers/StringConv.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <limits>

DEFINE_LOG_CATEGORY_STATIC(LogLinker, Log, All);

namespace
{
	const TCHAR* GameRoot = TEXT("/Game/");

	FString ToFString(const rapidjson::Value& Value)
	{
		return FString(UTF8_TO_TCHAR(Value.GetString()));
	}

	/** Content paths that map inside the content folder: "/Game/" and non-empty segments without "." or "..". */
	bool IsValidContentPackageName(const FString& PackageName)
	{
		// A name equal to "/Game/" alone is refused, because the length must exceed the prefix's.
		if (!PackageName.StartsWith(GameRoot, ESearchCase::CaseSensitive) || PackageName.Len() <= FCString::Strlen(GameRoot))
		{
			return false;
		}
		TArray<FString> Segments;
		// Keeping empty segments (CullEmpty false) means "/Game/A//B" or a trailing slash yields
		// an empty segment, which the loop rejects.
		PackageName.RightChop(FCString::Strlen(GameRoot)).ParseIntoArray(Segments, TEXT("/"), false);
		for (const FString& Segment : Segments)
		{
			// Without these segments the file name that LoadPackageFromFile builds from the path
			// cannot point above or outside the content folder.
			if (Segment.IsEmpty() || Segment == TEXT(".") || Segment == TEXT("..") || Segment.Contains(TEXT("\\")) ||
				Segment.Contains(TEXT(":")))
			{
				return false;
			}
		}
		return true;
	}

	FString LastSegment(const FString& PackageName)
	{
		// When there is no slash, Slash stays INDEX_NONE, so Slash + 1 is 0 and the whole text
		// comes back; "/Game/Maps/Level" gives "Level".
		int32 Slash = INDEX_NONE;
		PackageName.FindLastChar(TEXT('/'), Slash);
		return PackageName.RightChop(Slash + 1);
	}

	/** Packages whose file is being read, so that references between assets cannot recurse forever. */
	TArray<FString>& PackagesBeingLoaded()
	{
		// A single list is shared by every LoadPackage call. Names are added before a file is read
		// and removed after, so it holds exactly the packages whose files are being read now.
		static TArray<FString> Loading;
		return Loading;
	}

	// Walks a JSON object against a UStruct's reflected properties and writes into the raw memory
	// at Data. The first failure stops the walk and stores its message in Error, while FileName
	// only labels warnings.
	class FAssetReader
	{
	public:
		explicit FAssetReader(const FString& InFileName)
			: FileName(InFileName)
		{
		}

		const FString& GetError() const { return Error; }

		bool ReadStruct(const UStruct* Struct, void* Data, const rapidjson::Value& Json)
		{
			if (!Json.IsObject())
			{
				return Fail(FString::Printf(TEXT("%s needs a JSON object"), *Struct->GetName()));
			}
			// Iterator comparisons of RapidJSON are ambiguous under C++20's rewritten operators; count instead.
			for (rapidjson::SizeType Index = 0; Index < Json.MemberCount(); ++Index)
			{
				const auto Member = Json.MemberBegin() + Index;
				const FString MemberName = ToFString(Member->name);
				// FName equality ignores ASCII case, so JSON member names match properties
				// regardless of case. Unknown members only log a warning.
				FProperty* Property = Struct->FindPropertyByName(FName(MemberName));
				if (!Property)
				{
					UE_LOG(LogLinker, Warning, TEXT("%s: %s has no property %s; ignored"), *FileName, *Struct->GetName(), *MemberName);
					continue;
				}
				// On failure the properties read before it stay written.
				if (!ReadValue(Property, Property->ContainerPtrToValuePtr<void>(Data), Member->value))
				{
					return false;
				}
			}
			return true;
		}

	private:
		bool Fail(const FString& Message)
		{
			Error = Message;
			return false;
		}

		bool WrongKind(const FProperty* Property, const TCHAR* Expected)
		{
			return Fail(FString::Printf(TEXT("property %s needs %s"), *Property->GetName(), Expected));
		}

		bool ReadValue(const FProperty* Property, void* Value, const rapidjson::Value& Json)
		{
			// Object references are tested before the null check below, because for them null
			// clears the reference, while for every other kind null leaves the current value
			// untouched.
			if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
			{
				return ReadReference(ObjectProperty, Value, Json);
			}
			if (Json.IsNull())
			{
				return true;
			}
			if (const FBoolProperty* BoolProperty = CastField<FBoolProperty>(Property))
			{
				if (!Json.IsBool())
				{
					return WrongKind(Property, TEXT("true or false"));
				}
				BoolProperty->SetPropertyValue(Value, Json.GetBool());
				return true;
			}
			if (const FEnumProperty* EnumProperty = CastField<FEnumProperty>(Property))
			{
				int64 EnumValue = 0;
				if (!ReadEnumerator(Property, EnumProperty->GetEnum(), Json, EnumValue))
				{
					return false;
				}
				// The enum is read by enumerator name and stored through the enum's underlying
				// integer property.
				EnumProperty->GetUnderlyingProperty()->SetIntPropertyValue(Value, EnumValue);
				return true;
			}
			if (const FNumericProperty* NumericProperty = CastField<FNumericProperty>(Property))
			{
				return ReadNumber(NumericProperty, Value, Json);
			}
			if (CastField<FStrProperty>(Property) || CastField<FNameProperty>(Property) || CastField<FTextProperty>(Property))
			{
				if (!Json.IsString())
				{
					return WrongKind(Property, TEXT("a string"));
				}
				const FString Text = ToFString(Json);
				if (const FStrProperty* StrProperty = CastField<FStrProperty>(Property))
				{
					StrProperty->SetPropertyValue(Value, Text);
				}
				else if (const FNameProperty* NameProperty = CastField<FNameProperty>(Property))
				{
					NameProperty->SetPropertyValue(Value, FName(Text));
				}
				else
				{
					CastField<FTextProperty>(Property)->SetPropertyValue(Value, FText::FromString(Text));
				}
				return true;
			}
			if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
			{
				return ReadStruct(StructProperty->Struct, Value, Json);
			}
			if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
			{
				if (!Json.IsArray())
				{
					return WrongKind(Property, TEXT("a JSON array"));
				}
				// Resizing to the JSON length replaces the old element count, so [] empties the
				// array. Each element is then read in place at its raw address.
				FScriptArrayHelper Helper(ArrayProperty, Value);
				Helper.Resize(int32(Json.Size()));
				for (rapidjson::SizeType Index = 0; Index < Json.Size(); ++Index)
				{
					if (!ReadValue(ArrayProperty->Inner, Helper.GetRawPtr(int32(Index)), Json[Index]))
					{
						return false;
					}
				}
				return true;
			}
			// Property kinds not matched above, such as maps and sets, make the whole read fail.
			return Fail(FString::Printf(TEXT("property %s cannot be read from an asset"), *Property->GetName()));
		}

		bool ReadEnumerator(const FProperty* Property, const UEnum* Enum, const rapidjson::Value& Json, int64& OutValue)
		{
			if (!Json.IsString())
			{
				return WrongKind(Property, TEXT("an enumerator name"));
			}
			const FString Name = ToFString(Json);
			const int32 Index = Enum->GetIndexByNameString(Name);
			if (Index == INDEX_NONE)
			{
				return Fail(FString::Printf(TEXT("%s is no value of %s"), *Name, *Enum->GetName()));
			}
			// The index is turned into the value, because enumerator values need not equal their
			// positions.
			OutValue = Enum->GetValueByIndex(Index);
			return true;
		}

		bool ReadNumber(const FNumericProperty* Property, void* Value, const rapidjson::Value& Json)
		{
			// A numeric property tied to an enum, such as a byte enum, takes an enumerator name,
			// not a number.
			if (const UEnum* Enum = Property->GetIntPropertyEnum())
			{
				int64 EnumValue = 0;
				if (!ReadEnumerator(Property, Enum, Json, EnumValue))
				{
					return false;
				}
				Property->SetIntPropertyValue(Value, EnumValue);
				return true;
			}
			if (!Json.IsNumber())
			{
				return WrongKind(Property, TEXT("a number"));
			}
			if (Property->IsFloatingPoint())
			{
				// JSON integers are accepted here too; GetDouble converts them.
				Property->SetFloatingPointPropertyValue(Value, Json.GetDouble());
				return true;
			}
			// Byte properties accept 0 to 255, and every other integer property accepts the int32
			// range. So 300 fails for a byte and 3000000000 fails for an int64. IsInt64 is false
			// for 1.5, which is refused.
			const bool bByte = CastField<FByteProperty>(Property) != nullptr;
			const int64 Min = bByte ? 0 : int64(std::numeric_limits<int32>::min());
			const int64 Max = bByte ? 255 : int64(std::numeric_limits<int32>::max());
			if (!Json.IsInt64() || Json.GetInt64() < Min || Json.GetInt64() > Max)
			{
				return WrongKind(Property, TEXT("an integer in range"));
			}
			Property->SetIntPropertyValue(Value, Json.GetInt64());
			return true;
		}

		bool ReadReference(const FObjectPropertyBase* Property, void* Value, const rapidjson::Value& Json)
		{
			if (Json.IsNull())
			{
				Property->SetObjectPropertyValue(Value, nullptr);
				return true;
			}
			if (!Json.IsString())
			{
				return WrongKind(Property, TEXT("an object path"));
			}
			const FString Path = ToFString(Json);
			// A soft reference only stores the path and loads nothing; text that yields a null
			// path is refused.
			if (CastField<FSoftObjectProperty>(Property))
			{
				FSoftObjectPath SoftPath(Path);
				if (SoftPath.IsNull())
				{
					return Fail(FString::Printf(TEXT("%s is no object path"), *Path));
				}
				*static_cast<FSoftObjectPtr*>(Value) = SoftPath;
				return true;
			}
			if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
			{
				// Classes are only looked up in memory, never loaded, and must derive from the
				// property's MetaClass.
				UClass* Class = FindObject<UClass>(nullptr, *Path);
				if (!Class || !Class->IsChildOf(ClassProperty->MetaClass))
				{
					return Fail(FString::Printf(TEXT("%s is no class derived from %s"), *Path, *ClassProperty->MetaClass->GetName()));
				}
				Property->SetObjectPropertyValue(Value, Class);
				return true;
			}
			// Loading may recurse into LoadPackage. A reference that cannot load, including one
			// cut off by PackagesBeingLoaded in a cycle, only warns and leaves the property null,
			// so the asset still loads.
			UObject* Referenced = StaticLoadObject(Property->PropertyClass, nullptr, *Path);
			if (!Referenced)
			{
				UE_LOG(LogLinker, Warning, TEXT("%s: %s references %s, which does not load as a %s; left empty"), *FileName,
					*Property->GetName(), *Path, *Property->PropertyClass->GetName());
			}
			Property->SetObjectPropertyValue(Value, Referenced);
			return true;
		}

		FString FileName;
		FString Error;
	};

	FString ToJsonText(const rapidjson::Value& Value)
	{
		rapidjson::StringBuffer Buffer;
		rapidjson::Writer<rapidjson::StringBuffer> Writer(Buffer);
		Value.Accept(Writer);
		return FString(UTF8_TO_TCHAR(Buffer.GetString()));
	}

	// These three top-level members belong to the format itself; every other top-level member is
	// handed to the object as unreflected data.
	bool IsFormatMember(const FString& Name)
	{
		return Name.Equals(TEXT("Class"), ESearchCase::CaseSensitive) || Name.Equals(TEXT("Name"), ESearchCase::CaseSensitive) ||
			Name.Equals(TEXT("Properties"), ESearchCase::CaseSensitive);
	}

	void ReportLoadFailure(uint32 LoadFlags, const FString& Message)
	{
		// The flags only silence the log; the caller still gets the failure.
		if (!(LoadFlags & (LOAD_NoWarn | LOAD_Quiet)))
		{
			UE_LOG(LogLinker, Warning, TEXT("%s"), *Message);
		}
	}

	/** Reads the asset file into a new package; null and nothing left behind on any failure. */
	UPackage* LoadPackageFromFile(UPackage* InOuter, const FString& PackageName, uint32 LoadFlags)
	{
		// "/Game/Maps/Level" becomes ProjectContentDir + "Maps/Level.json".
		const FString FileName = FPaths::ProjectContentDir() + PackageName.RightChop(FCString::Strlen(GameRoot)) + TEXT(".json");
		TArray<uint8> Bytes;
		if (!FPaths::FileExists(FileName) || !FFileHelper::LoadFileToArray(Bytes, *FileName))
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("Cannot find or read the asset file of %s (%s)"), *PackageName, *FileName));
			return nullptr;
		}
		// RapidJSON's Parse reads a NUL-terminated string, and the file bytes have no terminator
		// of their own.
		Bytes.Add(0);

		rapidjson::Document Document;
		// The iterative parser avoids recursion, so deep nesting in a file does not deepen the
		// call stack.
		Document.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(Bytes.GetData()));
		if (Document.HasParseError() || !Document.IsObject())
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s is not a JSON object: %s"), *FileName,
											 UTF8_TO_TCHAR(Document.HasParseError() ? rapidjson::GetParseError_En(Document.GetParseError()) : "")));
			return nullptr;
		}
		if (!Document.HasMember("Class") || !Document["Class"].IsString())
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s names no class"), *FileName));
			return nullptr;
		}
		const FString ClassPath = ToFString(Document["Class"]);
		UClass* Class = FindObject<UClass>(nullptr, *ClassPath);
		if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: %s is no class of objects"), *FileName, *ClassPath));
			return nullptr;
		}
		// The object is named after the last path segment unless Name overrides it. A Name that is
		// not a string counts as empty and is refused.
		FString ObjectName = LastSegment(PackageName);
		if (Document.HasMember("Name"))
		{
			ObjectName = Document["Name"].IsString() ? ToFString(Document["Name"]) : FString();
			if (ObjectName.IsEmpty() || ObjectName.Contains(TEXT(".")) || ObjectName.Contains(TEXT(":")) || ObjectName.Contains(TEXT("/")))
			{
				ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: bad object name"), *FileName));
				return nullptr;
			}
		}
		const rapidjson::Value* Properties = Document.HasMember("Properties") ? &Document["Properties"] : nullptr;
		if (Properties && !Properties->IsObject())
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: Properties must be an object"), *FileName));
			return nullptr;
		}

		// Only a package created here is discarded on failure; an outer passed in by the caller is
		// kept.
		const bool bNewPackage = InOuter == nullptr;
		UPackage* Package = InOuter ? InOuter : CreatePackage(*PackageName);
		// An object of the same name already in the package stops the load before a new object is
		// created.
		if (StaticFindObjectFast(nullptr, Package, FName(ObjectName)))
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: %s already exists"), *FileName, *ObjectName));
			return nullptr;
		}
		// The object starts with its class defaults, and the Properties member then overwrites
		// only the values it names.
		UObject* Object = NewObject<UObject>(Package, Class, FName(ObjectName), RF_Public | RF_WasLoaded);
		FAssetReader Reader(FileName);
		if (Properties && !Reader.ReadStruct(Class, Object, *Properties))
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: %s"), *FileName, *Reader.GetError()));
			FUObjectSystem::Discard(Object);
			if (bNewPackage)
			{
				FUObjectSystem::Discard(Package);
			}
			return nullptr;
		}
		// Each top-level member other than Class, Name and Properties is passed on as compact JSON
		// text, keyed by its name.
		TMap<FString, FString> Unreflected;
		for (rapidjson::SizeType Index = 0; Index < Document.MemberCount(); ++Index)
		{
			const auto Member = Document.MemberBegin() + Index;
			const FString MemberName = ToFString(Member->name);
			if (!IsFormatMember(MemberName))
			{
				Unreflected.Add(MemberName, ToJsonText(Member->value));
			}
		}
		if (!Object->PostLoadUnreflectedAssetData(Unreflected))
		{
			ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s: %s refused its asset data"), *FileName, *Class->GetName()));
			FUObjectSystem::Discard(Object);
			if (bNewPackage)
			{
				FUObjectSystem::Discard(Package);
			}
			return nullptr;
		}
		// PostLoad runs only after all data is in. The package is marked fully loaded last, so
		// later LoadPackage calls return it from memory.
		Object->PostLoad();
		Object->SetFlags(RF_LoadCompleted);
		Package->MarkAsFullyLoaded();
		return Package;
	}

	// Unwraps "Cls'/Game/A.A'": the first quote is at 3 and Len is 14, so Mid(4, 9) gives
	// "/Game/A.A". A text whose only quote is its last character comes back unchanged.
	FString StripClassWrapper(const FString& Text)
	{
		int32 Quote = INDEX_NONE;
		if (Text.EndsWith(TEXT("'")) && Text.FindChar(TEXT('\''), Quote) && Quote < Text.Len() - 1)
		{
			return Text.Mid(Quote + 1, Text.Len() - Quote - 2);
		}
		return Text;
	}
}

// Parses the text and reads it into Dest, logging failures under Owner's path, or under the
// struct's name when there is no owner. Text that is not a JSON object fails in ReadStruct.
bool ImportStructFromAssetJson(const UScriptStruct* Struct, void* Dest, const FString& JsonObjectText, UObject* Owner)
{
	check(Struct && Dest);
	const FString Context = Owner ? Owner->GetPathName() : Struct->GetName();
	rapidjson::Document Document;
	Document.Parse<rapidjson::kParseIterativeFlag>(TCHAR_TO_UTF8(*JsonObjectText));
	if (Document.HasParseError())
	{
		UE_LOG(LogLinker, Warning, TEXT("%s: %s"), *Context, UTF8_TO_TCHAR(rapidjson::GetParseError_En(Document.GetParseError())));
		return false;
	}
	FAssetReader Reader(Context);
	if (!Reader.ReadStruct(Struct, Dest, Document))
	{
		UE_LOG(LogLinker, Warning, TEXT("%s: %s"), *Context, *Reader.GetError());
		return false;
	}
	return true;
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags)
{
	if (!InLongPackageName || !*InLongPackageName)
	{
		return nullptr;
	}
	FString PackageName(InLongPackageName);
	// An object part after the last segment ("/Game/X/Y.Y") is not part of the package's name.
	int32 Slash = INDEX_NONE;
	PackageName.FindLastChar(TEXT('/'), Slash);
	// Only a dot after the last slash is searched for, so a dot in an earlier segment does not cut
	// the name; "/Game/X/Y.Y" becomes "/Game/X/Y".
	const int32 Dot = PackageName.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, Slash + 1);
	if (Dot != INDEX_NONE)
	{
		PackageName.LeftInline(Dot);
	}
	// A package found in memory is returned only when it is fully loaded or compiled in. Any other
	// package found there falls through to reading its file.
	if (UPackage* Existing = FindObject<UPackage>(nullptr, *PackageName))
	{
		if (Existing->IsFullyLoaded() || Existing->HasAnyPackageFlags(PKG_CompiledIn))
		{
			return Existing;
		}
	}
	// Because the memory lookup comes first, compiled-in packages outside /Game/ are still
	// returned.
	if (!IsValidContentPackageName(PackageName))
	{
		ReportLoadFailure(LoadFlags, FString::Printf(TEXT("%s is not a content path under /Game/"), *PackageName));
		return nullptr;
	}
	TArray<FString>& Loading = PackagesBeingLoaded();
	// A package already being read returns null instead of being read again, which ends cycles of
	// references between assets.
	if (Loading.Contains(PackageName))
	{
		return nullptr;
	}
	Loading.Add(PackageName);
	UPackage* Package = LoadPackageFromFile(InOuter, PackageName, LoadFlags);
	Loading.Remove(PackageName);
	return Package;
}

UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* InName, const TCHAR*, uint32 LoadFlags)
{
	if (!InName || !*InName)
	{
		return nullptr;
	}
	const FString Name = StripClassWrapper(FString(InName).TrimStartAndEnd());
	if (InOuter)
	{
		// With an outer, the name is only looked up in memory and nothing is loaded.
		return StaticFindObject(Class, InOuter, *Name);
	}
	if (!Name.StartsWith(TEXT("/")))
	{
		return nullptr;
	}
	FString PackageName = Name;
	FString ObjectPath;
	int32 Dot = INDEX_NONE;
	// The first dot splits the package from the object, so "/Game/A/B.Obj" gives package
	// "/Game/A/B" and object "Obj". Without a dot the object name is the last segment, "B", the
	// same default LoadPackageFromFile gives it.
	if (Name.FindChar(TEXT('.'), Dot))
	{
		PackageName = Name.Left(Dot);
		ObjectPath = Name.RightChop(Dot + 1);
	}
	else
	{
		ObjectPath = LastSegment(Name);
	}
	if (ObjectPath.IsEmpty())
	{
		return nullptr;
	}
	// Checking memory first avoids reading a file for an object that already exists.
	if (UObject* InMemory = StaticFindObject(Class, nullptr, *(PackageName + TEXT(".") + ObjectPath)))
	{
		return InMemory;
	}
	UPackage* Package = LoadPackage(nullptr, *PackageName, LoadFlags);
	return Package ? StaticFindObject(Class, Package, *ObjectPath) : nullptr;
}
