/*
 * Unit tests for TokenizeHeader. They check which comments attach to the next token, line numbers
 * across line continuations, and unquoting of plain, u8 and raw string literals. They also check
 * that #if 0 blocks with nested conditionals are skipped and that unterminated literals, comments
 * and blocks raise errors.
 */
#include "HeaderToolError.h"
#include "Tokenizer.h"

#include <gtest/gtest.h>

namespace
{
// Throws rather than returning a placeholder, so a missing token fails the test with its text
// instead of checking some other token.
const FToken& FindToken(const FTokenizedFile& File, const std::string& Text)
{
	for (const FToken& Token : File.Tokens)
	{
		if (Token.Text == Text)
		{
			return Token;
		}
	}
	throw std::runtime_error("no token " + Text);
}
} // namespace

TEST(TokenizerTest, CommentsAttachOnlyWhenDirectlyAbove)
{
	const FTokenizedFile File = TokenizeHeader("A.h", "// first line\n"
													  "/** second\n"
													  " * third */\n"
													  "Alpha\n"
													  "// detached by the blank line\n"
													  "\n"
													  "Beta // trailing describes Beta, not Gamma\n"
													  "Gamma\n"
													  "#define X 1\n"
													  "Delta\n");
	// The line comment and the block comment directly above merge into one text, with the comment
	// markers and the leading " * " removed.
	EXPECT_EQ(FindToken(File, "Alpha").Comment, "first line\nsecond\nthird");
	EXPECT_EQ(FindToken(File, "Beta").Comment, "");
	// The trailing comment on Beta's line does not carry over to Gamma on the next line.
	EXPECT_EQ(FindToken(File, "Gamma").Comment, "");
	EXPECT_EQ(FindToken(File, "Delta").Comment, "");
}

TEST(TokenizerTest, LinesAndLiteralsSurviveContinuationsAndEscapes)
{
	const FTokenizedFile File = TokenizeHeader("A.h", "#define LONG_MACRO(x) \\\n"
													  "	x\n"
													  "A \"quote \\\" inside\" u8\"x\" R\"d(raw \" text)d\"\n"
													  "B :: C ...\n");
	ASSERT_EQ(File.Directives.size(), 1u);
	EXPECT_EQ(File.Directives[0].Directive, "define");
	EXPECT_EQ(File.Directives[0].Line, 1);
	EXPECT_EQ(FindToken(File, "A").Line, 3);
	// The token indices are A at 0, the three literals at 1 to 3, then B at 4, :: at 5, C at 6 and
	// ... at 7, so :: and ... each come out as a single token.
	EXPECT_EQ(UnquoteStringLiteral(File.Tokens[1]), "quote \" inside");
	EXPECT_EQ(UnquoteStringLiteral(File.Tokens[2]), "x");
	EXPECT_EQ(UnquoteStringLiteral(File.Tokens[3]), "raw \" text");
	EXPECT_EQ(FindToken(File, "B").Line, 4);
	EXPECT_EQ(File.Tokens[5].Text, "::");
	EXPECT_EQ(File.Tokens[7].Text, "...");
	EXPECT_EQ(File.Tokens.back().Type, ETokenType::EndOfFile);
}

TEST(TokenizerTest, IfZeroBlocksAreDroppedAndOtherConditionalsRead)
{
	// The #if WITH_EDITOR nested inside #if 0 must be counted, so that its #endif does not end the
	// hidden block early.
	const FTokenizedFile File = TokenizeHeader("A.h", "#if 0\n"
													  "Hidden\n"
													  "#if WITH_EDITOR\n"
													  "AlsoHidden\n"
													  "#endif\n"
													  "#else\n"
													  "Shown\n"
													  "#endif\n"
													  "#if WITH_EDITOR\n"
													  "EditorCode\n"
													  "#endif\n");
	std::vector<std::string> Texts;
	for (const FToken& Token : File.Tokens)
	{
		if (Token.Type != ETokenType::EndOfFile)
		{
			Texts.push_back(Token.Text);
		}
	}
	EXPECT_EQ(Texts, (std::vector<std::string>{"Shown", "EditorCode"}));
}

TEST(TokenizerTest, UnterminatedLiteralsReportTheirLine)
{
	const std::vector<std::pair<std::string, std::string>> Cases = {
		{"A\nB \"open\n", "A.h:2: error: unterminated string literal"},
		{"A\n/* open\n\n", "A.h:2: error: unterminated block comment"},
		{"#if 0\nA\n", "A.h:1: error: unterminated '#if 0' block"},
	};
	for (const auto& [Source, Expected] : Cases)
	{
		try
		{
			TokenizeHeader("A.h", Source);
			ADD_FAILURE() << "no error for: " << Source;
		}
		catch (const FHeaderToolError& Error)
		{
			EXPECT_EQ(std::string(Error.what()), Expected);
		}
	}
}
