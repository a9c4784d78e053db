#pragma once

#include "CoreMinimal.h"

/** The kind of a JSON value. None marks a value that carries no kind yet. */
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object
};

/** The last thing a writer put out; it decides the separator and layout before the next one. */
enum class EJsonToken
{
	None,
	Comma,
	CurlyOpen,
	CurlyClose,
	SquareOpen,
	SquareClose,
	Colon,
	String,
	Number,
	True,
	False,
	Null,
	Identifier
};

/** Numbers, booleans and null are the short tokens that the pretty form keeps on one line inside an array. */
inline bool EJsonToken_IsShortValue(EJsonToken Token)
{
	return Token == EJsonToken::Number || Token == EJsonToken::True || Token == EJsonToken::False ||
		   Token == EJsonToken::Null;
}
