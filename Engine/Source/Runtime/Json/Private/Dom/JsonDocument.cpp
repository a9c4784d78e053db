#include "Dom/JsonDocument.h"

#include "Dom/JsonObject.h"
#include "Serialization/JsonTextParser.h"

/**
 * Lays the nodes out from the checked events. The children of every open container wait on one stack until it
 * closes, then move in one run into a block, so each node is copied once and a container's children lie side by side.
 */
class FJsonDocument::FBuilder
{
public:
	explicit FBuilder(TArray<TArray<FNode>>& InBlocks) : Blocks(InBlocks) {}

	void Null() { Push(EJson::Null, 0); }

	void Bool(bool bValue) { Push(EJson::Boolean, 0).bBoolean = bValue; }

	void Number(double Value) { Push(EJson::Number, 0).Number = Value; }

	void String(const TCHAR* Text, int32 Length) { Push(EJson::String, Length).Text = Text; }

	void Key(const TCHAR* Text, int32 Length) { String(Text, Length); }

	void StartObject() { Open.Add(Pending.Num()); }

	void EndObject() { Close(EJson::Object, 2); }

	void StartArray() { Open.Add(Pending.Num()); }

	void EndArray() { Close(EJson::Array, 1); }

	/** The one node left pending once the text is read. */
	const FNode& GetRoot() const { return Pending[0]; }

private:
	/** Big enough that a block's own allocation is rare, small enough that its unused tail is no matter. */
	static constexpr int32 BlockNodes = 4096;

	FNode& Push(EJson Type, int32 Count)
	{
		FNode& Node = Pending[Pending.Add(FNode())];
		Node.Type = Type;
		Node.Count = Count;
		return Node;
	}

	void Close(EJson Type, int32 NodesPerChild)
	{
		const int32 FirstPending = Open.Pop(false);
		const int32 Children = Pending.Num() - FirstPending;
		const FNode* Placed = Place(Pending.GetData() + FirstPending, Children);
		Pending.SetNum(FirstPending, false);
		Push(Type, Children / NodesPerChild).Children = Placed;
	}

	const FNode* Place(const FNode* Nodes, int32 Count)
	{
		if (Blocks.IsEmpty() || Blocks.Last().Num() + Count > BlockCapacity)
		{
			BlockCapacity = FMath::Max(BlockNodes, Count);
			TArray<FNode>& Block = Blocks[Blocks.Add(TArray<FNode>())];
			Block.Reserve(BlockCapacity);
		}
		// Within the reserved capacity, so the block never moves what it holds.
		TArray<FNode>& Block = Blocks.Last();
		const int32 First = Block.Num();
		Block.Append(Nodes, Count);
		return Block.GetData() + First;
	}

	TArray<TArray<FNode>>& Blocks;
	int32 BlockCapacity = 0;
	TArray<FNode> Pending;
	TArray<int32> Open;
};

bool FJsonDocument::Parse(FString&& InText)
{
	Text = MoveTemp(InText);
	Root = FNode();
	Blocks.Empty();
	FBuilder Builder(Blocks);
	if (!UE::Json::Private::ParseInPlace(Text, Builder, ErrorMessage))
	{
		Blocks.Empty();
		Text.Empty();
		return false;
	}
	Root = Builder.GetRoot();
	return true;
}

FJsonDocumentValue FJsonDocumentValue::FindField(const FString& Name) const
{
	FJsonDocumentValue Found;
	const int32 Members = GetType() == EJson::Object ? Node->Count : 0;
	for (int32 Index = 0; Index < Members; ++Index)
	{
		int32 Length = 0;
		const TCHAR* MemberName = GetMemberName(Index, Length);
		// Name holds no null character where MemberName does, so a bounded compare that stops at one still tells them
		// apart.
		if (Length == Name.Len() && FCString::Strnicmp(MemberName, *Name, Length) == 0)
		{
			Found = GetMemberValue(Index);
		}
	}
	return Found;
}

TSharedPtr<FJsonValue> FJsonDocumentValue::ToJsonValue() const
{
	switch (GetType())
	{
		case EJson::None:
			return nullptr;
		case EJson::Null:
			return MakeShared<FJsonValueNull>();
		case EJson::String:
			return MakeShared<FJsonValueString>(FString(Node->Count, Node->Text));
		case EJson::Number:
			return MakeShared<FJsonValueNumber>(Node->Number);
		case EJson::Boolean:
			return MakeShared<FJsonValueBoolean>(Node->bBoolean);
		case EJson::Array:
		{
			TArray<TSharedPtr<FJsonValue>> Elements;
			Elements.Reserve(Node->Count);
			for (int32 Index = 0; Index < Node->Count; ++Index)
			{
				Elements.Add(GetElement(Index).ToJsonValue());
			}
			return MakeShared<FJsonValueArray>(MoveTemp(Elements));
		}
		case EJson::Object:
		{
			TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
			Object->Values.Reserve(Node->Count);
			for (int32 Index = 0; Index < Node->Count; ++Index)
			{
				int32 Length = 0;
				const TCHAR* Name = GetMemberName(Index, Length);
				// A repeated name replaces the earlier value in its place, as the serializer's tree does.
				Object->Values.Add(FString(Length, Name), GetMemberValue(Index).ToJsonValue());
			}
			return MakeShared<FJsonValueObject>(MoveTemp(Object));
		}
	}
	return nullptr;
}
