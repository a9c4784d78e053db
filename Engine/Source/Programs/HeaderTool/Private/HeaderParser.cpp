/*
 * Turns one header's source text into an FParsedHeader that describes its reflected classes,
 * structs, interfaces, enums and dynamic delegates, and then cross-checks all the headers of a
 * module. ParseHeader builds an FParser, which tokenizes the text once and walks the tokens with a
 * single shared cursor, Pos. Run hands each reflection macro to a declaration parser, which reads
 * the macro's specifier list, the C++ declaration after it and any body, validates them and
 * appends the result to the shared Result. ParseType and ParseTypeName reduce type text to an
 * FPropertyType, from which parameters, defaults and flags are derived. Every rule violation
 * throws FHeaderToolError with the file and line, so parsing stops at the first problem, and
 * ResolveModule runs once all headers are parsed to check name uniqueness and reclassify delegate
 * and enum types.
 */
#include "HeaderParser.h"

#include "HeaderToolError.h"
#include "Tokenizer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>

namespace
{
// Compares byte by byte while ignoring ASCII case, so specifier keys such as "editanywhere" match
// "EditAnywhere"; strings of different lengths are unequal without any bytes being compared.
bool EqualsNoCase(std::string_view A, std::string_view B)
{
	return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(),
											  [](char X, char Y) {
												  // The casts to unsigned char keep std::tolower
												  // defined for bytes above 127, which would otherwise
												  // reach it as negative values.
												  return std::tolower(static_cast<unsigned char>(X)) ==
														 std::tolower(static_cast<unsigned char>(Y));
											  });
}

bool StartsWith(std::string_view Text, std::string_view Prefix)
{
	// substr clamps to the text's length, so a prefix longer than the text simply compares
	// unequal.
	return Text.substr(0, Prefix.size()) == Prefix;
}

bool EndsWith(std::string_view Text, std::string_view Suffix)
{
	// The size check comes first because Text.size() - Suffix.size() would wrap around for a
	// shorter text and make substr throw.
	return Text.size() >= Suffix.size() && Text.substr(Text.size() - Suffix.size()) == Suffix;
}

// "UFoo", "FBar", "EBaz": a prefix letter followed by an upper-case letter or digit.
bool HasTypePrefix(std::string_view Name, std::string_view Prefixes)
{
	// With prefixes "UA", "UFoo" passes, "Ufoo" fails on the lower-case second letter, and "U"
	// alone fails the length check.
	return Name.size() >= 2 && Prefixes.find(Name[0]) != std::string_view::npos &&
		   (std::isupper(static_cast<unsigned char>(Name[1])) || std::isdigit(static_cast<unsigned char>(Name[1])));
}

bool IsTypeMacro(const FToken& Token)
{
	// Macros that open a top-level reflected type; Run dispatches on them and SkipNestedBlock
	// rejects them inside skipped blocks.
	return Token.Is("UCLASS") || Token.Is("USTRUCT") || Token.Is("UENUM") || Token.Is("UINTERFACE");
}

bool IsDelegateMacro(const FToken& Token)
{
	// Any identifier with this prefix counts as a delegate macro here; ParseDelegate later rejects
	// spellings it cannot map to a parameter count.
	return Token.IsIdentifier() && StartsWith(Token.Text, "DECLARE_DYNAMIC_");
}

bool IsGeneratedBodyMacro(const FToken& Token)
{
	// All five spellings are recognised so that ParseGeneratedBody can reject the ones that do not
	// fit the kind of body they appear in.
	return Token.Is("GENERATED_BODY") || Token.Is("GENERATED_UCLASS_BODY") || Token.Is("GENERATED_USTRUCT_BODY") ||
		   Token.Is("GENERATED_UINTERFACE_BODY") || Token.Is("GENERATED_IINTERFACE_BODY");
}

bool IsMemberMacro(const FToken& Token)
{
	// Macros that are valid only inside a reflected type, an enumerator or a parameter list; Run
	// and SkipNestedBlock report them as errors when they appear elsewhere.
	return Token.Is("UPROPERTY") || Token.Is("UFUNCTION") || Token.Is("UMETA") || Token.Is("UPARAM") ||
		   IsGeneratedBodyMacro(Token);
}

// TObjectPtr<T> and TSubclassOf<T> wrap the raw pointer the property describes.
uint64_t WrapperFlag(const FPropertyType& Type)
{
	return (Type.Kind == EPropertyKind::Object && Type.bObjectPtr) || Type.Kind == EPropertyKind::Class
			   ? PropertyFlags::UObjectWrapper
			   : 0;
}

bool IsReflectionMacro(const FToken& Token)
{
	// Used where any reflection macro at that position means the declaration being read is
	// malformed.
	return IsTypeMacro(Token) || IsDelegateMacro(Token) || IsMemberMacro(Token);
}

// One entry of a parenthesised list, as in meta=(ClampMin="0", Hidden); Value stays empty when the
// entry has no '=', and Line points at the entry's key for error messages.
struct FSpecifierValue
{
	std::string Key;
	std::optional<std::string> Value;
	int Line = 0;
};

// One specifier of a UCLASS, UPROPERTY or similar macro. ParseSpecifiers fills at most one of
// Value and List: Value for Key=Something, List for Key=(...), and neither for a bare Key.
struct FSpecifier
{
	std::string Key;
	int Line = 0;
	std::optional<std::string> Value;
	std::optional<std::vector<FSpecifierValue>> List;
};

// Result of ParseType: the reflected type plus the qualifiers written around it. For raw object
// pointers ParseType moves const into Type.bConstObject, so bConst here stays false for them.
struct FParsedType
{
	FPropertyType Type;
	bool bConst = false;
	bool bReference = false;
};

// Where a type appears; ParseType applies different restrictions for each use, e.g. references are
// allowed for parameters but not for properties.
enum class ETypeUse
{
	Property,
	Parameter,
	Return,
	Element,
};

// Maps the suffix that follows DECLARE_DYNAMIC_DELEGATE or DECLARE_DYNAMIC_MULTICAST_DELEGATE to
// its parameter count. std::less<> lets ParseDelegate look up with a std::string_view without
// building a std::string, and the function-local static is built once on first use.
const std::map<std::string, int, std::less<>>& DelegateParamCounts()
{
	static const std::map<std::string, int, std::less<>> Counts = {
		{"", 0},
		{"_OneParam", 1},
		{"_TwoParams", 2},
		{"_ThreeParams", 3},
		{"_FourParams", 4},
		{"_FiveParams", 5},
		{"_SixParams", 6},
		{"_SevenParams", 7},
		{"_EightParams", 8},
		{"_NineParams", 9},
	};
	return Counts;
}

// Recursive-descent parser over one header's tokens. Every parse method shares the cursor Pos and
// appends to Result; each starts on its macro or keyword and leaves Pos just past what it
// consumed, so the next Run iteration continues after it.
class FParser
{
public:
	// Path keeps a reference to InPath, so the caller's string must outlive the parser;
	// ParseHeader holds both for the duration of a single call.
	FParser(const std::string& InPath, std::string_view Source) : Path(InPath), File(TokenizeHeader(InPath, Source))
	{
		const size_t Slash = Path.find_last_of("/\\");
		std::string FileName = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
		const size_t Dot = FileName.find_last_of('.');
		Result.Path = Path;
		// BaseName is the file name without its directory or last extension, e.g.
		// "Source/Game/Foo.h" gives "Foo", which CheckGeneratedInclude turns into
		// "Foo.generated.h"; both slash kinds are accepted as separators.
		Result.BaseName = Dot == std::string::npos ? FileName : FileName.substr(0, Dot);
	}

	// Drives the whole parse and moves Result out at the end, so it is meant to be called once.
	// Tokens that start no reflected construct are skipped one at a time, so ordinary C++ between
	// declarations is ignored.
	FParsedHeader Run()
	{
		while (!AtEnd())
		{
			const FToken& Token = Peek();
			if (Token.Is("UCLASS"))
			{
				ParseClass(ETypeKind::Class);
			}
			else if (Token.Is("USTRUCT"))
			{
				ParseClass(ETypeKind::Struct);
			}
			else if (Token.Is("UINTERFACE"))
			{
				ParseClass(ETypeKind::Interface);
			}
			else if (Token.Is("UENUM"))
			{
				ParseEnum();
			}
			else if (IsDelegateMacro(Token))
			{
				ParseDelegate();
			}
			else if (IsMemberMacro(Token))
			{
				// A member macro reaching this loop is outside any reflected body.
				Fail(Token.Line, "'" + Token.Text + "' is only allowed inside a UCLASS, USTRUCT or UINTERFACE");
			}
			else if (Token.Is("class") && IsNativeInterfaceStart())
			{
				ParseNativeInterface();
			}
			else if (Token.Is("{"))
			{
				// Blocks not owned by a reflected type, such as namespaces and the bodies of plain
				// classes, are skipped whole; because reflection macros inside them are rejected,
				// reflected types must sit at global scope.
				SkipNestedBlock("global scope");
			}
			else
			{
				Next();
			}
		}
		// Checked only after the whole file, because the native class follows its UINTERFACE;
		// NativeInterfaceLine stays 0 when ParseNativeInterface never ran for that interface.
		for (const FClassDecl& Interface : Result.Classes)
		{
			if (Interface.Kind == ETypeKind::Interface && Interface.NativeInterfaceLine == 0)
			{
				Fail(Interface.Line, "UINTERFACE '" + Interface.Name + "' needs its native class '" +
										 Interface.NativeInterfaceName + "' in the same header");
			}
		}
		// Runs last because it depends on whether Result holds any reflected types.
		CheckGeneratedInclude();
		return std::move(Result);
	}

private:
	// ---- token access ------------------------------------------------------------------------------------------

	const FToken& Peek(size_t Ahead = 0) const { return File.Tokens[std::min(Pos + Ahead, File.Tokens.size() - 1)]; }

	// Peek clamps its index to the last token, so looking ahead never leaves the vector; Next
	// likewise stops advancing at the last token and keeps returning it, so scan loops test AtEnd
	// instead of bounds.
	const FToken& Next()
	{
		const FToken& Token = Peek();
		if (Pos + 1 < File.Tokens.size())
		{
			++Pos;
		}
		return Token;
	}

	// True when the current token is the end-of-file token; the scan loops use it to stop.
	bool AtEnd() const { return Peek().Type == ETokenType::EndOfFile; }

	// Consumes the current token only when it matches and reports whether it did; used for
	// optional syntax such as 'final', ':' or a trailing ';'.
	bool Match(std::string_view Text)
	{
		if (Peek().Is(Text))
		{
			Next();
			return true;
		}
		return false;
	}

	// Every diagnostic in the parser goes through here; the throw unwinds the whole parse, and
	// [[noreturn]] lets functions such as FindClosingParen end without a return statement.
	[[noreturn]] void Fail(int Line, const std::string& Message) const { throw FHeaderToolError(Path, Line, Message); }

	static std::string Describe(const FToken& Token)
	{
		// Used in messages so that running off the file reads "found end of file" instead of an
		// empty token's text.
		return Token.Type == ETokenType::EndOfFile ? "end of file" : "'" + Token.Text + "'";
	}

	// Returns the consumed token; the reference stays valid because File.Tokens is never modified
	// after the constructor fills it.
	const FToken& Expect(std::string_view Text, const std::string& Context)
	{
		if (!Peek().Is(Text))
		{
			Fail(Peek().Line, "expected '" + std::string(Text) + "' " + Context + ", found " + Describe(Peek()));
		}
		return Next();
	}

	// Accepts any identifier; Context names what was wanted, e.g. "the name of the class after
	// UCLASS".
	const FToken& ExpectIdentifier(const std::string& Context)
	{
		if (!Peek().IsIdentifier())
		{
			Fail(Peek().Line, "expected " + Context + ", found " + Describe(Peek()));
		}
		return Next();
	}

	// Index of the ')' that closes the '(' at Open; a ';', brace or the end of the file first means the macro's
	// parentheses were never closed.
	size_t FindClosingParen(size_t Open, const FToken& Macro) const
	{
		int Depth = 0;
		for (size_t Index = Open; Index < File.Tokens.size(); ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			// Stopping at ';' or a brace keeps an unclosed macro from swallowing the declarations
			// after it; it also means no specifier value may contain braces.
			if (Token.Type == ETokenType::EndOfFile || Token.Is(";") || Token.Is("{") || Token.Is("}"))
			{
				break;
			}
			if (Token.Is("("))
			{
				// Open must be the '(' itself, so Depth becomes 1 on the first token and the
				// matching ')' brings it back to 0.
				++Depth;
			}
			else if (Token.Is(")") && --Depth == 0)
			{
				return Index;
			}
		}
		Fail(Macro.Line, "unterminated " + Macro.Text + "(: missing ')'");
	}

