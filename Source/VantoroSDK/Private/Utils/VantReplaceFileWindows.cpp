/*
 * Moves a written file to its final name on Windows with MoveFileExW and write-through. Replacing
 * the target is optional. A move that fails with a sharing violation or denied access is tried up
 * to six times, 0.1 s apart.
 */
#include "Utils/VantReplaceFileWindows.h"

#if PLATFORM_WINDOWS
#include "HAL/PlatformProcess.h"

#include "Windows/AllowWindowsPlatformTypes.h"
#include <windows.h>
#include "Windows/HideWindowsPlatformTypes.h"

VantReplaceFileWindows::EMoveResult VantReplaceFileWindows::MoveInPlace(const TCHAR* From, const TCHAR* To,
																		 bool bReplace)
{
	// Six tries with five pauses of 0.1 s between them give about half a second.
	constexpr int32 Tries = 6;
	constexpr float PauseSeconds = 0.1f;
	const DWORD Flags = MOVEFILE_WRITE_THROUGH | (bReplace ? MOVEFILE_REPLACE_EXISTING : 0);
	for (int32 Try = 1;; ++Try)
	{
		if (MoveFileExW(From, To, Flags))
		{
			return EMoveResult::Moved;
		}
		const DWORD Error = GetLastError();
		// Only without bReplace is an existing target its own result. Callers can then count it as
		// placed.
		if (!bReplace && (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS))
		{
			return EMoveResult::TargetExists;
		}
		// A sharing violation or a denied access is how a file held open by another process shows.
		if ((Error != ERROR_SHARING_VIOLATION && Error != ERROR_ACCESS_DENIED) || Try == Tries)
		{
			return EMoveResult::Failed;
		}
		FPlatformProcess::Sleep(PauseSeconds);
	}
}
#endif
