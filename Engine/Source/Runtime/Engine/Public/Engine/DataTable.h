#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/Class.h"

#include <type_traits>

#include "DataTable.generated.h"

ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogDataTable, Log, All);

/** The base of every data-table row structure. */
USTRUCT()
struct FTableRowBase
{
	GENERATED_BODY()

	FTableRowBase() = default;
	FTableRowBase(const FTableRowBase&) = default;
	FTableRowBase(FTableRowBase&&) = default;
	FTableRowBase& operator=(const FTableRowBase&) = default;
	FTableRowBase& operator=(FTableRowBase&&) = default;
	virtual ~FTableRowBase() = default;
};

/**
 * Rows of one structure type keyed by name. A table is filled from its content asset (see Engine/README.md for
 * the form) or by AddRow; each row is a value of RowStruct owned by the table.
 */
UCLASS(MinimalAPI, BlueprintType)
class UDataTable : public UObject
{
	GENERATED_BODY()

public:
	UDataTable();
	virtual ~UDataTable() override;

	/** The structure of every row; a table without one has no rows. */
	TObjectPtr<UScriptStruct> RowStruct;

	const TMap<FName, uint8*>& GetRowMap() const { return RowMap; }
	const UScriptStruct* GetRowStruct() const { return RowStruct.Get(); }
	TArray<FName> GetRowNames() const;

	/**
	 * The row of that name as a T, or null: when the table has no row structure or one that is neither T nor
	 * derived from it (logged as errors), and when the row is missing (a warning, unless bWarnIfRowMissing is
	 * false). ContextString names the caller in the messages.
	 */
	template <class T> T* FindRow(FName RowName, const FString& ContextString, bool bWarnIfRowMissing = true) const
	{
		static_assert(std::is_base_of_v<FTableRowBase, T>, "FindRow must be called with a FTableRowBase structure");
		return reinterpret_cast<T*>(FindRowChecked(T::StaticStruct(), RowName, ContextString, bWarnIfRowMissing));
	}

	/** The row's memory without any type check, or null. */
	uint8* FindRowUnchecked(FName RowName) const;

	/**
	 * Fills the table from its content asset: "RowStruct" names the row structure (a path such as
	 * "/Script/Module.Struct", a structure derived from FTableRowBase) and "Rows" maps each row name to an object
	 * of the row's property values, read by the content-asset rules. A missing or wrong row structure, a row that
	 * is no such object, or an unknown member fails the load.
	 */
	virtual bool PostLoadUnreflectedAssetData(const TMap<FString, FString>& MemberJsonByName) override;

	/** Adds a copy of RowData, which must be a RowStruct value, replacing a row of the same name. */
	void AddRow(FName RowName, const FTableRowBase& RowData);
	void RemoveRow(FName RowName);
	void EmptyTable();

	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	uint8* FindRowChecked(const UScriptStruct* RequestedStruct, FName RowName, const FString& ContextString,
						  bool bWarnIfRowMissing) const;
	uint8* AllocateRow() const;
	void FreeRow(uint8* RowData) const;

	TMap<FName, uint8*> RowMap;
};

/** A reference to one row of one data table, as an editable property holds it. */
USTRUCT(BlueprintType)
struct FDataTableRowHandle
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "DataTableRowHandle")
	TObjectPtr<UDataTable> DataTable;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "DataTableRowHandle")
	FName RowName;

	/** Neither a table nor a row name is set. */
	bool IsNull() const { return DataTable == nullptr && RowName.IsNone(); }

	/** The row as a T, with the checks and messages of UDataTable::FindRow; a row name without a table warns. */
	template <class T> T* GetRow(const FString& ContextString) const
	{
		if (DataTable == nullptr)
		{
			if (!RowName.IsNone())
			{
				UE_LOG(LogDataTable, Warning, TEXT("FDataTableRowHandle::FindRow : No DataTable for row %s (%s)."),
					   *RowName.ToString(), *ContextString);
			}
			return nullptr;
		}
		return DataTable->FindRow<T>(RowName, ContextString);
	}

	bool operator==(const FDataTableRowHandle& Other) const
	{
		return DataTable == Other.DataTable && RowName == Other.RowName;
	}
	bool operator!=(const FDataTableRowHandle& Other) const { return !(*this == Other); }
};