	// Must be called with the cursor on '{': the loop consumes tokens until the brace depth
	// returns to zero, leaving Pos just past the matching '}'. Where only appears in error
	// messages.
	void SkipNestedBlock(const std::string& Where)
	{
		int Depth = 0;
		const int StartLine = Peek().Line;
		do
		{
			const FToken& Token = Peek();
			if (Token.Type == ETokenType::EndOfFile)
			{
				Fail(StartLine, "unbalanced '{' in " + Where);
			}
			// A reflection macro inside a skipped block would otherwise be silently lost, so it is
			// an error; this is why a UCLASS inside a namespace is reported as not being at global
			// scope.
			if (IsTypeMacro(Token) || IsDelegateMacro(Token))
			{
				Fail(Token.Line, "'" + Token.Text + "' must be declared at global scope");
			}
			if (IsMemberMacro(Token))
			{
				Fail(Token.Line, "'" + Token.Text + "' is only allowed inside a UCLASS, USTRUCT or UINTERFACE");
			}
			if (Token.Is("{"))
			{
				++Depth;
			}
			else if (Token.Is("}"))
			{
				--Depth;
			}
			Next();
		} while (Depth > 0);
	}

	// ---- specifier lists ---------------------------------------------------------------------------------------

	// Joins the tokens of one specifier value up to the next ',' (or End); string literals lose their quotes.
	std::string ReadValue(size_t End, const std::string& Key, const FToken& Macro)
	{
		std::string Value;
		int Depth = 0;
		bool bAny = false;
		// End is the closing ')' of the list, so the value also stops there when no comma follows.
		while (Pos < End)
		{
			const FToken& Token = Peek();
			// Depth tracks parentheses so a comma inside a nested call stays part of the value.
			if (Depth == 0 && Token.Is(","))
			{
				break;
			}
			if (Token.Is("("))
			{
				++Depth;
			}
			else if (Token.Is(")"))
			{
				--Depth;
			}
			// Tokens are joined without spaces, e.g. the tokens Stats, | and Combat give
			// "Stats|Combat".
			Value += Token.Type == ETokenType::String ? UnquoteStringLiteral(Token) : Token.Text;
			bAny = true;
			Next();
		}
		// Reached with nothing read when '=' is followed directly by ',' or ')', as in Category=).
		if (!bAny)
		{
			Fail(Macro.Line, "missing value for '" + Key + "' in " + Macro.Text);
		}
		return Value;
	}

	// Called with the cursor on the list's '('. Entries are Key or Key=Value, with keys as
	// identifiers or string literals; meta=(ClampMin="0", Hidden) yields ClampMin with value 0 and
	// Hidden with no value.
	std::vector<FSpecifierValue> ParseValueList(const FToken& Macro, const std::string& Key)
	{
		// The closing index is found before anything is consumed so each entry can stop at it;
		// after the loop, Pos = Close + 1 steps over the ')'.
		const size_t Close = FindClosingParen(Pos, Macro);
		Next(); // '('
		std::vector<FSpecifierValue> Values;
		while (Pos < Close)
		{
			const FToken& KeyToken = Next();
			if (!KeyToken.IsIdentifier() && KeyToken.Type != ETokenType::String)
			{
				Fail(KeyToken.Line, "expected a name in the list of '" + Key + "' in " + Macro.Text + ", found '" +
										KeyToken.Text + "'");
			}
			FSpecifierValue Item;
			Item.Key = KeyToken.Type == ETokenType::String ? UnquoteStringLiteral(KeyToken) : KeyToken.Text;
			Item.Line = KeyToken.Line;
			if (Pos < Close && Peek().Is("="))
			{
				Next();
				Item.Value = ReadValue(Close, Item.Key, Macro);
			}
			// After an entry only ',' or the closing ')' may follow, so "A B" inside a list is
			// rejected rather than read as two keys.
			if (Pos < Close)
			{
				if (!Peek().Is(","))
				{
					Fail(Peek().Line, "expected ',' or ')' after '" + Item.Key + "' in " + Macro.Text + ", found '" +
										  Peek().Text + "'");
				}
				Next();
			}
			Values.push_back(std::move(Item));
		}
		Pos = Close + 1;
		return Values;
	}

	// Reads the specifier list after a macro, starting on its '(' and leaving Pos just past the
	// matching ')'. UPROPERTY(EditAnywhere, Category="Stats", meta=(ClampMin="0")) yields three
	// entries: EditAnywhere bare, Category with Value Stats, and meta with a one-item List.
	std::vector<FSpecifier> ParseSpecifiers(const FToken& Macro)
	{
		if (!Peek().Is("("))
		{
			Fail(Macro.Line, "expected '(' after " + Macro.Text);
		}
		const size_t Close = FindClosingParen(Pos, Macro);
		Next(); // '('
		std::vector<FSpecifier> Specifiers;
		while (Pos < Close)
		{
			const FToken& KeyToken = Next();
			if (!KeyToken.IsIdentifier())
			{
				Fail(KeyToken.Line, "expected a specifier in " + Macro.Text + ", found '" + KeyToken.Text + "'");
			}
			FSpecifier Specifier;
			Specifier.Key = KeyToken.Text;
			Specifier.Line = KeyToken.Line;
			if (Pos < Close && Peek().Is("="))
			{
				Next();
				// A '(' right after '=' decides between a nested list and a plain value, so
				// Key=(A) is a list even with a single entry.
				if (Pos < Close && Peek().Is("("))
				{
					Specifier.List = ParseValueList(Macro, Specifier.Key);
				}
				else
				{
					Specifier.Value = ReadValue(Close, Specifier.Key, Macro);
				}
			}
			if (Pos < Close)
			{
				if (!Peek().Is(","))
				{
					Fail(Peek().Line, "expected ',' or ')' after '" + Specifier.Key + "' in " + Macro.Text +
										  ", found '" + Peek().Text + "'");
				}
				Next();
			}
			Specifiers.push_back(std::move(Specifier));
		}
		// Steps over the closing ')' at which the loop stopped.
		Pos = Close + 1;
		return Specifiers;
	}

	// meta=(A="x", B) and UMETA(A="x", B): keys without a value hold the empty string.
	void ApplyMetaList(FMetaData& Meta, const std::vector<FSpecifierValue>& Values)
	{
		for (const FSpecifierValue& Item : Values)
		{
			// A key written without a value is stored with the empty string, e.g. meta=(Hidden)
			// sets Hidden to "".
			Meta.Set(Item.Key, Item.Value.value_or(""));
		}
	}

	// The specifiers every macro shares: meta=(...) and, where allowed, Category.
	bool ApplyCommonSpecifier(const FSpecifier& Specifier, const FToken& Macro, FMetaData& Meta, bool bAllowCategory)
	{
		// Returns true when it consumed the specifier, so callers only check their own specifiers
		// afterwards; keys compare without regard to case.
		if (EqualsNoCase(Specifier.Key, "meta"))
		{
			if (!Specifier.List)
			{
				Fail(Specifier.Line, "'meta' in " + Macro.Text + " needs a list: meta=(Key=\"Value\")");
			}
			ApplyMetaList(Meta, *Specifier.List);
			return true;
		}
		// Classes, structs and enums pass bAllowCategory as false, so Category on them falls
		// through to their unknown-specifier error.
		if (bAllowCategory && EqualsNoCase(Specifier.Key, "Category"))
		{
			Meta.Set("Category", RequireValue(Specifier, Macro));
			return true;
		}
		return false;
	}

	// Value is set only for Key=Value, so a bare key or a Key=(list) form fails here.
	std::string RequireValue(const FSpecifier& Specifier, const FToken& Macro) const
	{
		if (!Specifier.Value)
		{
			Fail(Specifier.Line, "'" + Specifier.Key + "' in " + Macro.Text + " needs a value");
		}
		return *Specifier.Value;
	}

	void RequireNoValue(const FSpecifier& Specifier, const FToken& Macro) const
	{
		// Used for flag-like specifiers such as EditAnywhere, where either form of value is an
		// error.
		if (Specifier.Value || Specifier.List)
		{
			Fail(Specifier.Line, "'" + Specifier.Key + "' in " + Macro.Text + " takes no value");
		}
	}

	[[noreturn]] void FailUnknownSpecifier(const FSpecifier& Specifier, const FToken& Macro) const
	{
		Fail(Specifier.Line, "unknown " + Macro.Text + " specifier '" + Specifier.Key + "'");
	}

	// A ToolTip given explicitly through meta=(ToolTip=...) wins because callers apply specifiers
	// before the comment; an empty comment sets nothing.
	static void ApplyComment(FMetaData& Meta, const std::string& Comment)
	{
		if (!Comment.empty() && !Meta.Has("ToolTip"))
		{
			Meta.Set("ToolTip", Comment);
		}
	}

	// ---- types ------------------------------------------------------------------------------------------------

	// Parses the type in Tokens [Begin, End), e.g. "const TArray<FBrand>&".
	FParsedType ParseType(size_t Begin, size_t End, ETypeUse Use, const std::string& What)
	{
		// An empty range arises from text such as TArray<>, whose element range has no tokens; the
		// line is read at a clamped index because Begin may lie at the end of the tokens.
		if (Begin >= End)
		{
			Fail(File.Tokens[std::min(Begin, File.Tokens.size() - 1)].Line, "missing type for " + What);
		}
		const int Line = File.Tokens[Begin].Line;
		FParsedType Result;
		size_t Index = Begin;
		// Leading const and elaborated keywords are skipped, so "const class UFoo*" parses like
		// "UFoo*" with bConst set.
		while (Index < End && (File.Tokens[Index].Is("const") || File.Tokens[Index].Is("class") ||
							   File.Tokens[Index].Is("struct") || File.Tokens[Index].Is("enum")))
		{
			Result.bConst |= File.Tokens[Index].Is("const");
			++Index;
		}
		// ParseTypeName advances Index past the name and any template arguments, leaving only
		// trailing qualifiers for the loop below.
		Result.Type = ParseTypeName(Index, End, Use, What);
		int PointerCount = 0;
		// Trailing tokens may only be const, '*' or '&'; a second '&' is reported as an rvalue
		// reference.
		while (Index < End)
		{
			const FToken& Token = File.Tokens[Index++];
			if (Token.Is("const"))
			{
				Result.bConst = true;
			}
			else if (Token.Is("*"))
			{
				++PointerCount;
			}
			else if (Token.Is("&"))
			{
				if (Result.bReference)
				{
					Fail(Token.Line, "rvalue references are not supported for " + What);
				}
				Result.bReference = true;
			}
			else
			{
				Fail(Token.Line, "unexpected '" + Token.Text + "' in the type of " + What);
			}
		}
		const bool bObject = Result.Type.Kind == EPropertyKind::Object;
		// Only raw pointers to object classes are allowed, and only one level: UFoo* passes, while
		// UFoo**, int32* and TObjectPtr<UFoo>* all fail.
		if (PointerCount > 1 || (PointerCount == 1 && (!bObject || Result.Type.bObjectPtr)))
		{
			Fail(Line, "only pointers to UObject classes can be reflected; the type of " + What + " is not supported");
		}
		// An object class used by value, e.g. "UFoo Member", is rejected.
		if (bObject && !Result.Type.bObjectPtr && PointerCount == 0)
		{
			Fail(Line, "'" + Result.Type.TypeName + "' must be used through a pointer or TObjectPtr in " + What);
		}
		// For raw object pointers const belongs to the pointee, so it moves into bConstObject:
		// "const UFoo*" ends with bConst false and bConstObject true.
		if (bObject && !Result.Type.bObjectPtr)
		{
			Result.Type.bConstObject = Result.bConst;
			Result.bConst = false;
		}
		// Properties and array elements must be plain non-const values, return values may be const
		// but not references, and parameters accept anything that got this far.
		switch (Use)
		{
			case ETypeUse::Property:
				if (Result.bReference)
				{
					Fail(Line, "reference members cannot be reflected (" + What + ")");
				}
				if (Result.bConst || Result.Type.bConstObject)
				{
					Fail(Line, "const members cannot be reflected (" + What + ")");
				}
				break;
			case ETypeUse::Element:
				if (Result.bReference || Result.bConst || Result.Type.bConstObject)
				{
					Fail(Line, "array elements must be plain values (" + What + ")");
				}
				break;
			case ETypeUse::Return:
				if (Result.bReference)
				{
					Fail(Line, "reflected functions cannot return a reference (" + What + ")");
				}
				break;
			case ETypeUse::Parameter:
				break;
		}
		return Result;
	}

