/*
 * Checks TSharedPtr, TSharedRef, TWeakPtr and TSharedFromThis. Covered areas are reference counts,
 * destruction of the most derived object, custom deleters, move rules, weak expiry, casts,
 * comparison and hashing by object, exact counting across threads, and assertions on null. FBase
 * and FDerived count destructor runs in atomic statics that persist across tests, so each test
 * that checks them zeroes them first with ResetDestroyCounts. FNode and FLeaf are objects that
 * hand out shared ownership of themselves.
 */
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct FBase
{
	static inline std::atomic<int32> BaseDestroyed = 0;
	int32 Value = 1;
	// Not virtual on purpose: the owner must still destroy the most derived object.
	~FBase() { ++BaseDestroyed; }
};

struct FDerived : FBase
{
	static inline std::atomic<int32> DerivedDestroyed = 0;
	int32 Extra = 2;
	~FDerived() { ++DerivedDestroyed; }
};

struct FNode : TSharedFromThis<FNode>
{
	virtual ~FNode() = default;
	// AsShared needs the object to be owned already; on a stack object it asserts, as the death
	// test shows.
	TSharedRef<FNode> Self() { return AsShared(); }
};

struct FLeaf : FNode
{
	int32 Depth = 3;
	// SharedThis returns the same ownership typed as FLeaf rather than FNode.
	TSharedRef<FLeaf> SelfAsLeaf() { return SharedThis(this); }
};

void ResetDestroyCounts()
{
	FBase::BaseDestroyed = 0;
	FDerived::DerivedDestroyed = 0;
}
} // namespace

TEST(SharedPointerTest, CountsFollowCopiesAndTheLastOwnerDestroys)
{
	ResetDestroyCounts();
	TSharedPtr<FBase> First = MakeShared<FBase>();
	EXPECT_EQ(First.GetSharedReferenceCount(), 1);
	EXPECT_TRUE(First.IsUnique());
	{
		TSharedPtr<FBase> Second = First;
		// Second and Third both join First's count, giving 3, and it falls back to 1 when they
		// leave scope.
		TSharedRef<FBase> Third = First.ToSharedRef();
		EXPECT_EQ(First.GetSharedReferenceCount(), 3);
		EXPECT_EQ(Third.GetSharedReferenceCount(), 3);
	}
	EXPECT_EQ(First.GetSharedReferenceCount(), 1);

	// Moving hands over ownership without touching the count: First becomes invalid while the
	// object lives on until Reset.
	TSharedPtr<FBase> Moved = MoveTemp(First);
	EXPECT_FALSE(First.IsValid());
	EXPECT_EQ(Moved.GetSharedReferenceCount(), 1);
	EXPECT_EQ(FBase::BaseDestroyed, 0);
	Moved.Reset();
	EXPECT_EQ(FBase::BaseDestroyed, 1);
}

TEST(SharedPointerTest, OwnersMadeFromRawDerivedPointersDestroyTheDerivedObject)
{
	ResetDestroyCounts();
	{
		// Each owner gets an FDerived* while typed as FBase, whose destructor is not virtual. The
		// counts of 3 show that ~FDerived and ~FBase ran once for each of the three owners.
		TSharedPtr<FBase> FromShareable = MakeShareable(new FDerived());
		TSharedRef<FBase> FromRaw(new FDerived());
		TSharedPtr<FBase> FromExplicit(new FDerived());
	}
	EXPECT_EQ(FDerived::DerivedDestroyed, 3);
	EXPECT_EQ(FBase::BaseDestroyed, 3);

	int32 Deleted = 0;
	{
		// The custom deleter runs exactly once, when the last of the two owners goes.
		TSharedPtr<int32> Custom = MakeShareable(new int32(5),
												 [&Deleted](int32* Object)
												 {
													 ++Deleted;
													 delete Object;
												 });
		TSharedPtr<int32> Copy = Custom;
	}
	EXPECT_EQ(Deleted, 1);
}

TEST(SharedPointerTest, SharedRefStaysValidWhenMovedFrom)
{
	TSharedRef<FBase> Source = MakeShared<FBase>();
	// A moved-from TSharedRef stays valid and points at the same object, so a ref is never null.
	// Move assignment likewise leaves Other valid.
	TSharedRef<FBase> Target = MoveTemp(Source);
	EXPECT_TRUE(Source.IsValid());
	EXPECT_EQ(&Source.Get(), &Target.Get());

	TSharedRef<FBase> Other = MakeShared<FBase>();
	FBase* const OtherObject = &Other.Get();
	Target = MoveTemp(Other);
	EXPECT_EQ(&Target.Get(), OtherObject);
	EXPECT_TRUE(Other.IsValid());
}

