#pragma once

#include "CoreMinimal.h"
#include "MediaSource.h"
#include "FileMediaSource.generated.h"

/**
 * A media file on disk. FilePath is absolute, relative to the project's content folder when it starts with "./",
 * or else relative to the project folder (the engine takes such paths from its binaries folder, which the stand-in
 * does not have).
 */
UCLASS(BlueprintType)
class UFileMediaSource : public UMediaSource
{
	GENERATED_BODY()

public:
	/** The file, as written; read through GetFullPath. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "File")
	FString FilePath;

	/** Stores Path as the editor does: a file inside the content folder becomes "./<path in it>", others full. */
	UFUNCTION(BlueprintCallable, Category = "Media|FileMediaSource")
	void SetFilePath(const FString& Path);

	/** The absolute, normalised path of the file; empty when FilePath is. */
	FString GetFullPath() const;

	/** "file://" and the full path; empty when FilePath is. */
	virtual FString GetUrl() const override;
	/** The file exists. */
	virtual bool Validate() const override;
};