	// Reads one type name starting at Index and leaves Index just past it and its template
	// arguments. Fixed names map straight to kinds, templates are handled by name, and otherwise
	// the name's prefix letter picks Enum, Struct or Object.
	FPropertyType ParseTypeName(size_t& Index, size_t End, ETypeUse Use, const std::string& What)
	{
		if (Index >= End || !File.Tokens[Index].IsIdentifier())
		{
			Fail(File.Tokens[std::min(Index, End - 1)].Line, "expected a type name for " + What);
		}
		const FToken& NameToken = File.Tokens[Index++];
		const std::string& Name = NameToken.Text;
		// Checked before the lookup, so std::string or any namespaced type reports the
		// qualification rather than an unsupported type.
		if (Index < End && File.Tokens[Index].Is("::"))
		{
			Fail(NameToken.Line, "qualified type names are not supported for " + What);
		}
		FPropertyType Type;
		static const std::map<std::string, EPropertyKind, std::less<>> Simple = {
			{"FString", EPropertyKind::Str}, {"FText", EPropertyKind::Text},  {"FName", EPropertyKind::Name},
			{"int32", EPropertyKind::Int},	 {"float", EPropertyKind::Float}, {"double", EPropertyKind::Double},
			{"bool", EPropertyKind::Bool},	 {"uint8", EPropertyKind::Byte},
		};
		if (auto Found = Simple.find(Name); Found != Simple.end())
		{
			Type.Kind = Found->second;
			return Type;
		}
		// Template arguments run up to the '>' that balances the first '<', with nested '<'
		// counted along the way.
		if (Index < End && File.Tokens[Index].Is("<"))
		{
			size_t Close = Index;
			int Depth = 0;
			for (; Close < End; ++Close)
			{
				if (File.Tokens[Close].Is("<"))
				{
					++Depth;
				}
				else if (File.Tokens[Close].Is(">") && --Depth == 0)
				{
					break;
				}
			}
			if (Close >= End)
			{
				Fail(NameToken.Line, "missing '>' after '" + Name + "<' in " + What);
			}
			const size_t ArgBegin = Index + 1;
			Index = Close + 1;
			// The element is parsed recursively with ETypeUse::Element, which forbids const,
			// references and further arrays; only its type is kept in Inner.
			if (Name == "TArray")
			{
				if (Use == ETypeUse::Element)
				{
					Fail(NameToken.Line, "arrays of arrays cannot be reflected (" + What + ")");
				}
				FParsedType Element = ParseType(ArgBegin, Close, ETypeUse::Element, What);
				Type.Kind = EPropertyKind::Array;
				Type.Inner.push_back(Element.Type);
				return Type;
			}
			// These wrappers need exactly one identifier as their argument, e.g.
			// TSubclassOf<AActor> yields kind Class with TypeName AActor, while TObjectPtr<const
			// UFoo> fails.
			const bool bSingleName = Close == ArgBegin + 1 && File.Tokens[ArgBegin].IsIdentifier();
			const std::string Argument = bSingleName ? File.Tokens[ArgBegin].Text : "";
			if (Name == "TObjectPtr" || Name == "TSubclassOf" || Name == "TSoftObjectPtr")
			{
				if (!bSingleName || !HasTypePrefix(Argument, "UA"))
				{
					Fail(NameToken.Line, Name + " needs a UObject class name in " + What);
				}
				// Only TObjectPtr sets bObjectPtr, which lets ParseType accept it without '*' and
				// makes WrapperFlag mark it.
				Type.Kind = Name == "TObjectPtr"	? EPropertyKind::Object
							: Name == "TSubclassOf" ? EPropertyKind::Class
													: EPropertyKind::SoftObject;
				Type.bObjectPtr = Name == "TObjectPtr";
				Type.TypeName = Argument;
				return Type;
			}
			// TEnumAsByte<EFoo> becomes a Byte property carrying the enum's name, the form that
			// ResolveType requires for plain enums.
			if (Name == "TEnumAsByte")
			{
				if (!bSingleName || !HasTypePrefix(Argument, "E"))
				{
					Fail(NameToken.Line, "TEnumAsByte needs an enum name in " + What);
				}
				Type.Kind = EPropertyKind::Byte;
				Type.TypeName = Argument;
				return Type;
			}
			Fail(NameToken.Line, "type '" + Name + "<...>' of " + What + " is not supported by reflection");
		}
		// The prefix decides the kind without checking that the type exists: EFoo is an enum, FFoo
		// a struct that ResolveType may turn into a delegate, and UFoo or AFoo an object class.
		if (HasTypePrefix(Name, "E"))
		{
			Type.Kind = EPropertyKind::Enum;
		}
		else if (HasTypePrefix(Name, "F"))
		{
			Type.Kind = EPropertyKind::Struct;
		}
		else if (HasTypePrefix(Name, "UA"))
		{
			Type.Kind = EPropertyKind::Object;
		}
		else if (Name == "int")
		{
			Fail(NameToken.Line, "type 'int' of " + What + " is not supported by reflection; use int32");
		}
		else
		{
			Fail(NameToken.Line, "type '" + Name + "' of " + What + " is not supported by reflection");
		}
		Type.TypeName = Name;
		return Type;
	}

	// ---- parameters and defaults ------------------------------------------------------------------------------

	// The engine's text form of a C++ default argument, stored as CPP_Default_<Param>.
	std::string NormalizeDefault(size_t Begin, size_t End, const FPropertyType& Type, const std::string& What)
	{
		auto TokenAt = [this](size_t Index) -> const FToken& { return File.Tokens[Index]; };
		const size_t Count = End - Begin;
		const int Line = TokenAt(Begin).Line;
		// IsCall matches Callee ( args ) with exactly ArgCount argument tokens: FString(TEXT("x"))
		// is FString ( TEXT ( "x" ) ), seven tokens, so it matches IsCall("FString", 4).
		auto IsCall = [&](std::string_view Callee, size_t ArgCount)
		{
			return Count == ArgCount + 3 && TokenAt(Begin).Is(Callee) && TokenAt(Begin + 1).Is("(") &&
				   TokenAt(End - 1).Is(")");
		};
		// "x", TEXT("x"), FString(), FString(TEXT("x")), FText::GetEmpty(), NAME_None
		if (Count == 1 && TokenAt(Begin).Type == ETokenType::String)
		{
			return UnquoteStringLiteral(TokenAt(Begin));
		}
		if (IsCall("TEXT", 1) && TokenAt(Begin + 2).Type == ETokenType::String)
		{
			return UnquoteStringLiteral(TokenAt(Begin + 2));
		}
		// Empty constructions give the empty string, except that FName() gives "None".
		if (IsCall("FString", 0) || IsCall("FText", 0) || IsCall("FName", 0))
		{
			return Type.Kind == EPropertyKind::Name ? "None" : "";
		}
		if ((IsCall("FString", 1) || IsCall("FName", 1)) && TokenAt(Begin + 2).Type == ETokenType::String)
		{
			return UnquoteStringLiteral(TokenAt(Begin + 2));
		}
		if ((IsCall("FString", 4) || IsCall("FName", 4)) && TokenAt(Begin + 2).Is("TEXT") &&
			TokenAt(Begin + 3).Is("(") && TokenAt(Begin + 4).Type == ETokenType::String && TokenAt(Begin + 5).Is(")"))
		{
			return UnquoteStringLiteral(TokenAt(Begin + 4));
		}
		if (Count == 5 && TokenAt(Begin).Is("FText") && TokenAt(Begin + 1).Is("::") &&
			TokenAt(Begin + 2).Is("GetEmpty") && TokenAt(Begin + 3).Is("(") && TokenAt(Begin + 4).Is(")"))
		{
			return "";
		}
		// nullptr and NULL normalise to "None", the same as NAME_None.
		if (Count == 1 && (TokenAt(Begin).Is("NAME_None") || TokenAt(Begin).Is("nullptr") || TokenAt(Begin).Is("NULL")))
		{
			return "None";
		}
		if (Count == 1 && (TokenAt(Begin).Is("true") || TokenAt(Begin).Is("false")))
		{
			return TokenAt(Begin).Text;
		}
		// EFoo::Bar -> Bar
		if (Count == 3 && TokenAt(Begin).IsIdentifier() && TokenAt(Begin + 1).Is("::") &&
			TokenAt(Begin + 2).IsIdentifier())
		{
			// Any A::B form keeps only B, so EFoo::Bar becomes Bar; the scope name is not compared
			// with the parameter's type.
			return TokenAt(Begin + 2).Text;
		}
		// Numbers: integers as written, floating point in the engine's "%f" form.
		bool bNegative = false;
		// An optional sign is read as a separate token ahead of the number.
		size_t Index = Begin;
		if (Index < End && (TokenAt(Index).Is("-") || TokenAt(Index).Is("+")))
		{
			bNegative = TokenAt(Index).Is("-");
			++Index;
		}
		if (Index + 1 == End && TokenAt(Index).Type == ETokenType::Number)
		{
			std::string Number = TokenAt(Index).Text;
			// Digit separators are removed first, so 1'000 becomes 1000.
			Number.erase(std::remove(Number.begin(), Number.end(), '\''), Number.end());
			// Float and double parameters always take the floating-point form, so a default of 2
			// for a float parameter yields "2.000000".
			const bool bFloating = Type.Kind == EPropertyKind::Float || Type.Kind == EPropertyKind::Double ||
								   Number.find_first_of(".eE") != std::string::npos;
			// Suffixes such as f, L or u are stripped from the end, but not from hexadecimal
			// literals, whose F digits would otherwise be eaten: 0xFF stays 0xFF.
			while (!Number.empty() && std::string_view("fFlLuU").find(Number.back()) != std::string_view::npos &&
				   !(Number.size() > 1 && Number[0] == '0' && (Number[1] == 'x' || Number[1] == 'X')))
			{
				Number.pop_back();
			}
			if (bFloating)
			{
				char Buffer[64];
				// E.g. -1.5f for a float: the sign is noted, the suffix stripped, strtod reads
				// 1.5, and "%f" prints "-1.500000".
				std::snprintf(Buffer, sizeof(Buffer), "%f",
							  (bNegative ? -1.0 : 1.0) * std::strtod(Number.c_str(), nullptr));
				return Buffer;
			}
			long long Value = 0;
			// Hexadecimal is parsed after its 0x prefix and written back in decimal: 0x1F gives
			// "31", or "-31" after a '-'. Text that from_chars does not fully consume falls
			// through to the error below.
			const int Base = Number.size() > 2 && Number[0] == '0' && (Number[1] == 'x' || Number[1] == 'X') ? 16 : 10;
			const char* Digits = Number.c_str() + (Base == 16 ? 2 : 0);
			const auto [Ptr, Error] = std::from_chars(Digits, Number.c_str() + Number.size(), Value, Base);
			if (Error == std::errc() && Ptr == Number.c_str() + Number.size())
			{
				return std::to_string(bNegative ? -Value : Value);
			}
		}
		std::string Written;
		// The tokens are joined only to quote the rejected default in the message.
		for (size_t Each = Begin; Each < End; ++Each)
		{
			Written += TokenAt(Each).Text;
		}
		Fail(Line, "unsupported default value '" + Written + "' for " + What);
	}

	// Flags of a parameter from how it is passed: const references are inputs, other references outputs.
	void SetParameterFlags(FParamDecl& Param, const FParsedType& Parsed, bool bRefSpecifier)
	{
		// const FString& gives Parm, ConstParm and ReferenceParm; FString& gives Parm and OutParm,
		// and UPARAM(ref) adds ReferenceParm to that; const UFoo* gives Parm and ConstParm;
		// TObjectPtr parameters also carry the wrapper flag.
		Param.Flags = PropertyFlags::Parm | WrapperFlag(Parsed.Type);
		if (Parsed.bReference && Parsed.bConst)
		{
			Param.Flags |= PropertyFlags::ConstParm | PropertyFlags::ReferenceParm;
		}
		else if (Parsed.bReference)
		{
			Param.Flags |= PropertyFlags::OutParm;
			if (bRefSpecifier)
			{
				Param.Flags |= PropertyFlags::ReferenceParm;
			}
		}
		else if (Parsed.Type.bConstObject)
		{
			Param.Flags |= PropertyFlags::ConstParm;
		}
		// UPARAM(ref) is valid only on a non-const reference; on a value or a const reference it
		// is an error.
		if (bRefSpecifier && !(Parsed.bReference && !Parsed.bConst))
		{
			Fail(Param.Line, "UPARAM(ref) needs a non-const reference parameter ('" + Param.Name + "')");
		}
		// The signature is the C++ parameter type rebuilt from the parsed type; const is prefixed
		// only for types other than raw object pointers, whose constness sits in bConstObject.
		Param.SignatureType = Parsed.Type.GetCppType();
		if (Parsed.Type.Kind != EPropertyKind::Object || Parsed.Type.bObjectPtr)
		{
			Param.SignatureType = (Parsed.bConst ? "const " : "") + Param.SignatureType;
		}
		if (Parsed.bReference)
		{
			Param.SignatureType += "&";
		}
	}

