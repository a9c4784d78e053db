/*
 * Stores rows of a reflected structure type by name, each row a separately allocated, aligned
 * block the table owns. AllocateRow and FreeRow run the structure's initializer and destructor
 * around each block, and RemoveRow, EmptyTable and the destructor free every block they drop. Rows
 * load from JSON members naming the structure and the rows. Lookups check the requested type, and
 * reference collection walks each row through the structure's reflection so objects it holds stay
 * alive.
 */
#include "Engine/DataTable.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UObject/UnrealType.h"

#include <new>

DEFINE_LOG_CATEGORY(LogDataTable);

UDataTable::UDataTable() = default;

UDataTable::~UDataTable()
{
	EmptyTable();
}

TArray<FName> UDataTable::GetRowNames() const
{
	TArray<FName> Names;
	// Copies the keys; the table is not changed.
	for (const TPair<FName, uint8*>& Row : RowMap)
	{
		Names.Add(Row.Key);
	}
	return Names;
}

uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
	// Null when the name is absent; no type or name checks happen here.
	uint8* const* Found = RowMap.Find(RowName);
	return Found ? *Found : nullptr;
}

uint8* UDataTable::FindRowChecked(const UScriptStruct* RequestedStruct, FName RowName, const FString& ContextString,
								  bool bWarnIfRowMissing) const
{
	// A table without a row structure logs an error even when warnings are off.
	if (RowStruct == nullptr)
	{
		UE_LOG(LogDataTable, Error, TEXT("UDataTable::FindRow : '%s' specified no row for DataTable '%s'."),
			   *ContextString, *GetPathName());
		return nullptr;
	}
	// Accepts the requested type or any parent of the stored type, so a row can be read as a base
	// of its real type.
	if (!RowStruct->IsChildOf(RequestedStruct))
	{
		if (bWarnIfRowMissing)
		{
			UE_LOG(LogDataTable, Error, TEXT("UDataTable::FindRow : '%s' specified incorrect type for DataTable '%s'."),
				   *ContextString, *GetPathName());
		}
		return nullptr;
	}
	if (RowName.IsNone())
	{
		if (bWarnIfRowMissing)
		{
			UE_LOG(LogDataTable, Warning,
				   TEXT("UDataTable::FindRow : '%s' requested invalid row 'None' from DataTable '%s'."), *ContextString,
				   *GetPathName());
		}
		return nullptr;
	}
	uint8* RowData = FindRowUnchecked(RowName);
	if (RowData == nullptr && bWarnIfRowMissing)
	{
		UE_LOG(LogDataTable, Warning, TEXT("UDataTable::FindRow : '%s' requested row '%s' not in DataTable '%s'."),
			   *ContextString, *RowName.ToString(), *GetPathName());
	}
	return RowData;
}

uint8* UDataTable::AllocateRow() const
{
	// Sized and aligned from the structure, and FreeRow must release with the same alignment.
	uint8* RowData =
		static_cast<uint8*>(::operator new(static_cast<size_t>(RowStruct->GetStructureSize()),
										   std::align_val_t(static_cast<size_t>(RowStruct->GetMinAlignment()))));
	// Initialized at once, so every row holds a valid default value before any data is copied in.
	RowStruct->InitializeStruct(RowData);
	return RowData;
}

void UDataTable::FreeRow(uint8* RowData) const
{
	RowStruct->DestroyStruct(RowData);
	::operator delete(RowData, std::align_val_t(static_cast<size_t>(RowStruct->GetMinAlignment())));
}

