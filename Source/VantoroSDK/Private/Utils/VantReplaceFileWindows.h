#pragma once

#include "CoreTypes.h"

/** The move that puts a written file in place on Windows, kept apart so that CI can compile it with a Windows compiler. */
namespace VantReplaceFileWindows
{
enum class EMoveResult : uint8
{
	Moved,
	/** Without bReplace: a file was already at the target, and From is left where it was. */
	TargetExists,
	Failed,
};

/**
 * Moves From to To in one step, on the disk when it returns; with bReplace a file at To is replaced. A file that another
 * process holds open for a moment, as virus scanners and indexers do, is tried again for about half a second.
 */
EMoveResult MoveInPlace(const TCHAR* From, const TCHAR* To, bool bReplace);
} // namespace VantReplaceFileWindows