	// One parameter in Tokens [Begin, End): [UPARAM(...)] Type Name [= Default]
	FParamDecl ParseParameter(size_t Begin, size_t End, const std::string& Owner, size_t Number)
	{
		FParamDecl Param;
		Param.Line = File.Tokens[Begin].Line;
		bool bRefSpecifier = false;
		// UPARAM is parsed by pointing the shared cursor at it for a moment, because
		// ParseSpecifiers reads from Pos; Begin then moves past its ')' and Pos is restored for
		// the caller. Only the ref specifier is accepted.
		if (File.Tokens[Begin].Is("UPARAM"))
		{
			const size_t Saved = Pos;
			Pos = Begin;
			const FToken& Macro = Next();
			for (const FSpecifier& Specifier : ParseSpecifiers(Macro))
			{
				if (EqualsNoCase(Specifier.Key, "ref"))
				{
					RequireNoValue(Specifier, Macro);
					bRefSpecifier = true;
				}
				else
				{
					FailUnknownSpecifier(Specifier, Macro);
				}
			}
			Begin = Pos;
			Pos = Saved;
		}
		size_t DeclEnd = End;
		int Depth = 0;
		// The first '=' outside brackets starts the default; round, angle and curly brackets are
		// counted so an '=' inside them is not taken.
		for (size_t Index = Begin; Index < End; ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			if (Token.Is("(") || Token.Is("<") || Token.Is("{"))
			{
				++Depth;
			}
			else if (Token.Is(")") || Token.Is(">") || Token.Is("}"))
			{
				--Depth;
			}
			else if (Depth == 0 && Token.Is("="))
			{
				DeclEnd = Index;
				break;
			}
		}
		const std::string Position = "parameter " + std::to_string(Number) + " of '" + Owner + "'";
		// The name is the last token before '=', so at least a type token and a name are required,
		// and a final 'const' is rejected as a name.
		if (DeclEnd - Begin < 2 || !File.Tokens[DeclEnd - 1].IsIdentifier() || File.Tokens[DeclEnd - 1].Is("const"))
		{
			Fail(Param.Line, Position + " needs a type and a name");
		}
		Param.Name = File.Tokens[DeclEnd - 1].Text;
		const std::string What = "parameter '" + Param.Name + "' of '" + Owner + "'";
		const FParsedType Parsed = ParseType(Begin, DeclEnd - 1, ETypeUse::Parameter, What);
		Param.Type = Parsed.Type;
		SetParameterFlags(Param, Parsed, bRefSpecifier);
		// An '=' with nothing after it is an error rather than an empty default.
		if (DeclEnd < End)
		{
			if (DeclEnd + 1 >= End)
			{
				Fail(Param.Line, "missing default value for " + What);
			}
			// The default is normalised against the parameter's type; ParseFunction later stores
			// it as CPP_Default_<Name> meta.
			Param.Default = NormalizeDefault(DeclEnd + 1, End, Param.Type, What);
		}
		return Param;
	}

	// Splits [Begin, End) at the commas between parameters.
	std::vector<std::pair<size_t, size_t>> SplitParameters(size_t Begin, size_t End) const
	{
		std::vector<std::pair<size_t, size_t>> Ranges;
		// Both "()" and "(void)" mean no parameters.
		if (Begin == End || (End - Begin == 1 && File.Tokens[Begin].Is("void")))
		{
			return Ranges;
		}
		int Depth = 0;
		size_t Start = Begin;
		for (size_t Index = Begin; Index < End; ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			// Commas inside angle, round, square or curly brackets do not split, so "TMap<int32,
			// int32> A, int32 B" yields two ranges.
			if (Token.Is("(") || Token.Is("<") || Token.Is("{") || Token.Is("["))
			{
				++Depth;
			}
			else if (Token.Is(")") || Token.Is(">") || Token.Is("}") || Token.Is("]"))
			{
				--Depth;
			}
			else if (Depth == 0 && Token.Is(","))
			{
				Ranges.emplace_back(Start, Index);
				Start = Index + 1;
			}
		}
		Ranges.emplace_back(Start, End);
		// An empty range comes from ",," or a trailing comma and is reported before any parameter
		// is parsed.
		for (const auto& [RangeBegin, RangeEnd] : Ranges)
		{
			if (RangeBegin == RangeEnd)
			{
				Fail(File.Tokens[std::min(RangeBegin, End)].Line, "empty parameter in a parameter list");
			}
		}
		return Ranges;
	}

	// The return type becomes a pseudo-parameter named ReturnValue with Parm, OutParm and
	// ReturnParm; as for parameters, const is kept in its signature only for types other than raw
	// object pointers.
	FParamDecl MakeReturnParam(size_t Begin, size_t End, const std::string& Owner)
	{
		const FParsedType Parsed = ParseType(Begin, End, ETypeUse::Return, "the return value of '" + Owner + "'");
		FParamDecl Return;
		Return.Name = "ReturnValue";
		Return.Line = File.Tokens[Begin].Line;
		Return.Type = Parsed.Type;
		Return.Flags =
			PropertyFlags::Parm | PropertyFlags::OutParm | PropertyFlags::ReturnParm | WrapperFlag(Parsed.Type);
		Return.SignatureType = Parsed.Type.GetCppType();
		if (Parsed.bConst && (Parsed.Type.Kind != EPropertyKind::Object || Parsed.Type.bObjectPtr))
		{
			Return.SignatureType = "const " + Return.SignatureType;
		}
		return Return;
	}

	// ---- declarations -----------------------------------------------------------------------------------------

	void ParseClass(ETypeKind Kind)
	{
		// Entered on UCLASS, USTRUCT or UINTERFACE, with Kind chosen by Run from that macro;
		// structs need 'struct' next, classes and interfaces need 'class'.
		const FToken& Macro = Next();
		const std::vector<FSpecifier> Specifiers = ParseSpecifiers(Macro);
		const char* Keyword = Kind == ETypeKind::Struct ? "struct" : "class";
		if (!Peek().Is(Keyword))
		{
			Fail(Peek().Line,
				 Macro.Text + " must be followed by a " + Keyword + " declaration, found " + Describe(Peek()));
		}
		FClassDecl Decl;
		Decl.Kind = Kind;
		Decl.Line = Next().Line;
		// An identifier ending in _API and followed by another identifier is the export macro, so
		// "class GAME_API UFoo" records GAME_API and the name UFoo.
		if (Peek().IsIdentifier() && EndsWith(Peek().Text, "_API") && Peek(1).IsIdentifier())
		{
			Decl.ApiMacro = Next().Text;
		}
		Decl.Name = ExpectIdentifier("the name of the " + std::string(Keyword) + " after " + Macro.Text).Text;
		Match("final");
		// Structs need F, interfaces U, and classes U or A, each followed by an upper-case letter
		// or a digit.
		const char* Prefixes = Kind == ETypeKind::Struct ? "F" : Kind == ETypeKind::Interface ? "U" : "UA";
		if (!HasTypePrefix(Decl.Name, Prefixes))
		{
			Fail(Decl.Line, Macro.Text + " '" + Decl.Name + "' must be named with a" +
								(Kind == ETypeKind::Struct		? "n F prefix"
								 : Kind == ETypeKind::Interface ? " U prefix"
																: " U or A prefix"));
		}
		if (Match(":"))
		{
			while (true)
			{
				// Access keywords and virtual in front of each base are skipped.
				while (Peek().Is("public") || Peek().Is("protected") || Peek().Is("private") || Peek().Is("virtual"))
				{
					Next();
				}
				const FToken& Base = ExpectIdentifier("a base of '" + Decl.Name + "'");
				if (Peek().Is("<") || Peek().Is("::"))
				{
					Fail(Base.Line, "base '" + Base.Text + "' of '" + Decl.Name + "' must be a plain class name");
				}
				if (Decl.SuperName.empty() && Decl.InterfaceNames.empty())
				{
					Decl.SuperName = Base.Text;
				}
				else if (HasTypePrefix(Base.Text, "I"))
				{
					Decl.InterfaceNames.push_back(Base.Text);
				}
				if (!Match(","))
				{
					break;
				}
			}
		}
		// A struct's super must be F-prefixed, a class or interface super must be U or A prefixed,
		// and an interface must name a super at all.
		if (Kind == ETypeKind::Struct && !Decl.SuperName.empty() && !HasTypePrefix(Decl.SuperName, "F"))
		{
			Fail(Decl.Line, "USTRUCT '" + Decl.Name + "' can only derive from another structure");
		}
		if (Kind != ETypeKind::Struct && !Decl.SuperName.empty() && !HasTypePrefix(Decl.SuperName, "UA"))
		{
			Fail(Decl.Line, Macro.Text + " '" + Decl.Name + "' must derive from a UObject class first");
		}
		if (Kind == ETypeKind::Interface && Decl.SuperName.empty())
		{
			Fail(Decl.Line, "UINTERFACE '" + Decl.Name + "' must derive from UInterface");
		}
		if (Peek().Is(";"))
		{
			Fail(Decl.Line,
				 Macro.Text + " '" + Decl.Name + "' needs a body; forward declarations take no " + Macro.Text);
		}
		// Specifiers are applied only after the head of the declaration has been validated, so a
		// malformed declaration is reported before any bad specifier.
		Expect("{", "to open the body of '" + Decl.Name + "'");

		if (Kind == ETypeKind::Struct)
		{
			ApplyStructSpecifiers(Decl, Specifiers, Macro);
		}
		else
		{
			ApplyClassSpecifiers(Decl, Specifiers, Macro);
		}
		ApplyComment(Decl.Meta, Macro.Comment);

		// Struct bodies start public and class bodies private, as in C++; Access then changes at
		// access labels and generated-body macros.
		ParseBody(Decl, Decl.Name, Kind == ETypeKind::Struct ? EAccess::Public : EAccess::Private, false);
		Expect(";", "after the body of '" + Decl.Name + "'");
		if (Decl.GeneratedBody == EGeneratedBodyKind::None)
		{
			Fail(Decl.Line, Macro.Text + " '" + Decl.Name + "' is missing GENERATED_BODY()");
		}
		// The native interface name is the UINTERFACE name with U replaced by I, e.g. UDamageable
		// expects IDamageable; Run and IsNativeInterfaceStart look for it under this name.
		if (Kind == ETypeKind::Interface)
		{
			Decl.NativeInterfaceName = "I" + Decl.Name.substr(1);
		}
		if (Kind == ETypeKind::Struct)
		{
			Result.Structs.push_back(std::move(Decl));
		}
		else
		{
			Result.Classes.push_back(std::move(Decl));
		}
	}

	// Called with the cursor on 'class'. It looks past an optional _API macro to the name and
	// accepts only the unmatched native name of a UINTERFACE already parsed; the ';' check
	// excludes forward declarations such as "class IFoo;".
	bool IsNativeInterfaceStart() const
	{
		size_t Ahead = 1;
		if (Peek(Ahead).IsIdentifier() && EndsWith(Peek(Ahead).Text, "_API") && Peek(Ahead + 1).IsIdentifier())
		{
			++Ahead;
		}
		const FToken& Name = Peek(Ahead);
		if (!Name.IsIdentifier() || Peek(Ahead + 1).Is(";"))
		{
			return false;
		}
		return std::any_of(Result.Classes.begin(), Result.Classes.end(),
						   [&Name](const FClassDecl& Decl)
						   {
							   // NativeInterfaceLine == 0 means the I-class has not been parsed
							   // yet, so a second "class IFoo {" is not taken as the native
							   // interface again.
							   return Decl.Kind == ETypeKind::Interface && Decl.NativeInterfaceName == Name.Text &&
									  Decl.NativeInterfaceLine == 0;
						   });
	}

	// Fills the UINTERFACE's FClassDecl with the I-class's line, export macro and functions.
	// IsNativeInterfaceStart must have returned true first, which guarantees that the find_if
	// below finds a match.
	void ParseNativeInterface()
	{
		const FToken& Keyword = Next();
		std::string ApiMacro;
		if (Peek().IsIdentifier() && EndsWith(Peek().Text, "_API") && Peek(1).IsIdentifier())
		{
			ApiMacro = Next().Text;
		}
		const std::string Name = Next().Text;
		FClassDecl& Decl =
			*std::find_if(Result.Classes.begin(), Result.Classes.end(),
						  [&Name](const FClassDecl& Each)
						  { return Each.Kind == ETypeKind::Interface && Each.NativeInterfaceName == Name; });
		Decl.NativeInterfaceLine = Keyword.Line;
		Decl.NativeInterfaceApiMacro = ApiMacro;
		// The bases of the I-class are skipped without any checks, up to its '{'.
		if (Match(":"))
		{
			while (!AtEnd() && !Peek().Is("{"))
			{
				Next();
			}
		}
		Expect("{", "to open the body of '" + Name + "'");
		// The body is parsed into the same FClassDecl as the UINTERFACE, so its UFUNCTIONs become
		// the interface's functions; bNativeInterface switches ParseBody and ParseGeneratedBody to
		// the native-interface rules.
		ParseBody(Decl, Name, EAccess::Private, true);
		Expect(";", "after the body of '" + Name + "'");
		if (Decl.NativeInterfaceGeneratedBodyLine == 0)
		{
			Fail(Keyword.Line, "native interface '" + Name + "' is missing GENERATED_BODY()");
		}
	}

