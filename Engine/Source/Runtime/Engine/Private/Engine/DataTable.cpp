#include "Engine/DataTable.h"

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
	for (const TPair<FName, uint8*>& Row : RowMap)
	{
		Names.Add(Row.Key);
	}
	return Names;
}

uint8* UDataTable::FindRowUnchecked(FName RowName) const
{
	uint8* const* Found = RowMap.Find(RowName);
	return Found ? *Found : nullptr;
}

uint8* UDataTable::FindRowChecked(const UScriptStruct* RequestedStruct, FName RowName, const FString& ContextString,
								  bool bWarnIfRowMissing) const
{
	if (RowStruct == nullptr)
	{
		UE_LOG(LogDataTable, Error, TEXT("UDataTable::FindRow : '%s' specified no row for DataTable '%s'."),
			   *ContextString, *GetPathName());
		return nullptr;
	}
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
	uint8* RowData =
		static_cast<uint8*>(::operator new(static_cast<size_t>(RowStruct->GetStructureSize()),
										   std::align_val_t(static_cast<size_t>(RowStruct->GetMinAlignment()))));
	RowStruct->InitializeStruct(RowData);
	return RowData;
}

void UDataTable::FreeRow(uint8* RowData) const
{
	RowStruct->DestroyStruct(RowData);
	::operator delete(RowData, std::align_val_t(static_cast<size_t>(RowStruct->GetMinAlignment())));
}

void UDataTable::AddRow(FName RowName, const FTableRowBase& RowData)
{
	checkf(RowStruct != nullptr, TEXT("UDataTable::AddRow: DataTable '%s' has no row structure"), *GetPathName());
	checkf(!RowName.IsNone(), TEXT("UDataTable::AddRow: a row needs a name"));
	RemoveRow(RowName);
	uint8* NewRow = AllocateRow();
	RowStruct->CopyScriptStruct(NewRow, &RowData);
	RowMap.Add(RowName, NewRow);
}

void UDataTable::RemoveRow(FName RowName)
{
	uint8* RowData = nullptr;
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
	RowMap.Empty();
}

void UDataTable::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UDataTable* This = static_cast<UDataTable*>(InThis);
	if (This->RowStruct != nullptr)
	{
		for (TPair<FName, uint8*>& Row : This->RowMap)
		{
			This->RowStruct->CollectReferences(Row.Value, Collector, This);
		}
	}
	Super::AddReferencedObjects(InThis, Collector);
}
