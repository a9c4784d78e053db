/*
 * Turns header text into a flat token list plus a separate list of preprocessor lines.
 * TokenizeHeader runs one FTokenizer over the source: each round first skips whitespace and
 * comments, collecting a comment block in PendingComment, then reads either a directive, when '#'
 * is first on its line, or one token, which takes the pending comment. Directives track '#if 0'
 * nesting in SkipDepth; while it is non-zero, tokens and directives are still read but discarded.
 * Line and bAtLineStart change only in Advance. UnquoteStringLiteral later turns a string token
 * back into its value.
 */
#include "Tokenizer.h"

#include "HeaderToolError.h"

#include <cctype>

namespace
{
bool IsIdentStart(char C)
{
	// The cast to unsigned char is needed because <cctype> functions are undefined for negative
	// values, which bytes above 0x7F give with a signed char.
	return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}

bool IsIdentChar(char C)
{
	return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

std::string TrimCopy(std::string_view Text)
{
	size_t Begin = 0;
	size_t End = Text.size();
	while (Begin < End && std::isspace(static_cast<unsigned char>(Text[Begin])))
	{
		++Begin;
	}
	while (End > Begin && std::isspace(static_cast<unsigned char>(Text[End - 1])))
	{
		--End;
	}
	return std::string(Text.substr(Begin, End - Begin));
}

// Strips "//", "/*", "*/" and the leading "*" of block comment lines, keeps the line structure.
std::string CleanCommentLine(std::string_view Line)
{
	std::string Text = TrimCopy(Line);
	if (Text.rfind("///", 0) == 0)
	{
		Text.erase(0, 3);
	}
	else if (Text.rfind("//", 0) == 0)
	{
		Text.erase(0, 2);
	}
	else if (Text.rfind("/**", 0) == 0)
	{
		Text.erase(0, 3);
	}
	else if (Text.rfind("/*", 0) == 0)
	{
		Text.erase(0, 2);
	}
	if (Text.size() >= 2 && Text.compare(Text.size() - 2, 2, "*/") == 0)
	{
		Text.erase(Text.size() - 2);
	}
	Text = TrimCopy(Text);
	// The middle line of a block comment, " * Detail", becomes "Detail".
	if (!Text.empty() && Text[0] == '*')
	{
		Text = TrimCopy(std::string_view(Text).substr(1));
	}
	return Text;
}

class FTokenizer
{
public:
	FTokenizer(const std::string& InFilePath, std::string_view InSource) : FilePath(InFilePath), Source(InSource) {}

	// Single pass that returns the tokens followed by an EndOfFile token on the last line, and
	// throws if an '#if 0' is still open at the end.
	FTokenizedFile Run()
	{
		while (true)
		{
			SkipSpaceAndComments();
			if (Pos >= Source.size())
			{
				break;
			}
			const char C = Source[Pos];
			// bAtLineStart survives whitespace and comments, so a directive is still recognized
			// after indentation.
			if (C == '#' && bAtLineStart)
			{
				ReadDirective();
				continue;
			}
			bAtLineStart = false;
			FToken Token;
			Token.Line = Line;
			if (SkipDepth == 0)
			{
				Token.Comment = std::move(PendingComment);
			}
			// Cleared in both branches, so a comment attaches to at most one token, and one inside
			// a skipped block never reaches the code after '#endif'.
			PendingComment.clear();
			// Tokens are read even while skipping, so literals inside '#if 0' move Pos and Line
			// past their quotes correctly.
			ReadToken(Token);
			if (SkipDepth == 0)
			{
				Result.Tokens.push_back(std::move(Token));
			}
		}
		if (SkipDepth != 0)
		{
			throw FHeaderToolError(FilePath, SkipStartLine, "unterminated '#if 0' block");
		}
		// A default FToken has type EndOfFile and empty text.
		FToken End;
		End.Line = Line;
		Result.Tokens.push_back(End);
		return std::move(Result);
	}

private:
	void Advance()
	{
		if (Source[Pos] == '\n')
		{
			++Line;
			bAtLineStart = true;
		}
		++Pos;
	}

	void SkipSpaceAndComments()
	{
		// Counts newlines since the last comment or since entry; two of them mean a blank line,
		// e.g. "// A\n\nint" drops "A".
		int NewlinesSinceComment = 0;
		while (Pos < Source.size())
		{
			const char C = Source[Pos];
			if (C == '\n')
			{
				++NewlinesSinceComment;
				// A blank line detaches a comment from what follows.
				if (NewlinesSinceComment >= 2)
				{
					PendingComment.clear();
				}
				Advance();
			}
			else if (std::isspace(static_cast<unsigned char>(C)))
			{
				Advance();
			}
			else if (C == '\\' && Pos + 1 < Source.size() && Source[Pos + 1] == '\n')
			{
				Advance();
				Advance();
			}
			else if (C == '/' && Pos + 1 < Source.size() && Source[Pos + 1] == '/')
			{
				// A comment after code on the same line is trailing; AddComment uses that to drop
				// it.
				const bool bTrailing = !bAtLineStart;
				const size_t Begin = Pos;
				while (Pos < Source.size() && Source[Pos] != '\n')
				{
					++Pos;
				}
				AddComment(Source.substr(Begin, Pos - Begin), bTrailing);
				NewlinesSinceComment = 0;
			}
			else if (C == '/' && Pos + 1 < Source.size() && Source[Pos + 1] == '*')
			{
				const bool bTrailing = !bAtLineStart;
				const int StartLine = Line;
				const size_t Begin = Pos;
				Pos += 2;
				while (Pos + 1 < Source.size() && !(Source[Pos] == '*' && Source[Pos + 1] == '/'))
				{
					Advance();
				}
				if (Pos + 1 >= Source.size())
				{
					throw FHeaderToolError(FilePath, StartLine, "unterminated block comment");
				}
				Pos += 2;
				AddComment(Source.substr(Begin, Pos - Begin), bTrailing);
				NewlinesSinceComment = 0;
			}
			else
			{
				return;
			}
		}
	}

	// Comments that follow code on the same line describe that code, not the next declaration.
	void AddComment(std::string_view Text, bool bTrailing)
	{
		// A trailing comment is discarded and also drops anything pending, so no comment from this
		// line reaches the next token.
		if (bTrailing)
		{
			PendingComment.clear();
			return;
		}
		std::string Cleaned;
		size_t Start = 0;
		// Using <= also processes the text after the last newline: for "// a", Start goes 0 then 5
		// and the loop stops.
		while (Start <= Text.size())
		{
			size_t End = Text.find('\n', Start);
			if (End == std::string_view::npos)
			{
				End = Text.size();
			}
			std::string LineText = CleanCommentLine(Text.substr(Start, End - Start));
			if (!LineText.empty())
			{
				if (!Cleaned.empty())
				{
					Cleaned += '\n';
				}
				Cleaned += LineText;
			}
			Start = End + 1;
		}
		// Adjacent comment blocks with no blank line between them join into one text, one line
		// each.
		if (!PendingComment.empty() && !Cleaned.empty())
		{
			PendingComment += '\n';
		}
		PendingComment += Cleaned;
	}

	void ReadDirective()
	{
		const int StartLine = Line;
		// Collects the rest of the line, joining continuations and turning block comments into
		// spaces; a '//' comment ends the directive.
		++Pos; // '#'
		std::string Text;
		while (Pos < Source.size() && Source[Pos] != '\n')
		{
			if (Source[Pos] == '\\' && Pos + 1 < Source.size() && Source[Pos + 1] == '\n')
			{
				Advance();
				Advance();
				Text += ' ';
				continue;
			}
			if (Source[Pos] == '/' && Pos + 1 < Source.size() && Source[Pos + 1] == '/')
			{
				while (Pos < Source.size() && Source[Pos] != '\n')
				{
					++Pos;
				}
				break;
			}
			if (Source[Pos] == '/' && Pos + 1 < Source.size() && Source[Pos + 1] == '*')
			{
				Pos += 2;
				while (Pos + 1 < Source.size() && !(Source[Pos] == '*' && Source[Pos + 1] == '/'))
				{
					Advance();
				}
				if (Pos + 1 >= Source.size())
				{
					throw FHeaderToolError(FilePath, StartLine, "unterminated block comment");
				}
				Pos += 2;
				Text += ' ';
				continue;
			}
			Text += Source[Pos];
			++Pos;
		}
		// A comment above a directive never reaches the token after it.
		PendingComment.clear();
		Text = TrimCopy(Text);
		// After trimming, "#  if 0" splits into Directive "if" and Argument "0".
		size_t NameEnd = 0;
		while (NameEnd < Text.size() && IsIdentChar(Text[NameEnd]))
		{
			++NameEnd;
		}
		FPreprocessorLine Directive;
		Directive.Line = StartLine;
		Directive.Directive = Text.substr(0, NameEnd);
		Directive.Argument = TrimCopy(std::string_view(Text).substr(NameEnd));

		// Only "#if 0" is evaluated: every other conditional is read through, as its code is real C++ in some build.
		if (Directive.Directive == "if" || Directive.Directive == "ifdef" || Directive.Directive == "ifndef")
		{
			// Inside a skipped block every nested conditional deepens the count: '#if 0', '#ifdef
			// A', '#endif', '#endif' go 1, 2, 1, 0.
			if (SkipDepth > 0)
			{
				++SkipDepth;
			}
			else if (Directive.Directive == "if" && Directive.Argument == "0")
			{
				SkipDepth = 1;
				SkipStartLine = StartLine;
			}
		}
		else if (Directive.Directive == "endif")
		{
			if (SkipDepth > 0)
			{
				--SkipDepth;
			}
		}
		else if ((Directive.Directive == "else" || Directive.Directive == "elif") && SkipDepth == 1)
		{
			SkipDepth = 0;
		}
		// The opening '#if 0' is not recorded because depth is already 1, while its '#endif' and
		// an #else that ends the skip are.
		if (SkipDepth == 0)
		{
			Result.Directives.push_back(std::move(Directive));
		}
	}

	void ReadToken(FToken& Token)
	{
		const char C = Source[Pos];
		const size_t Begin = Pos;
		if (IsIdentStart(C))
		{
			while (Pos < Source.size() && IsIdentChar(Source[Pos]))
			{
				++Pos;
			}
			// Encoding prefixes and raw strings: u8"x", L"x", R"(x)".
			if (Pos < Source.size() && (Source[Pos] == '"' || Source[Pos] == '\''))
			{
				const std::string_view Prefix = Source.substr(Begin, Pos - Begin);
				// Any other identifier before a quote stays an identifier, and the quote starts
				// the next token.
				if (Prefix == "L" || Prefix == "u" || Prefix == "U" || Prefix == "u8")
				{
					ReadQuoted(Token, Begin);
					return;
				}
				if (Prefix == "R" || Prefix == "LR" || Prefix == "uR" || Prefix == "UR" || Prefix == "u8R")
				{
					ReadRawString(Token, Begin);
					return;
				}
			}
			Token.Type = ETokenType::Identifier;
			Token.Text = std::string(Source.substr(Begin, Pos - Begin));
			return;
		}
		if (std::isdigit(static_cast<unsigned char>(C)) ||
			(C == '.' && Pos + 1 < Source.size() && std::isdigit(static_cast<unsigned char>(Source[Pos + 1]))))
		{
			while (Pos < Source.size())
			{
				const char D = Source[Pos];
				if (IsIdentChar(D) || D == '.' || D == '\'')
				{
					++Pos;
				}
				else if ((D == '+' || D == '-') && (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E' ||
													Source[Pos - 1] == 'p' || Source[Pos - 1] == 'P'))
				{
					++Pos;
				}
				else
				{
					break;
				}
			}
			Token.Type = ETokenType::Number;
			Token.Text = std::string(Source.substr(Begin, Pos - Begin));
			return;
		}
		if (C == '"' || C == '\'')
		{
			ReadQuoted(Token, Begin);
			return;
		}
		Token.Type = ETokenType::Symbol;
		// Only '::' and '...' are multi-character symbols; '->' or '<<' come out one character at
		// a time.
		if (Source.substr(Pos, 2) == "::")
		{
			Pos += 2;
		}
		else if (Source.substr(Pos, 3) == "...")
		{
			Pos += 3;
		}
		else
		{
			++Pos;
		}
		Token.Text = std::string(Source.substr(Begin, Pos - Begin));
	}

	// Begin may precede Pos by an encoding prefix, which stays in the token text.
	void ReadQuoted(FToken& Token, size_t Begin)
	{
		const char Quote = Source[Pos];
		const int StartLine = Line;
		++Pos;
		while (Pos < Source.size() && Source[Pos] != Quote)
		{
			if (Source[Pos] == '\n')
			{
				break;
			}
			// A backslash skips the next character, so an escaped quote does not end the literal.
			if (Source[Pos] == '\\' && Pos + 1 < Source.size())
			{
				++Pos;
			}
			++Pos;
		}
		// End of input or a newline before the closing quote is an error.
		if (Pos >= Source.size() || Source[Pos] != Quote)
		{
			throw FHeaderToolError(FilePath, StartLine,
								   Quote == '"' ? "unterminated string literal" : "unterminated character literal");
		}
		++Pos;
		Token.Type = Quote == '"' ? ETokenType::String : ETokenType::Char;
		Token.Text = std::string(Source.substr(Begin, Pos - Begin));
	}

	// The delimiter is the text between '"' and '(': R"x(a)"b)x" ends only at ')x"', so the ')"'
	// inside does not close it.
	void ReadRawString(FToken& Token, size_t Begin)
	{
		const int StartLine = Line;
		++Pos; // '"'
		const size_t DelimiterBegin = Pos;
		while (Pos < Source.size() && Source[Pos] != '(' && Source[Pos] != '\n')
		{
			++Pos;
		}
		if (Pos >= Source.size() || Source[Pos] != '(')
		{
			throw FHeaderToolError(FilePath, StartLine, "malformed raw string literal");
		}
		std::string Closing = ")";
		Closing += Source.substr(DelimiterBegin, Pos - DelimiterBegin);
		Closing += '"';
		const size_t End = Source.find(Closing, Pos);
		if (End == std::string_view::npos)
		{
			throw FHeaderToolError(FilePath, StartLine, "unterminated raw string literal");
		}
		// Advance keeps Line counting through newlines inside the raw string.
		while (Pos < End + Closing.size())
		{
			Advance();
		}
		Token.Type = ETokenType::String;
		Token.Text = std::string(Source.substr(Begin, Pos - Begin));
	}

	// A reference to the caller's string, which outlives the tokenizer only because TokenizeHeader
	// uses it within one call.
	const std::string& FilePath;
	std::string_view Source;
	size_t Pos = 0;
	int Line = 1;
	bool bAtLineStart = true;
	// Cleaned comment text waiting for the next token.
	std::string PendingComment;
	// Nesting depth inside an '#if 0'; 0 means tokens and directives are kept.
	int SkipDepth = 0;
	// Line of the outermost '#if 0', reported when it is never closed.
	int SkipStartLine = 0;
	FTokenizedFile Result;
};
} // namespace

FTokenizedFile TokenizeHeader(const std::string& FilePath, std::string_view Source)
{
	return FTokenizer(FilePath, Source).Run();
}

// Skips any prefix up to the first quote; text with no quote comes back unchanged.
std::string UnquoteStringLiteral(const FToken& Token)
{
	const std::string& Text = Token.Text;
	const size_t Open = Text.find_first_of("\"'");
	if (Open == std::string::npos)
	{
		return Text;
	}
	// A raw string returns the text between the first '(' after the quote and the last ')' with no
	// escape processing, so R"x(a\n)x" gives a\n as written.
	if (Open > 0 && Text[Open - 1] == 'R')
	{
		const size_t Paren = Text.find('(', Open);
		const size_t Close = Text.rfind(')');
		return Text.substr(Paren + 1, Close - Paren - 1);
	}
	std::string Value;
	// Index + 1 < size stops before the closing quote: "a\"b" yields a"b.
	for (size_t Index = Open + 1; Index + 1 < Text.size(); ++Index)
	{
		char C = Text[Index];
		// Index + 2 < size keeps a backslash just before the closing quote from consuming it;
		// other escapes give the character after the backslash, so \x41 becomes x41.
		if (C == '\\' && Index + 2 < Text.size())
		{
			const char Escaped = Text[++Index];
			switch (Escaped)
			{
				case 'n':
					C = '\n';
					break;
				case 't':
					C = '\t';
					break;
				case 'r':
					C = '\r';
					break;
				case '0':
					C = '\0';
					break;
				default:
					C = Escaped;
					break;
			}
		}
		Value += C;
	}
	return Value;
}