	// Walks a body from just after '{' to just past its '}'. Reflection macros are dispatched,
	// nested braces are skipped whole, constructors and _Implementation declarations are noted,
	// and every other token is skipped one at a time.
	void ParseBody(FClassDecl& Decl, const std::string& BodyName, EAccess DefaultAccess, bool bNativeInterface)
	{
		EAccess Access = DefaultAccess;
		// Names of functions declared as Name_Implementation(...) in this body; after the body,
		// each UFUNCTION parsed here is marked if its _Implementation was seen, in either order.
		std::set<std::string> Implementations;
		// Only functions added by this body are marked, since a native interface body appends to a
		// declaration that already exists.
		const size_t FirstFunction = Decl.Functions.size();
		while (true)
		{
			const FToken& Token = Peek();
			if (Token.Type == ETokenType::EndOfFile)
			{
				Fail(bNativeInterface ? Decl.NativeInterfaceLine : Decl.Line,
					 "unterminated body of '" + BodyName + "': missing '}'");
			}
			if (Token.Is("}"))
			{
				Next();
				break;
			}
			if ((Token.Is("public") || Token.Is("protected") || Token.Is("private")) && Peek(1).Is(":"))
			{
				Access = Token.Is("public")		 ? EAccess::Public
						 : Token.Is("protected") ? EAccess::Protected
												 : EAccess::Private;
				Next();
				Next();
			}
			else if (IsGeneratedBodyMacro(Token))
			{
				ParseGeneratedBody(Decl, BodyName, bNativeInterface, Access);
			}
			else if (Token.Is("UPROPERTY"))
			{
				// The UINTERFACE and its I-class share one declaration with Kind Interface, so
				// properties are rejected in both bodies.
				if (Decl.Kind == ETypeKind::Interface)
				{
					Fail(Token.Line, "interface '" + BodyName + "' cannot have UPROPERTY members");
				}
				ParseProperty(Decl, Access);
			}
			else if (Token.Is("UFUNCTION"))
			{
				if (Decl.Kind == ETypeKind::Struct)
				{
					Fail(Token.Line, "USTRUCT '" + Decl.Name + "' cannot have UFUNCTION members");
				}
				// Interface functions belong in the I-class; in the UINTERFACE body itself they
				// are rejected.
				if (Decl.Kind == ETypeKind::Interface && !bNativeInterface)
				{
					Fail(Token.Line, "declare the functions of interface '" + Decl.Name + "' in '" +
										 Decl.NativeInterfaceName + "'");
				}
				ParseFunction(Decl, Access, bNativeInterface);
			}
			else if (IsReflectionMacro(Token))
			{
				Fail(Token.Line, "'" + Token.Text + "' cannot be used inside '" + BodyName + "'");
			}
			else if (Token.Is("{"))
			{
				SkipNestedBlock("'" + BodyName + "'");
			}
			else if (Token.IsIdentifier() && Token.Text == BodyName && Peek(1).Is("(") && !bNativeInterface)
			{
				// A token equal to the body's name and followed by '(' is a constructor; native
				// interface bodies skip this check.
				NoteConstructor(Decl);
			}
			else if (Token.IsIdentifier() && EndsWith(Token.Text, "_Implementation") && Peek(1).Is("("))
			{
				// Only the base name is stored, e.g. "OnHit_Implementation" records OnHit.
				Implementations.insert(
					Token.Text.substr(0, Token.Text.size() - std::string_view("_Implementation").size()));
				Next();
			}
			else
			{
				// Skipping the next token as well keeps "~UFoo(" from matching the constructor
				// branch and keeps the names after "::" or "operator" from being read as
				// constructors or _Implementation declarations.
				if (Token.Is("~") || Token.Is("::") || Token.Is("operator"))
				{
					Next(); // keeps a destructor or qualified name from reading as a constructor
				}
				Next();
			}
		}
		for (size_t Index = FirstFunction; Index < Decl.Functions.size(); ++Index)
		{
			FFunctionDecl& Function = Decl.Functions[Index];
			// count yields 0 or 1 because the set holds each name once.
			Function.bImplementationDeclared = Implementations.count(Function.Name) != 0;
		}
	}

	// Consumes GENERATED_*_BODY(), records its line and sets which kind of generated body the type
	// has. Access is passed by reference because the macro changes the access of the members that
	// follow.
	void ParseGeneratedBody(FClassDecl& Decl, const std::string& BodyName, bool bNativeInterface, EAccess& Access)
	{
		const FToken& Macro = Next();
		if (!Peek().Is("(") || !Peek(1).Is(")"))
		{
			Fail(Macro.Line, "expected '()' after " + Macro.Text);
		}
		Next();
		Next();
		int& Line = bNativeInterface ? Decl.NativeInterfaceGeneratedBodyLine : Decl.GeneratedBodyLine;
		// A second generated-body macro in one body is an error; the UINTERFACE and its I-class
		// keep separate line fields, so each may have one.
		if (Line != 0)
		{
			Fail(Macro.Line, "'" + BodyName + "' has more than one " + Macro.Text + "()");
		}
		Line = Macro.Line;
		if (bNativeInterface)
		{
			if (!Macro.Is("GENERATED_BODY") && !Macro.Is("GENERATED_IINTERFACE_BODY"))
			{
				Fail(Macro.Line, Macro.Text + " cannot be used in native interface '" + BodyName + "'");
			}
			Decl.bNativeInterfaceLegacyBody = Macro.Is("GENERATED_IINTERFACE_BODY");
			// In an I-class, GENERATED_IINTERFACE_BODY leaves the following members public and
			// GENERATED_BODY leaves them private.
			Access = Decl.bNativeInterfaceLegacyBody ? EAccess::Public : EAccess::Private;
			return;
		}
		const bool bStruct = Decl.Kind == ETypeKind::Struct;
		// GENERATED_BODY makes the following members private in a class or interface, while a
		// struct keeps its current access.
		if (Macro.Is("GENERATED_BODY"))
		{
			Decl.GeneratedBody = EGeneratedBodyKind::GeneratedBody;
			if (!bStruct)
			{
				Access = EAccess::Private;
			}
		}
		else if (Macro.Is("GENERATED_USTRUCT_BODY") && bStruct)
		{
			Decl.GeneratedBody = EGeneratedBodyKind::GeneratedStructBody;
		}
		else if ((Macro.Is("GENERATED_UCLASS_BODY") && Decl.Kind == ETypeKind::Class) ||
				 (Macro.Is("GENERATED_UINTERFACE_BODY") && Decl.Kind == ETypeKind::Interface))
		{
			// The legacy class and interface bodies count as declaring the FObjectInitializer
			// constructor and make the following members public.
			Decl.GeneratedBody = EGeneratedBodyKind::GeneratedClassBody;
			Decl.bHasObjectInitializerConstructor = true;
			Access = EAccess::Public;
		}
		else
		{
			Fail(Macro.Line, Macro.Text + " cannot be used in '" + BodyName + "'");
		}
	}

	// Records which constructors the class declares itself; the generated body supplies the missing one.
	void NoteConstructor(FClassDecl& Decl)
	{
		// Called with the cursor on the constructor's name; afterwards Pos is just past the
		// parameter list's ')', leaving any initializer list or body to ParseBody's usual
		// skipping.
		Next(); // name
		const size_t Open = Pos;
		int Depth = 0;
		size_t Close = Open;
		for (; Close < File.Tokens.size(); ++Close)
		{
			const FToken& Token = File.Tokens[Close];
			if (Token.Type == ETokenType::EndOfFile)
			{
				Fail(File.Tokens[Open].Line, "unbalanced '(' in '" + Decl.Name + "'");
			}
			if (Token.Is("("))
			{
				++Depth;
			}
			else if (Token.Is(")") && --Depth == 0)
			{
				break;
			}
		}
		const auto Params = SplitParameters(Open + 1, Close);
		// No parameters or "(void)" mark a default constructor; a single parameter mentioning
		// FObjectInitializer anywhere, e.g. "const FObjectInitializer& Init", marks the
		// initializer constructor, and other constructors record nothing.
		if (Params.empty())
		{
			Decl.bHasDefaultConstructor = true;
		}
		else if (Params.size() == 1)
		{
			for (size_t Index = Params[0].first; Index < Params[0].second; ++Index)
			{
				if (File.Tokens[Index].Is("FObjectInitializer"))
				{
					Decl.bHasObjectInitializerConstructor = true;
					break;
				}
			}
		}
		Pos = Close + 1;
	}

	// Reads UPROPERTY(...) and the member declaration up to its ';', then splits the declaration
	// into type, name and optional initializer.
	void ParseProperty(FClassDecl& Decl, EAccess Access)
	{
		const FToken& Macro = Next();
		const std::vector<FSpecifier> Specifiers = ParseSpecifiers(Macro);
		const size_t Begin = Pos;
		int Depth = 0;
		while (true)
		{
			const FToken& Token = Peek();
			// A '}' at depth 0 means the class body ended before any ';', so the declaration is
			// unterminated.
			if (Token.Type == ETokenType::EndOfFile || (Depth == 0 && Token.Is("}")))
			{
				Fail(Macro.Line, "expected ';' after the UPROPERTY declaration");
			}
			if (Depth == 0 && IsReflectionMacro(Token))
			{
				Fail(Macro.Line, "UPROPERTY must be followed by a member declaration, found '" + Token.Text + "'");
			}
			if (Depth == 0 && Token.Is(";"))
			{
				break;
			}
			// Round, square and curly brackets are counted so a ';' inside a brace initializer
			// does not end the scan.
			if (Token.Is("(") || Token.Is("[") || Token.Is("{"))
			{
				++Depth;
			}
			else if (Token.Is(")") || Token.Is("]") || Token.Is("}"))
			{
				--Depth;
			}
			Next();
		}
		const size_t End = Pos;
		Next(); // ';'

		size_t DeclEnd = End;
		int AngleDepth = 0;
		// Only angle brackets are counted here, so an '=' inside template arguments does not end
		// the declaration; the first '=' or '{' outside them starts the initializer.
		// "TArray<int32> Values = {};" gives type TArray<int32> and name Values.
		for (size_t Index = Begin; Index < End; ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			if (Token.Is("<"))
			{
				++AngleDepth;
			}
			else if (Token.Is(">"))
			{
				--AngleDepth;
			}
			else if (AngleDepth == 0 && (Token.Is("=") || Token.Is("{")))
			{
				DeclEnd = Index;
				break;
			}
			else if (AngleDepth == 0 && Token.Is("("))
			{
				// A '(' before any initializer means the declaration is a function.
				Fail(Macro.Line, "UPROPERTY cannot be used on a function; use UFUNCTION");
			}
			else if (AngleDepth == 0 && Token.Is("["))
			{
				Fail(Token.Line, "static array members cannot be reflected");
			}
			else if (AngleDepth == 0 && Token.Is(":"))
			{
				Fail(Token.Line, "bitfield members cannot be reflected; use bool");
			}
			else if (Token.Is("static"))
			{
				// static is rejected wherever it appears in the declaration, even inside template
				// arguments.
				Fail(Token.Line, "static members cannot be reflected");
			}
		}
		size_t TypeBegin = Begin;
		// mutable affects only C++ constness, so the type starts after it.
		while (TypeBegin < DeclEnd && File.Tokens[TypeBegin].Is("mutable"))
		{
			++TypeBegin;
		}
		if (DeclEnd - TypeBegin < 2 || !File.Tokens[DeclEnd - 1].IsIdentifier())
		{
			Fail(Macro.Line, "malformed UPROPERTY declaration: expected a type and a name");
		}
		FPropertyDecl Property;
		Property.Name = File.Tokens[DeclEnd - 1].Text;
		Property.Line = File.Tokens[DeclEnd - 1].Line;
		Property.Access = Access;
		Property.Type = ParseType(TypeBegin, DeclEnd - 1, ETypeUse::Property, "property '" + Property.Name + "'").Type;
		// Specifiers come before the comment so that a ToolTip given in meta wins.
		ApplyPropertySpecifiers(Property, Specifiers, Macro);
		ApplyComment(Property.Meta, Macro.Comment);
		// Property names must be unique within the type, across all of its access sections.
		for (const FPropertyDecl& Other : Decl.Properties)
		{
			if (Other.Name == Property.Name)
			{
				Fail(Property.Line, "'" + Decl.Name + "' already has a property named '" + Property.Name + "'");
			}
		}
		Decl.Properties.push_back(std::move(Property));
	}