TEST(SharedPointerTest, WeakPointersExpireWithTheirObject)
{
	ResetDestroyCounts();
	TSharedPtr<FBase> Owner = MakeShared<FDerived>();
	TWeakPtr<FBase> Weak = Owner;
	TWeakPtr<FBase> Copy = Weak;

	{
		TSharedPtr<FBase> Pinned = Weak.Pin();
		ASSERT_TRUE(Pinned.IsValid());
		EXPECT_EQ(Pinned.Get(), Owner.Get());
		EXPECT_EQ(Owner.GetSharedReferenceCount(), 2);
		EXPECT_TRUE(Weak.HasSameObject(Owner.Get()));
	}

	// The hash is read while the object lives. It must stay the same after the object dies, so a
	// weak pointer stored in a hashed container can still be found.
	const uint32 HashBefore = GetTypeHash(Weak);
	Owner.Reset();
	EXPECT_EQ(FDerived::DerivedDestroyed, 1);
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Copy.IsValid());
	EXPECT_FALSE(Weak.Pin().IsValid());
	EXPECT_EQ(GetTypeHash(Weak), HashBefore) << "a weak pointer's hash must not change when its object dies";

	TWeakPtr<FBase> Empty;
	EXPECT_FALSE(Empty.IsValid());
	EXPECT_FALSE(Empty.Pin().IsValid());
}

TEST(SharedPointerTest, SharedFromThisHandsOutTheSameOwnership)
{
	TSharedRef<FLeaf> Leaf = MakeShared<FLeaf>();
	// MakeShared links the shared-from-this base at construction, so the object knows it is owned.
	EXPECT_TRUE(Leaf->DoesSharedInstanceExist());

	TSharedRef<FNode> AsNode = Leaf->Self();
	TSharedRef<FLeaf> AsLeaf = Leaf->SelfAsLeaf();
	EXPECT_EQ(AsLeaf->Depth, 3);
	// Leaf, AsNode and AsLeaf are three owners sharing one count.
	EXPECT_EQ(Leaf.GetSharedReferenceCount(), 3);
	EXPECT_TRUE(AsNode == Leaf);

	TWeakPtr<FNode> Weak = Leaf->AsWeak();
	EXPECT_TRUE(Weak.Pin() == AsNode);

	// An object not made through shared ownership has no link: no shared instance and an invalid
	// weak pointer.
	FLeaf OnStack;
	EXPECT_FALSE(OnStack.DoesSharedInstanceExist());
	EXPECT_FALSE(OnStack.AsWeak().IsValid());
}

TEST(SharedPointerTest, CastsKeepSharingTheObject)
{
	TSharedRef<FNode> Node = MakeShared<FLeaf>();
	TSharedRef<FLeaf> Leaf = StaticCastSharedRef<FLeaf>(Node);
	EXPECT_EQ(Leaf->Depth, 3);
	EXPECT_EQ(Node.GetSharedReferenceCount(), 2);

	TSharedPtr<FNode> NodePtr = Node;
	TSharedPtr<FLeaf> LeafPtr = StaticCastSharedPtr<FLeaf>(NodePtr);
	EXPECT_EQ(LeafPtr.Get(), &Leaf.Get());
	// Casting a null pointer gives null rather than asserting.
	EXPECT_FALSE(StaticCastSharedPtr<FLeaf>(TSharedPtr<FNode>()).IsValid());

	TSharedRef<const FLeaf> ConstLeaf = Leaf;
	// ConstCastSharedRef drops const while still sharing, so the write is seen through Leaf.
	TSharedRef<FLeaf> Mutable = ConstCastSharedRef<FLeaf>(ConstLeaf);
	Mutable->Depth = 4;
	EXPECT_EQ(Leaf->Depth, 4);
}

