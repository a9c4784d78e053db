#pragma once

#include "Containers/Array.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "Templates/UnrealTemplate.h"

#include <cstring>

/** An open file of the given bytes whose reads fail from FailingAt on, as a failing disk or a scanner makes them. */
class FBytesFileHandle final : public IFileHandle
{
public:
	explicit FBytesFileHandle(TArray<uint8> InBytes, int64 InFailingAt = -1)
		: Bytes(MoveTemp(InBytes)), FailingAt(InFailingAt)
	{
	}

	bool Read(uint8* Destination, int64 BytesToRead) override
	{
		if (Position + BytesToRead > Bytes.Num() || (FailingAt >= 0 && Position + BytesToRead > FailingAt))
		{
			return false;
		}
		std::memcpy(Destination, Bytes.GetData() + Position, static_cast<size_t>(BytesToRead));
		Position += BytesToRead;
		return true;
	}

	int64 Size() override { return Bytes.Num(); }

private:
	TArray<uint8> Bytes;
	int64 FailingAt;
	int64 Position = 0;
};