	// Turns the UPROPERTY specifiers into Property.Flags and meta. Each key is tried against both
	// tables; at most one edit or visibility specifier is allowed, and BlueprintReadWrite and
	// BlueprintReadOnly exclude each other.
	void ApplyPropertySpecifiers(FPropertyDecl& Property, const std::vector<FSpecifier>& Specifiers,
								 const FToken& Macro)
	{
		static const std::vector<std::pair<const char*, uint64_t>> EditSpecifiers = {
			{"EditAnywhere", PropertyFlags::Edit},
			{"EditDefaultsOnly", PropertyFlags::Edit | PropertyFlags::DisableEditOnInstance},
			{"EditInstanceOnly", PropertyFlags::Edit | PropertyFlags::DisableEditOnTemplate},
			{"VisibleAnywhere", PropertyFlags::Edit | PropertyFlags::EditConst},
			{"VisibleDefaultsOnly",
			 PropertyFlags::Edit | PropertyFlags::EditConst | PropertyFlags::DisableEditOnInstance},
			{"VisibleInstanceOnly",
			 PropertyFlags::Edit | PropertyFlags::EditConst | PropertyFlags::DisableEditOnTemplate},
		};
		static const std::vector<std::pair<const char*, uint64_t>> FlagSpecifiers = {
			{"BlueprintReadWrite", PropertyFlags::BlueprintVisible},
			{"BlueprintReadOnly", PropertyFlags::BlueprintVisible | PropertyFlags::BlueprintReadOnly},
			{"BlueprintAssignable", PropertyFlags::BlueprintAssignable},
			{"BlueprintCallable", PropertyFlags::BlueprintCallable},
			{"Transient", PropertyFlags::Transient},
			{"SaveGame", PropertyFlags::SaveGame},
			{"Config", PropertyFlags::Config},
			{"Instanced",
			 PropertyFlags::PersistentInstance | PropertyFlags::ExportObject | PropertyFlags::InstancedReference},
		};
		std::string EditSpecifier;
		std::string BlueprintSpecifier;
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (ApplyCommonSpecifier(Specifier, Macro, Property.Meta, true))
			{
				continue;
			}
			bool bKnown = false;
			for (const auto& [Name, Flags] : EditSpecifiers)
			{
				if (EqualsNoCase(Specifier.Key, Name))
				{
					RequireNoValue(Specifier, Macro);
					// E.g. EditAnywhere together with VisibleAnywhere fails here, and the message
					// names both.
					if (!EditSpecifier.empty())
					{
						Fail(Specifier.Line, "property '" + Property.Name + "' has both " + EditSpecifier + " and " +
												 Name + "; only one edit or visibility specifier is allowed");
					}
					EditSpecifier = Name;
					Property.Flags |= Flags;
					bKnown = true;
				}
			}
			for (const auto& [Name, Flags] : FlagSpecifiers)
			{
				if (EqualsNoCase(Specifier.Key, Name))
				{
					RequireNoValue(Specifier, Macro);
					const bool bBlueprintAccess =
						EqualsNoCase(Name, "BlueprintReadWrite") || EqualsNoCase(Name, "BlueprintReadOnly");
					if (bBlueprintAccess)
					{
						if (!BlueprintSpecifier.empty())
						{
							Fail(Specifier.Line,
								 "property '" + Property.Name + "' has both " + BlueprintSpecifier + " and " + Name);
						}
						BlueprintSpecifier = Name;
					}
					Property.Flags |= Flags;
					// Instanced also sets the EditInline meta to "true".
					if (EqualsNoCase(Name, "Instanced"))
					{
						Property.Meta.Set("EditInline", "true");
					}
					bKnown = true;
				}
			}
			if (!bKnown)
			{
				FailUnknownSpecifier(Specifier, Macro);
			}
		}
		// The wrapper and access flags are added after the specifiers and do not depend on them.
		Property.Flags |= WrapperFlag(Property.Type);
		switch (Property.Access)
		{
			case EAccess::Public:
				Property.Flags |= PropertyFlags::NativeAccessSpecifierPublic;
				break;
			case EAccess::Protected:
				// Protected members get both the native-access flag and the Protected flag.
				Property.Flags |= PropertyFlags::NativeAccessSpecifierProtected | PropertyFlags::Protected;
				break;
			case EAccess::Private:
				Property.Flags |= PropertyFlags::NativeAccessSpecifierPrivate;
				break;
		}
		// Blueprint access to a private member needs AllowPrivateAccess in meta; only the key's
		// presence is checked, not its value.
		if (Property.Access == EAccess::Private && !BlueprintSpecifier.empty() &&
			!Property.Meta.Has("AllowPrivateAccess"))
		{
			Fail(Property.Line, BlueprintSpecifier + " cannot be used on private member '" + Property.Name +
									"' without meta=(AllowPrivateAccess=\"true\")");
		}
		// Instanced needs an object reference or an array of them; Inner.front() exists for every
		// Array type because ParseTypeName pushes the element.
		if ((Property.Flags & PropertyFlags::InstancedReference) && Property.Type.Kind != EPropertyKind::Object &&
			!(Property.Type.Kind == EPropertyKind::Array && Property.Type.Inner.front().Kind == EPropertyKind::Object))
		{
			Fail(Property.Line, "Instanced is only allowed on object references ('" + Property.Name + "')");
		}
	}

	// Reads UFUNCTION(...) and the declaration after it, skipping any inline body, then splits the
	// declaration into leading keywords, return type, name, parameters and trailing qualifiers.
	// "virtual int32 GetCount() const override;" gives name GetCount, return int32, bVirtual and
	// bConst.
	void ParseFunction(FClassDecl& Decl, EAccess Access, bool bNativeInterface)
	{
		const FToken& Macro = Next();
		const std::vector<FSpecifier> Specifiers = ParseSpecifiers(Macro);
		const size_t Begin = Pos;
		int Depth = 0;
		while (true)
		{
			const FToken& Token = Peek();
			if (Token.Type == ETokenType::EndOfFile || (Depth == 0 && Token.Is("}")))
			{
				Fail(Macro.Line, "UFUNCTION must be followed by a function declaration");
			}
			if (Depth == 0 && IsReflectionMacro(Token) && !Token.Is("UPARAM"))
			{
				Fail(Macro.Line, "UFUNCTION must be followed by a function declaration, found '" + Token.Text + "'");
			}
			if (Depth == 0 && (Token.Is(";") || Token.Is("{")))
			{
				break;
			}
			if (Token.Is("("))
			{
				++Depth;
			}
			else if (Token.Is(")"))
			{
				--Depth;
			}
			Next();
		}
		const size_t End = Pos;
		// An inline body is skipped whole with an optional ';' after it; otherwise the ';' is
		// consumed.
		if (Peek().Is("{"))
		{
			SkipNestedBlock("the body of a UFUNCTION");
			Match(";");
		}
		else
		{
			Next();
		}

		// The first '(' opens the parameter list, and the identifier before it is the function's
		// name.
		size_t Open = End;
		for (size_t Index = Begin; Index < End; ++Index)
		{
			if (File.Tokens[Index].Is("("))
			{
				Open = Index;
				break;
			}
		}
		if (Open == End || Open == Begin || !File.Tokens[Open - 1].IsIdentifier())
		{
			Fail(Macro.Line, "UFUNCTION must be followed by a function declaration");
		}
		size_t Close = Open;
		Depth = 0;
		// Close lands on the ')' that matches Open; the tokens between it and End are the
		// qualifiers checked below.
		for (; Close < End; ++Close)
		{
			if (File.Tokens[Close].Is("("))
			{
				++Depth;
			}
			else if (File.Tokens[Close].Is(")") && --Depth == 0)
			{
				break;
			}
		}

		FFunctionDecl Function;
		Function.Name = File.Tokens[Open - 1].Text;
		Function.Line = File.Tokens[Open - 1].Line;
		Function.Access = Access;
		size_t ReturnBegin = Begin;
		// Leading virtual, static, inline, FORCEINLINE, FORCENOINLINE and _API macros are
		// stripped; the tokens left before the name are the return type, which must not be empty.
		while (ReturnBegin < Open - 1)
		{
			const FToken& Token = File.Tokens[ReturnBegin];
			if (Token.Is("virtual"))
			{
				Function.bVirtual = true;
			}
			else if (Token.Is("static"))
			{
				Function.bStatic = true;
			}
			else if (!(Token.Is("inline") || Token.Is("FORCEINLINE") || Token.Is("FORCENOINLINE") ||
					   (Token.IsIdentifier() && EndsWith(Token.Text, "_API"))))
			{
				break;
			}
			++ReturnBegin;
		}
		if (ReturnBegin == Open - 1)
		{
			Fail(Function.Line, "UFUNCTION '" + Function.Name + "' needs a return type");
		}
		for (size_t Index = Close + 1; Index < End; ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			if (Token.Is("const"))
			{
				Function.bConst = true;
			}
			else if (Token.Is("override") || Token.Is("final"))
			{
				// override or final mark the function virtual even without the virtual keyword.
				Function.bVirtual = true;
			}
			else if (Token.Is("="))
			{
				Fail(Token.Line, "UFUNCTION '" + Function.Name + "' cannot be pure, defaulted or deleted");
			}
			else if (!Token.Is("noexcept"))
			{
				Fail(Token.Line, "unexpected '" + Token.Text + "' after the parameters of '" + Function.Name + "'");
			}
		}

		// Only a return type of exactly 'void' means there is no ReturnValue.
		const bool bVoid = Open - 1 - ReturnBegin == 1 && File.Tokens[ReturnBegin].Is("void");
		if (!bVoid)
		{
			Function.Return = MakeReturnParam(ReturnBegin, Open - 1, Function.Name);
		}
		size_t Number = 1;
		// Parameters are numbered from 1 for messages, and each new one is compared with those
		// before it.
		for (const auto& [ParamBegin, ParamEnd] : SplitParameters(Open + 1, Close))
		{
			Function.Params.push_back(ParseParameter(ParamBegin, ParamEnd, Function.Name, Number++));
			for (size_t Index = 0; Index + 1 < Function.Params.size(); ++Index)
			{
				if (Function.Params[Index].Name == Function.Params.back().Name)
				{
					Fail(Function.Params.back().Line, "duplicate parameter '" + Function.Params.back().Name + "'");
				}
			}
		}
		// Specifiers are applied after the parameters because the flags depend on out parameters
		// and defaults.
		ApplyFunctionSpecifiers(Function, Specifiers, Macro);
		for (const FParamDecl& Param : Function.Params)
		{
			if (Param.Default)
			{
				// E.g. a parameter "int32 Count = 5" stores CPP_Default_Count with the value "5".
				Function.Meta.Set("CPP_Default_" + Param.Name, *Param.Default);
			}
		}
		ApplyComment(Function.Meta, Macro.Comment);
		// IsEvent is called only after ApplyFunctionSpecifiers has set the function's flags.
		if (bNativeInterface && !Function.IsEvent())
		{
			Fail(Function.Line, "function '" + Function.Name + "' of interface '" + Decl.NativeInterfaceName +
									"' must be a BlueprintNativeEvent or BlueprintImplementableEvent");
		}
		// A second UFUNCTION with the same name in the same declaration fails, so overloads are
		// rejected.
		for (const FFunctionDecl& Other : Decl.Functions)
		{
			if (Other.Name == Function.Name)
			{
				Fail(Function.Line, "'" + Decl.Name + "' already has a UFUNCTION named '" + Function.Name + "'");
			}
		}
		Decl.Functions.push_back(std::move(Function));
	}

	// Computes Function.Flags from the specifiers, the declaration's qualifiers, its access and
	// its parameters.
	void ApplyFunctionSpecifiers(FFunctionDecl& Function, const std::vector<FSpecifier>& Specifiers,
								 const FToken& Macro)
	{
		bool bImplementable = false;
		bool bNativeEvent = false;
		bool bCallable = false;
		bool bPure = false;
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (ApplyCommonSpecifier(Specifier, Macro, Function.Meta, true))
			{
				continue;
			}
			if (EqualsNoCase(Specifier.Key, "BlueprintCallable"))
			{
				RequireNoValue(Specifier, Macro);
				bCallable = true;
			}
			else if (EqualsNoCase(Specifier.Key, "BlueprintPure"))
			{
				RequireNoValue(Specifier, Macro);
				bCallable = true;
				bPure = true;
			}
			else if (EqualsNoCase(Specifier.Key, "BlueprintImplementableEvent"))
			{
				RequireNoValue(Specifier, Macro);
				bImplementable = true;
			}
			else if (EqualsNoCase(Specifier.Key, "BlueprintNativeEvent"))
			{
				RequireNoValue(Specifier, Macro);
				bNativeEvent = true;
			}
			else
			{
				FailUnknownSpecifier(Specifier, Macro);
			}
		}
		if (bImplementable && bNativeEvent)
		{
			Fail(Macro.Line,
				 "'" + Function.Name + "' cannot be both BlueprintImplementableEvent and BlueprintNativeEvent");
		}
		// Blueprint events cannot be virtual or static; for native events the message points to
		// making Name_Implementation virtual instead.
		if ((bImplementable || bNativeEvent) && Function.bVirtual)
		{
			Fail(Function.Line,
				 std::string(bImplementable ? "BlueprintImplementableEvent" : "BlueprintNativeEvent") + " '" +
					 Function.Name + "' must not be virtual" +
					 (bNativeEvent ? "; make " + Function.Name + "_Implementation virtual instead" : ""));
		}
		if ((bImplementable || bNativeEvent) && Function.bStatic)
		{
			Fail(Function.Line, "Blueprint event '" + Function.Name + "' cannot be static");
		}
		uint32_t Flags = 0;
		// Every function except a BlueprintImplementableEvent gets Native.
		if (!bImplementable)
		{
			Flags |= FunctionFlags::Native;
		}
		if (bImplementable || bNativeEvent)
		{
			Flags |= FunctionFlags::Event | FunctionFlags::BlueprintEvent;
		}
		if (bCallable)
		{
			Flags |= FunctionFlags::BlueprintCallable;
		}
		// A const BlueprintCallable function becomes pure as well, e.g. BlueprintCallable on
		// "int32 GetCount() const".
		if (bPure || (bCallable && Function.bConst))
		{
			Flags |= FunctionFlags::BlueprintPure;
		}
		if (Function.bConst)
		{
			Flags |= FunctionFlags::Const;
		}
		// Static functions get Static and Final; non-static functions that are neither virtual nor
		// events get Final, while virtual ones and events do not.
		if (Function.bStatic)
		{
			Flags |= FunctionFlags::Static | FunctionFlags::Final;
		}
		else if (!Function.bVirtual && !bImplementable && !bNativeEvent)
		{
			Flags |= FunctionFlags::Final;
		}
		switch (Function.Access)
		{
			case EAccess::Public:
				Flags |= FunctionFlags::Public;
				break;
			case EAccess::Protected:
				Flags |= FunctionFlags::Protected;
				break;
			case EAccess::Private:
				Flags |= FunctionFlags::Private;
				break;
		}
		// HasOutParms and HasDefaults summarise the parameters parsed earlier; non-const reference
		// parameters count as outputs.
		bool bHasOut = false;
		bool bHasDefaults = false;
		for (const FParamDecl& Param : Function.Params)
		{
			bHasOut |= (Param.Flags & PropertyFlags::OutParm) != 0;
			bHasDefaults |= Param.Default.has_value();
		}
		if (bHasOut)
		{
			Flags |= FunctionFlags::HasOutParms;
		}
		if (bHasDefaults)
		{
			Flags |= FunctionFlags::HasDefaults;
		}
		Function.Flags = Flags;
	}

	// Interfaces start as Interface and Abstract before any specifier is read; Category is not
	// accepted on classes.
	void ApplyClassSpecifiers(FClassDecl& Decl, const std::vector<FSpecifier>& Specifiers, const FToken& Macro)
	{
		if (Decl.Kind == ETypeKind::Interface)
		{
			Decl.Flags |= ClassFlags::Interface | ClassFlags::Abstract;
		}
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (ApplyCommonSpecifier(Specifier, Macro, Decl.Meta, false))
			{
				continue;
			}
			const std::string& Key = Specifier.Key;
			if (EqualsNoCase(Key, "Blueprintable"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Meta.Set("IsBlueprintBase", "true");
				Decl.Meta.Set("BlueprintType", "true");
			}
			else if (EqualsNoCase(Key, "NotBlueprintable"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Meta.Set("IsBlueprintBase", "false");
			}
			else if (EqualsNoCase(Key, "BlueprintType"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Meta.Set("BlueprintType", "true");
			}
			else if (EqualsNoCase(Key, "Abstract"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::Abstract;
			}
			else if (EqualsNoCase(Key, "MinimalAPI"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::MinimalAPI;
			}
			else if (EqualsNoCase(Key, "DefaultToInstanced") && Decl.Kind == ETypeKind::Class)
			{
				// This and the specifiers below apply only to UCLASS; on UINTERFACE they fall
				// through to the unknown-specifier error.
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::DefaultToInstanced;
			}
			else if (EqualsNoCase(Key, "Transient") && Decl.Kind == ETypeKind::Class)
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::Transient;
			}
			else if (EqualsNoCase(Key, "EditInlineNew") && Decl.Kind == ETypeKind::Class)
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::EditInlineNew;
			}
			else if (EqualsNoCase(Key, "NotPlaceable") && Decl.Kind == ETypeKind::Class)
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::NotPlaceable;
			}
			else if (EqualsNoCase(Key, "Config") && Decl.Kind == ETypeKind::Class)
			{
				// Config=Name stores the section name and sets the Config flag.
				Decl.ConfigName = RequireValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::Config;
			}
			else if (EqualsNoCase(Key, "DefaultConfig") && Decl.Kind == ETypeKind::Class)
			{
				RequireNoValue(Specifier, Macro);
				Decl.Flags |= ClassFlags::DefaultConfig;
			}
			else if (EqualsNoCase(Key, "ClassGroup") && Decl.Kind == ETypeKind::Class)
			{
				// ClassGroup accepts a single value or a list joined with spaces:
				// ClassGroup=(Audio, Common) stores "Audio Common".
				std::string Groups;
				if (Specifier.List)
				{
					for (const FSpecifierValue& Group : *Specifier.List)
					{
						Groups += (Groups.empty() ? "" : " ") + Group.Key;
					}
				}
				else
				{
					Groups = RequireValue(Specifier, Macro);
				}
				Decl.Meta.Set("ClassGroupNames", Groups);
			}
			else
			{
				FailUnknownSpecifier(Specifier, Macro);
			}
		}
	}

	// Structs accept only meta and BlueprintType.
	void ApplyStructSpecifiers(FClassDecl& Decl, const std::vector<FSpecifier>& Specifiers, const FToken& Macro)
	{
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (ApplyCommonSpecifier(Specifier, Macro, Decl.Meta, false))
			{
				continue;
			}
			if (EqualsNoCase(Specifier.Key, "BlueprintType"))
			{
				RequireNoValue(Specifier, Macro);
				Decl.Meta.Set("BlueprintType", "true");
			}
			else
			{
				FailUnknownSpecifier(Specifier, Macro);
			}
		}
	}

	// Reads UENUM(...), the enum head and its enumerators. Scoped enums must have exactly uint8 as
	// underlying type, and plain enums just need some underlying type.
	void ParseEnum()
	{
		const FToken& Macro = Next();
		const std::vector<FSpecifier> Specifiers = ParseSpecifiers(Macro);
		if (!Peek().Is("enum"))
		{
			Fail(Peek().Line, "UENUM must be followed by an enum declaration, found " + Describe(Peek()));
		}
		FEnumDecl Enum;
		Enum.Line = Next().Line;
		// 'enum class' and 'enum struct' both make the enum scoped.
		Enum.bScoped = Match("class") || Match("struct");
		Enum.Name = ExpectIdentifier("the name of the enum after UENUM").Text;
		if (Match(":"))
		{
			while (!AtEnd() && !Peek().Is("{") && !Peek().Is(";"))
			{
				// The underlying type is joined with single spaces, so ": unsigned char" gives
				// "unsigned char".
				Enum.UnderlyingType += (Enum.UnderlyingType.empty() ? "" : " ") + Next().Text;
			}
		}
		if (!HasTypePrefix(Enum.Name, "E"))
		{
			Fail(Enum.Line, "UENUM '" + Enum.Name + "' must be named with an E prefix");
		}
		// "enum class EFoo : int32" and "enum EFoo" fail here, while "enum class EFoo : uint8" and
		// "enum EFoo : int" pass.
		if ((Enum.bScoped && Enum.UnderlyingType != "uint8") || Enum.UnderlyingType.empty())
		{
			Fail(Enum.Line, "UENUM '" + Enum.Name + "' must be declared as 'enum class " + Enum.Name +
								" : uint8' (or, used through TEnumAsByte, 'enum " + Enum.Name + " : int')");
		}
		if (Peek().Is(";"))
		{
			Fail(Enum.Line,
				 "UENUM '" + Enum.Name + "' needs its enumerators; an opaque declaration cannot be reflected");
		}
		Expect("{", "to open the enumerators of '" + Enum.Name + "'");
		// Specifiers are applied only after the '{' has been confirmed.
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (ApplyCommonSpecifier(Specifier, Macro, Enum.Meta, false))
			{
				continue;
			}
			if (EqualsNoCase(Specifier.Key, "BlueprintType"))
			{
				RequireNoValue(Specifier, Macro);
				Enum.Meta.Set("BlueprintType", "true");
			}
			else
			{
				FailUnknownSpecifier(Specifier, Macro);
			}
		}
		ApplyComment(Enum.Meta, Macro.Comment);

		// Values continue from the previous enumerator as in C++: A, B = 5, C gives 0, 5 and 6.
		int64_t NextValue = 0;
		while (!Peek().Is("}"))
		{
			const FToken& NameToken = Peek();
			if (!NameToken.IsIdentifier() || IsReflectionMacro(NameToken))
			{
				Fail(NameToken.Line, "expected an enumerator of '" + Enum.Name + "', found " + Describe(NameToken));
			}
			Next();
			FEnumeratorDecl Enumerator;
			Enumerator.Name = NameToken.Text;
			Enumerator.Line = NameToken.Line;
			Enumerator.Value = NextValue;
			if (Match("="))
			{
				Enumerator.Value = ParseEnumeratorValue(Enum, Enumerator);
			}
			if (Peek().Is("UMETA"))
			{
				const FToken& Meta = Next();
				for (const FSpecifier& Specifier : ParseSpecifiers(Meta))
				{
					// UMETA entries take single values, and a key without a value is stored as "".
					if (Specifier.List)
					{
						Fail(Specifier.Line, "'" + Specifier.Key + "' in UMETA takes a single value");
					}
					Enumerator.Meta.Set(Specifier.Key, Specifier.Value.value_or(""));
				}
			}
			// The enumerator's own comment becomes its ToolTip unless UMETA already set one.
			ApplyComment(Enumerator.Meta, NameToken.Comment);
			// Scoped enums are uint8, so each value must lie in 0..255; plain enums have no range
			// check here.
			if (Enum.bScoped && (Enumerator.Value < 0 || Enumerator.Value > 255))
			{
				Fail(Enumerator.Line, "value of '" + Enum.Name + "::" + Enumerator.Name + "' does not fit in uint8");
			}
			for (const FEnumeratorDecl& Other : Enum.Enumerators)
			{
				if (Other.Name == Enumerator.Name)
				{
					Fail(Enumerator.Line, "duplicate enumerator '" + Enumerator.Name + "' in '" + Enum.Name + "'");
				}
			}
			NextValue = Enumerator.Value + 1;
			Enum.Enumerators.push_back(std::move(Enumerator));
			// A trailing comma before '}' is accepted because the loop ends as soon as '}' is
			// next.
			if (!Match(","))
			{
				if (!Peek().Is("}"))
				{
					Fail(Peek().Line, "expected ',' or '}' after enumerator '" + Enum.Enumerators.back().Name +
										  "' of '" + Enum.Name + "', found " + Describe(Peek()));
				}
			}
		}
		Next(); // '}'
		Expect(";", "after the enumerators of '" + Enum.Name + "'");
		Result.Enums.push_back(std::move(Enum));
	}

	// Accepts a single integer literal with an optional leading '-': "= 0x10" gives 16 and "= -3"
	// gives -3, while the name of another enumerator fails.
	int64_t ParseEnumeratorValue(const FEnumDecl& Enum, const FEnumeratorDecl& Enumerator)
	{
		const bool bNegative = Match("-");
		const FToken& Token = Peek();
		std::string Digits = Token.Text;
		int Base = 10;
		if (Digits.size() > 2 && Digits[0] == '0' && (Digits[1] == 'x' || Digits[1] == 'X'))
		{
			Digits = Digits.substr(2);
			Base = 16;
		}
		int64_t Value = 0;
		const auto [Ptr, Error] = std::from_chars(Digits.data(), Digits.data() + Digits.size(), Value, Base);
		// A token that is not a number, a partial parse and an out-of-range literal all fail here.
		if (Token.Type != ETokenType::Number || Error != std::errc() || Ptr != Digits.data() + Digits.size())
		{
			Fail(Token.Line, "value of '" + Enum.Name + "::" + Enumerator.Name + "' must be an integer literal");
		}
		Next();
		return bNegative ? -Value : Value;
	}

	// Parses DECLARE_DYNAMIC_[MULTICAST_]DELEGATE[_<Count>Params](Name, Type1, Name1, ...). The
	// suffix after the macro stem picks the parameter count, which fixes how many comma-separated
	// arguments must follow.
	void ParseDelegate()
	{
		const FToken& Macro = Next();
		std::string_view Rest = std::string_view(Macro.Text).substr(std::string_view("DECLARE_DYNAMIC_").size());
		FDelegateDecl Delegate;
		Delegate.Line = Macro.Line;
		if (StartsWith(Rest, "MULTICAST_DELEGATE"))
		{
			Delegate.bMulticast = true;
			Rest.remove_prefix(std::string_view("MULTICAST_DELEGATE").size());
		}
		else if (StartsWith(Rest, "DELEGATE"))
		{
			Rest.remove_prefix(std::string_view("DELEGATE").size());
		}
		else
		{
			Fail(Macro.Line, "unknown delegate macro '" + Macro.Text + "'");
		}
		// DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams leaves "_TwoParams", giving 2 and so 5
		// expected arguments; an unknown suffix fails here.
		const auto Count = DelegateParamCounts().find(Rest);
		if (Count == DelegateParamCounts().end())
		{
			Fail(Macro.Line, "unknown delegate macro '" + Macro.Text + "'");
		}
		if (!Peek().Is("("))
		{
			Fail(Macro.Line, "expected '(' after " + Macro.Text);
		}
		const size_t Close = FindClosingParen(Pos, Macro);
		Delegate.EndLine = File.Tokens[Close].Line;
		std::vector<std::pair<size_t, size_t>> Arguments;
		int Depth = 0;
		size_t Start = Pos + 1;
		// Arguments are split at commas outside parentheses; only parentheses are counted for
		// nesting.
		for (size_t Index = Pos + 1; Index < Close; ++Index)
		{
			const FToken& Token = File.Tokens[Index];
			if (Token.Is("("))
			{
				++Depth;
			}
			else if (Token.Is(")"))
			{
				--Depth;
			}
			else if (Depth == 0 && Token.Is(","))
			{
				Arguments.emplace_back(Start, Index);
				Start = Index + 1;
			}
		}
		// An empty list "()" yields no arguments rather than one empty argument, so it fails the
		// count check below with "found 0".
		if (Start < Close || !Arguments.empty())
		{
			Arguments.emplace_back(Start, Close);
		}
		const size_t Expected = 1 + 2 * static_cast<size_t>(Count->second);
		if (Arguments.size() != Expected)
		{
			Fail(Macro.Line, Macro.Text + " expects " + std::to_string(Expected) + " arguments (name and " +
								 std::to_string(Count->second) + " type/name pairs), found " +
								 std::to_string(Arguments.size()));
		}
		size_t Argument = 0;
		const auto [NameBegin, NameEnd] = Arguments[Argument++];
		if (NameEnd - NameBegin != 1 || !File.Tokens[NameBegin].IsIdentifier())
		{
			Fail(Macro.Line, "expected the delegate's name as the first argument of " + Macro.Text);
		}
		Delegate.Name = File.Tokens[NameBegin].Text;
		if (!HasTypePrefix(Delegate.Name, "F"))
		{
			Fail(Macro.Line, "delegate '" + Delegate.Name + "' must be named with an F prefix");
		}
		for (int Index = 0; Index < Count->second; ++Index)
		{
			// Arguments alternate between a type and a name, and each name must be a single
			// identifier.
			const auto [TypeBegin, TypeEnd] = Arguments[Argument++];
			const auto [ParamNameBegin, ParamNameEnd] = Arguments[Argument++];
			if (ParamNameEnd - ParamNameBegin != 1 || !File.Tokens[ParamNameBegin].IsIdentifier())
			{
				Fail(Macro.Line, "parameter " + std::to_string(Index + 1) + " of delegate '" + Delegate.Name +
									 "' needs a type and a name");
			}
			FParamDecl Param;
			Param.Name = File.Tokens[ParamNameBegin].Text;
			Param.Line = File.Tokens[ParamNameBegin].Line;
			if (TypeBegin == TypeEnd)
			{
				Fail(Macro.Line, "parameter '" + Param.Name + "' of delegate '" + Delegate.Name + "' needs a type");
			}
			// Types follow the same rules as UFUNCTION parameters and get the same flags, with
			// UPARAM(ref) never set.
			const FParsedType Parsed = ParseType(TypeBegin, TypeEnd, ETypeUse::Parameter,
												 "parameter '" + Param.Name + "' of '" + Delegate.Name + "'");
			Param.Type = Parsed.Type;
			SetParameterFlags(Param, Parsed, false);
			for (const FParamDecl& Other : Delegate.Params)
			{
				if (Other.Name == Param.Name)
				{
					Fail(Macro.Line, "duplicate parameter '" + Param.Name + "' in delegate '" + Delegate.Name + "'");
				}
			}
			Delegate.Params.push_back(std::move(Param));
		}
		// Pos moves past the macro's ')', and a ';' after it is optional.
		Pos = Close + 1;
		Match(";");
		Result.Delegates.push_back(std::move(Delegate));
	}

	// Enforces the include rule for headers with reflected types: "<BaseName>.generated.h", in
	// quotes, must be present, must be the last #include, and must come before the first reflected
	// macro.
	void CheckGeneratedInclude()
	{
		if (!Result.HasReflectedTypes())
		{
			return;
		}
		const std::string Expected = Result.BaseName + ".generated.h";
		int FirstReflectedLine = 0;
		// The line of the first type or delegate macro is the limit that the generated include
		// must precede.
		for (const FToken& Token : File.Tokens)
		{
			if (IsTypeMacro(Token) || IsDelegateMacro(Token))
			{
				FirstReflectedLine = Token.Line;
				break;
			}
		}
		for (const FPreprocessorLine& Directive : File.Directives)
		{
			if (Directive.Directive != "include")
			{
				continue;
			}
			// Any #include seen after the generated one fails, which makes the generated one the
			// last.
			if (Result.GeneratedIncludeLine != 0)
			{
				Fail(Directive.Line,
					 "#include after \"" + Expected + "\"; the generated header must be the last #include");
			}
			const std::string& Argument = Directive.Argument;
			// The argument still carries its quotes, so "\"Foo.generated.h\"" matches for BaseName
			// Foo, while the angle-bracket form does not.
			if (Argument.size() >= Expected.size() + 2 && Argument.front() == '"' && Argument.back() == '"' &&
				std::string_view(Argument).substr(1, Argument.size() - 2) == Expected)
			{
				Result.GeneratedIncludeLine = Directive.Line;
				if (Directive.Line > FirstReflectedLine)
				{
					Fail(Directive.Line,
						 "\"" + Expected + "\" must be included before the first reflected declaration");
				}
			}
		}
		if (Result.GeneratedIncludeLine == 0)
		{
			Fail(FirstReflectedLine,
				 "missing #include \"" + Expected + "\"; it must be the last #include of the header");
		}
	}

	// Refers to the caller's path string; see the constructor.
	const std::string& Path;
	// The header's tokens and preprocessor directives, produced once in the constructor.
	FTokenizedFile File;
	// Index of the current token in File.Tokens, shared by every parse method.
	size_t Pos = 0;
	// Filled as declarations are parsed and moved out by Run.
	FParsedHeader Result;
};