bool UDataTable::PostLoadUnreflectedAssetData(const TMap<FString, FString>& MemberJsonByName)
{
	for (const TPair<FString, FString>& Member : MemberJsonByName)
	{
		// Any member besides RowStruct and Rows fails the whole load before the table is touched.
		if (!Member.Key.Equals(TEXT("RowStruct"), ESearchCase::CaseSensitive) &&
			!Member.Key.Equals(TEXT("Rows"), ESearchCase::CaseSensitive))
		{
			UE_LOG(LogDataTable, Error, TEXT("DataTable '%s': unknown asset member '%s'"), *GetPathName(), *Member.Key);
			return false;
		}
	}

	const FString* RowStructJson = MemberJsonByName.Find(TEXT("RowStruct"));
	TSharedPtr<FJsonValue> RowStructValue;
	FString RowStructPath;
	// RowStruct must be a JSON string holding an object path.
	if (RowStructJson == nullptr ||
		!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(*RowStructJson), RowStructValue) ||
		!RowStructValue->TryGetString(RowStructPath))
	{
		UE_LOG(LogDataTable, Error, TEXT("DataTable '%s' names no row structure"), *GetPathName());
		return false;
	}
	UScriptStruct* NewRowStruct = FindObject<UScriptStruct>(nullptr, *RowStructPath);
	// The structure must derive from FTableRowBase.
	if (NewRowStruct == nullptr || !NewRowStruct->IsChildOf(FTableRowBase::StaticStruct()))
	{
		UE_LOG(LogDataTable, Error, TEXT("DataTable '%s': %s is no row structure"), *GetPathName(), *RowStructPath);
		return false;
	}
	// Existing rows are freed while the old structure is still set, because FreeRow destroys each
	// block through RowStruct.
	EmptyTable();
	RowStruct = NewRowStruct;

	const FString* RowsJson = MemberJsonByName.Find(TEXT("Rows"));
	if (RowsJson == nullptr)
	{
		// With no Rows member the table ends up empty under the new structure.
		return true;
	}
	TSharedPtr<FJsonObject> Rows;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<TCHAR>::Create(*RowsJson), Rows))
	{
		UE_LOG(LogDataTable, Error, TEXT("DataTable '%s': Rows must be a JSON object"), *GetPathName());
		return false;
	}
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Row : Rows->Values)
	{
		const TSharedPtr<FJsonObject>* RowObject = nullptr;
		FString RowText;
		// Each row object is written back out as condensed JSON text, which is what the import
		// takes.
		const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer =
			TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&RowText);
		// An empty name, a null value or a non-object row empties the whole table, so a failed
		// load leaves no partial rows.
		if (Row.Key.IsEmpty() || !Row.Value.IsValid() || !Row.Value->TryGetObject(RowObject) ||
			!FJsonSerializer::Serialize(RowObject->ToSharedRef(), Writer))
		{
			UE_LOG(LogDataTable, Error, TEXT("DataTable '%s': row '%s' is no JSON object"), *GetPathName(), *Row.Key);
			EmptyTable();
			return false;
		}
		const FName RowName(Row.Key);
		// Frees any row already stored under this name.
		RemoveRow(RowName);
		uint8* NewRow = AllocateRow();
		// The row is added before import so that, on failure, EmptyTable frees it with the rest.
		RowMap.Add(RowName, NewRow);
		if (!ImportStructFromAssetJson(RowStruct, NewRow, RowText, this))
		{
			UE_LOG(LogDataTable, Error, TEXT("DataTable '%s': row '%s' does not fit %s"), *GetPathName(), *Row.Key,
				   *RowStruct->GetName());
			EmptyTable();
			return false;
		}
	}
	return true;
}

void UDataTable::AddRow(FName RowName, const FTableRowBase& RowData)
{
	checkf(RowStruct != nullptr, TEXT("UDataTable::AddRow: DataTable '%s' has no row structure"), *GetPathName());
	checkf(!RowName.IsNone(), TEXT("UDataTable::AddRow: a row needs a name"));
	// Replacing a row frees the old block first.
	RemoveRow(RowName);
	uint8* NewRow = AllocateRow();
	// The copy uses RowStruct's layout, so RowData must be of that type or a child of it.
	RowStruct->CopyScriptStruct(NewRow, &RowData);
	RowMap.Add(RowName, NewRow);
}

void UDataTable::RemoveRow(FName RowName)
{
	uint8* RowData = nullptr;
	// A missing name is ignored.
	if (RowMap.RemoveAndCopyValue(RowName, RowData))
	{
		FreeRow(RowData);
	}
}

void UDataTable::EmptyTable()
{
	for (TPair<FName, uint8*>& Row : RowMap)
	{
		FreeRow(Row.Value);
	}
	// Every block is freed before the map drops its pointers.
	RowMap.Empty();
}

void UDataTable::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UDataTable* This = static_cast<UDataTable*>(InThis);
	// Without a structure the rows cannot be walked, so only the base references are reported.
	if (This->RowStruct != nullptr)
	{
		for (TPair<FName, uint8*>& Row : This->RowMap)
		{
			// Reports each row's object references through its structure, with the table as the
			// referencer.
			This->RowStruct->CollectReferences(Row.Value, Collector, This);
		}
	}
	Super::AddReferencedObjects(InThis, Collector);
}