TEST(SharedPointerTest, ComparisonsAndHashingGoByObject)
{
	TSharedRef<FBase> A = MakeShared<FBase>();
	TSharedRef<FBase> B = MakeShared<FBase>();
	TSharedPtr<FBase> AlsoA = A;
	TSharedPtr<FBase> Null;

	EXPECT_TRUE(AlsoA == A);
	EXPECT_TRUE(A == AlsoA);
	EXPECT_FALSE(A == B);
	EXPECT_TRUE(A != B);
	EXPECT_TRUE(Null == nullptr);
	EXPECT_FALSE(AlsoA == nullptr);
	EXPECT_TRUE(TWeakPtr<FBase>(A) == TWeakPtr<FBase>(AlsoA));

	TMap<TSharedPtr<FBase>, int32> ByOwner;
	ByOwner.Add(AlsoA, 1);
	ByOwner.Add(TSharedPtr<FBase>(B), 2);
	EXPECT_EQ(ByOwner.FindRef(TSharedPtr<FBase>(A)), 1);
	// Refs hash and compare by object, so the second A collapses into the first.
	TSet<TSharedRef<FBase>> Refs{A, B, A};
	EXPECT_EQ(Refs.Num(), 2);
}

TEST(SharedPointerTest, CountsStayExactUnderConcurrentCopies)
{
	ResetDestroyCounts();
	TSharedPtr<FBase> Shared = MakeShared<FBase>();
	constexpr int32 NumThreads = 8;
	constexpr int32 CopiesPerThread = 20000;

	std::vector<std::thread> Threads;
	for (int32 ThreadIndex = 0; ThreadIndex < NumThreads; ++ThreadIndex)
	{
		Threads.emplace_back(
			[&Shared]()
			{
				for (int32 Copy = 0; Copy < CopiesPerThread; ++Copy)
				{
					// Each copy, weak conversion and pin in each of 8 threads times 20000 rounds
					// must pair its increment with a decrement, so the count ends at exactly 1.
					TSharedPtr<FBase> Local = Shared;
					TWeakPtr<FBase> Weak = Local;
					TSharedPtr<FBase> Pinned = Weak.Pin();
					ASSERT_EQ(Pinned->Value, 1);
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Shared.GetSharedReferenceCount(), 1);
	EXPECT_EQ(FBase::BaseDestroyed, 0);
	Shared.Reset();
	EXPECT_EQ(FBase::BaseDestroyed, 1);
}

TEST(SharedPointerTest, PinsRacingWithTheLastOwnerEitherKeepTheObjectAliveOrGetNull)
{
	ResetDestroyCounts();
	TSharedPtr<FBase> Owner = MakeShared<FBase>();
	const TWeakPtr<FBase> Weak = Owner;
	constexpr int32 NumThreads = 6;
	std::atomic<int32> ThreadsThatPinned = 0;
	std::atomic<int32> DeadObjectsSeen = 0;

	std::vector<std::thread> Threads;
	for (int32 ThreadIndex = 0; ThreadIndex < NumThreads; ++ThreadIndex)
	{
		Threads.emplace_back(
			[&]()
			{
				bool bCounted = false;
				// Each thread keeps pinning until Pin returns null. A pin must either keep the
				// object alive or fail; it must never return an object being destroyed.
				while (TSharedPtr<FBase> Pinned = Weak.Pin())
				{
					// While a pin is held, no destructor may have run and Value must still be 1.
					if (FBase::BaseDestroyed != 0 || Pinned->Value != 1)
					{
						++DeadObjectsSeen;
					}
					if (!bCounted)
					{
						bCounted = true;
						++ThreadsThatPinned;
					}
				}
			});
	}
	// Owner is released only after every thread has pinned at least once, so the release really
	// races with pins in flight.
	while (ThreadsThatPinned < NumThreads)
	{
		std::this_thread::yield();
	}
	Owner.Reset();
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(DeadObjectsSeen, 0);
	EXPECT_EQ(FBase::BaseDestroyed, 1);
	EXPECT_FALSE(Weak.IsValid());
}

TEST(SharedPointerDeathTest, NullWhereAnObjectIsRequiredFails)
{
	TSharedPtr<FBase> Null;
	// EXPECT_DEATH runs each statement in a child process that must end with an assertion:
	// converting null to a ref, dereferencing null, building a ref from nullptr, and AsShared on a
	// stack object.
	EXPECT_DEATH((void)Null.ToSharedRef(), "Assertion failed");
	EXPECT_DEATH((void)Null->Value, "Assertion failed");
	EXPECT_DEATH(TSharedRef<FBase>(static_cast<FBase*>(nullptr)), "Assertion failed");

	FLeaf OnStack;
	EXPECT_DEATH((void)OnStack.Self(), "Assertion failed");
}