// Resolves names that are known only once the whole module is parsed, recursing into array
// elements first. A struct type that names a dynamic delegate becomes Delegate or
// MulticastInlineDelegate, an enum type that names a plain enum is rejected, and names not found
// are left unchanged.
void ResolveType(FPropertyType& Type, const std::map<std::string, const FDelegateDecl*>& Delegates,
				 const std::map<std::string, const FEnumDecl*>& Enums, const std::string& Path, int Line,
				 const std::string& What)
{
	for (FPropertyType& Inner : Type.Inner)
	{
		ResolveType(Inner, Delegates, Enums, Path, Line, What);
	}
	if (Type.Kind == EPropertyKind::Struct)
	{
		if (auto Found = Delegates.find(Type.TypeName); Found != Delegates.end())
		{
			Type.Kind = Found->second->bMulticast ? EPropertyKind::MulticastInlineDelegate : EPropertyKind::Delegate;
		}
	}
	else if (Type.Kind == EPropertyKind::Enum)
	{
		if (auto Found = Enums.find(Type.TypeName); Found != Enums.end() && !Found->second->bScoped)
		{
			throw FHeaderToolError(Path, Line,
								   "'" + Type.TypeName + "' is a plain enum; use TEnumAsByte<" + Type.TypeName +
									   "> for " + What);
		}
	}
}
} // namespace

