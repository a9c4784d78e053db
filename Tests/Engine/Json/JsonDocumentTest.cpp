#include "JsonDocumentDifference.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using JsonDocumentDifference::ParseDifference;

FString Utf16Text(const std::u16string& Source)
{
	return FString(static_cast<int32>(Source.size()), Source.data());
}

std::u16string Nested(int32 Depth)
{
	std::u16string Result;
	for (int32 Index = 0; Index < Depth; ++Index)
	{
		Result += Index % 2 ? u"[" : u"{\"a\":";
	}
	Result += u"1";
	for (int32 Index = Depth - 1; Index >= 0; --Index)
	{
		Result += Index % 2 ? u"]" : u"}";
	}
	return Result;
}

const std::u16string Texts[] = {
	u"{\"a\":\"b\",\"n\":[1,-2.5,true,false,null],\"o\":{}}",
	u" \t\r\n[ 1 , \"x\" , [] , [[{}]] ] \t\r\n",
	u"\"just a string\"",
	u"-0",
	u"null",
	// Repeated names in any case keep the first place, the last spelling and the last value.
	u"{\"id\":1,\"ID\":2,\"x\":{\"k\":[1],\"K\":null},\"Id\":{\"deep\":true}}",
	// Escapes, surrogate pairs, raw non-ASCII text and null characters, in strings and names.
	u"{\"\\u00e9\\ud83d\\ude00\":\"\\u0000x\\ty\",\"a\\u0000b\":1,\"a\":2,\"caf\u00e9\":\"\U0001F600\"}",
	// Numbers: edges of the double, underflow, long integers, exponents.
	u"[1e308,-1e308,1e-400,5e-324,123456789012345678901234567890,0.1,-1.5E-3,1E+2,0,-0.0]",
	// Numeric strings read as numbers by one rule.
	u"[\"12\",\"-1.5\",\" 1\",\"+1\",\"1.\",\".5\",\"-\",\"\",\"1e5\",\"0x10\"]",
	// Failures, each with its reason and offset.
	u"",
	u"   ",
	u"{",
	u"[1,]",
	u"{\"a\":1,}",
	u"{\"a\":1}x",
	u"{\"a\":1} {}",
	std::u16string(u"{\"a\":1}\0x", 9),
	u"nan",
	u"01",
	u"1e309",
	u"-1e309",
	u"[\"\\ud800\"]",
	u"{\"\\udc00\":1}",
	u"\"\xD800\"",
	u"{'a':1}",
	u"[1]]",
	Nested(512),
	Nested(513),
};

class JsonDocumentParseTest : public ::testing::TestWithParam<std::u16string>
{
};

TEST_P(JsonDocumentParseTest, AcceptsAndReadsAsTheSerializersTreeDoes)
{
	EXPECT_EQ(ParseDifference(Utf16Text(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonDocumentParseTest, ::testing::ValuesIn(Texts));

TEST(JsonDocumentTest, FindFieldTakesTheLastMemberOfANameInAnyCase)
{
	FJsonDocument Document;
	ASSERT_TRUE(Document.Parse(TEXT("{\"Id\": 1, \"other\": 2, \"id\": \"two\", \"ID\": null, \"iD\": [3]}")));
	const FJsonDocumentValue Root = Document.GetRoot();
	ASSERT_EQ(Root.GetType(), EJson::Object);
	EXPECT_EQ(Root.Num(), 5);

	const FJsonDocumentValue Id = Root.FindField(TEXT("ID"));
	ASSERT_EQ(Id.GetType(), EJson::Array);
	ASSERT_EQ(Id.Num(), 1);
	double Number = 0.0;
	EXPECT_TRUE(Id.GetElement(0).TryGetNumber(Number));
	EXPECT_EQ(Number, 3.0);

	EXPECT_FALSE(Root.FindField(TEXT("missing")).IsValid());
	EXPECT_FALSE(Root.FindField(TEXT("I")).IsValid());
	EXPECT_FALSE(Id.FindField(TEXT("ID")).IsValid());
	int32 Length = 0;
	EXPECT_EQ(FString(2, Root.GetMemberName(3, Length)), TEXT("ID"));
	EXPECT_EQ(Length, 2);
	EXPECT_TRUE(Root.GetMemberValue(3).IsNull());
}

TEST(JsonDocumentTest, AFailedParseLeavesNoValueAndSaysWhy)
{
	FJsonDocument Document;
	EXPECT_FALSE(Document.GetRoot().IsValid());
	ASSERT_TRUE(Document.Parse(TEXT("{\"a\": \"kept\"}")));
	ASSERT_TRUE(Document.GetRoot().IsValid());
	EXPECT_TRUE(Document.GetErrorMessage().IsEmpty());

	EXPECT_FALSE(Document.Parse(TEXT("{\"a\": ")));
	EXPECT_FALSE(Document.GetRoot().IsValid());
	EXPECT_EQ(Document.GetRoot().GetType(), EJson::None);
	EXPECT_FALSE(Document.GetErrorMessage().IsEmpty());

	ASSERT_TRUE(Document.Parse(TEXT("[\"again\"]")));
	FString Value;
	EXPECT_TRUE(Document.GetRoot().GetElement(0).TryGetString(Value));
	EXPECT_EQ(Value, TEXT("again"));
}

TEST(JsonDocumentTest, ManyValuesSpanSeveralBlocksAndStayInPlace)
{
	// More elements in one array than a block holds, and many small objects filling block after block.
	FString Text = TEXT("[");
	for (int32 Index = 0; Index < 20000; ++Index)
	{
		Text += FString::Printf(TEXT("%s{\"i\":%d,\"s\":[\"x\",{}]}"), Index ? TEXT(",") : TEXT(""), Index);
	}
	Text += TEXT("]");
	EXPECT_EQ(ParseDifference(Text), "");
}
} // namespace
