#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class ETokenType
{
	Identifier,
	Number,
	String,
	Char,
	Symbol,
	EndOfFile,
};

struct FToken
{
	ETokenType Type = ETokenType::EndOfFile;
	// Identifiers, numbers and symbols as written; string and char literals with their quotes and prefix.
	std::string Text;
	int Line = 0;
	// The comment block that ends right above this token (no blank line or code in between), markers stripped.
	std::string Comment;

	bool Is(std::string_view Value) const
	{
		return Type != ETokenType::String && Type != ETokenType::Char && Text == Value;
	}
	bool IsIdentifier() const { return Type == ETokenType::Identifier; }
};

struct FPreprocessorLine
{
	int Line = 0;
	std::string Directive; // "include", "define", "if", ...
	std::string Argument;  // the rest of the line, continuations joined
};

struct FTokenizedFile
{
	std::vector<FToken> Tokens; // always ends with one EndOfFile token
	std::vector<FPreprocessorLine> Directives;
};

// Splits a header into tokens. Preprocessor lines are not tokens; they are returned apart, and the tokens of
// "#if 0" blocks are dropped, since the compiler never sees them. Throws FHeaderToolError on unterminated
// literals or comments.
FTokenizedFile TokenizeHeader(const std::string& FilePath, std::string_view Source);

// The value of a string literal token ("a\"b" -> a"b, TEXT is not involved here), for metadata and defaults.
std::string UnquoteStringLiteral(const FToken& Token);