// Tokenizes and parses one header, throwing FHeaderToolError at the first problem.
FParsedHeader ParseHeader(const std::string& Path, std::string_view Source)
{
	FParser Parser(Path, Source);
	return Parser.Run();
}

// Makes two passes over a module's headers: the first records every declared name and base name
// and rejects duplicates, and the second resolves types in properties, functions and delegates
// against the collected delegates and enums. The maps hold pointers into the headers' declaration
// vectors, which are not resized during this call.
void ResolveModule(std::vector<FParsedHeader>& Headers)
{
	std::map<std::string, const FDelegateDecl*> Delegates;
	std::map<std::string, const FEnumDecl*> Enums;
	std::map<std::string, std::string> TypeHeaders;
	// TypeHeaders maps each name to "path:line" of its first declaration, so a duplicate's error
	// points at both places; delegates, enums, structs and classes share one namespace.
	auto Register = [&TypeHeaders](const std::string& Name, const FParsedHeader& Header, int Line)
	{
		auto [It, bInserted] = TypeHeaders.emplace(Name, Header.Path + ":" + std::to_string(Line));
		if (!bInserted)
		{
			throw FHeaderToolError(Header.Path, Line, "'" + Name + "' is already declared at " + It->second);
		}
	};
	std::map<std::string, std::string> BaseNames;
	for (const FParsedHeader& Header : Headers)
	{
		// Two headers with the same base name would get the same generated file names, so the
		// second one is rejected.
		auto [It, bInserted] = BaseNames.emplace(Header.BaseName, Header.Path);
		if (!bInserted)
		{
			throw FHeaderToolError(Header.Path, 1,
								   "header name '" + Header.BaseName + "' is also used by " + It->second +
									   "; generated files of one module need distinct header names");
		}
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			Register(Delegate.Name, Header, Delegate.Line);
			Delegates[Delegate.Name] = &Delegate;
		}
		for (const FEnumDecl& Enum : Header.Enums)
		{
			Register(Enum.Name, Header, Enum.Line);
			Enums[Enum.Name] = &Enum;
		}
		for (const FClassDecl& Struct : Header.Structs)
		{
			Register(Struct.Name, Header, Struct.Line);
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			Register(Class.Name, Header, Class.Line);
		}
	}
	// The second pass needs every header registered first, since a property may use a delegate or
	// enum declared in a later header.
	for (FParsedHeader& Header : Headers)
	{
		auto ResolveParams =
			[&](std::vector<FParamDecl>& Params, std::optional<FParamDecl>& Return, const std::string& Owner)
		{
			for (FParamDecl& Param : Params)
			{
				ResolveType(Param.Type, Delegates, Enums, Header.Path, Param.Line,
							"parameter '" + Param.Name + "' of '" + Owner + "'");
				// Multicast delegates may be properties but not function or delegate parameters.
				if (Param.Type.Kind == EPropertyKind::MulticastInlineDelegate)
				{
					throw FHeaderToolError(Header.Path, Param.Line,
										   "multicast delegate '" + Param.Type.TypeName +
											   "' cannot be passed as parameter '" + Param.Name + "'");
				}
			}
			if (Return)
			{
				ResolveType(Return->Type, Delegates, Enums, Header.Path, Return->Line,
							"the return value of '" + Owner + "'");
			}
		};
		auto ResolveClass = [&](FClassDecl& Decl)
		{
			for (FPropertyDecl& Property : Decl.Properties)
			{
				ResolveType(Property.Type, Delegates, Enums, Header.Path, Property.Line,
							"property '" + Property.Name + "'");
				// BlueprintAssignable and BlueprintCallable are checked here because a property is
				// known to be a delegate only after ResolveType.
				const bool bMulticast = Property.Type.Kind == EPropertyKind::MulticastInlineDelegate;
				if ((Property.Flags & PropertyFlags::BlueprintAssignable) && !bMulticast)
				{
					throw FHeaderToolError(Header.Path, Property.Line,
										   "BlueprintAssignable is only allowed on multicast delegate properties ('" +
											   Property.Name + "')");
				}
				if ((Property.Flags & PropertyFlags::BlueprintCallable) && !bMulticast)
				{
					throw FHeaderToolError(Header.Path, Property.Line,
										   "BlueprintCallable is only allowed on multicast delegate properties ('" +
											   Property.Name + "')");
				}
			}
			for (FFunctionDecl& Function : Decl.Functions)
			{
				ResolveParams(Function.Params, Function.Return, Function.Name);
			}
		};
		for (FClassDecl& Struct : Header.Structs)
		{
			ResolveClass(Struct);
		}
		for (FClassDecl& Class : Header.Classes)
		{
			ResolveClass(Class);
		}
		for (FDelegateDecl& Delegate : Header.Delegates)
		{
			// Delegates have no return value, so an empty optional is passed.
			std::optional<FParamDecl> NoReturn;
			ResolveParams(Delegate.Params, NoReturn, Delegate.Name);
		}
	}
}
