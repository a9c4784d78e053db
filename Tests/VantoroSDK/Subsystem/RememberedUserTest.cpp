/*
 * Checks how a remembered login is saved and reused in the next game, and how the password is
 * sealed in the save slot. RememberUser plays one game with a login; StartNextGame starts another
 * and waits for its start-up requests, after which a test checks the requests sent and the slot's
 * bytes. StorePasswordField and StoredPasswordField read and write the slot's password field
 * directly, so tests can plant old clear values or damaged sealed ones. A final plain test
 * exercises FVantPasswordSeal on its own: a value sealed for a slot opens only under that exact
 * slot name.
 */
#include "SubsystemTestSupport.h"

#include "Kismet/GameplayStatics.h"
#include "Utils/VantPasswordSeal.h"
#include "VantoroSaveGame.h"

#include <filesystem>
#include <ostream>

using namespace SubsystemTest;

namespace
{
// Slot name and the password a remembered user logs in with; tests search the save file and logs
// for this exact text.
const TCHAR* const Slot = TEXT("UserCredentials");
const char* const Password = "Tr0ub4dor&3-correct-horse";

/** The bytes of Text as UTF-16 LE, as a save game written in UTF-16 would hold them. */
std::string Utf16(const std::string& Text)
{
	std::string Wide;
	for (const char Character : Text)
	{
		Wide += Character;
		Wide += '\0';
	}
	return Wide;
}

class RememberedUserTest : public FSubsystemTest
{
protected:
	/** One game in which the user logs in and is remembered, then ends. */
	void RememberUser()
	{
		UVantAPISubsystem* Subsystem = StartGame();
		ULoginListener* Listener = ListenToLogins();
		// The final true argument is passed in every game that should leave a remembered user
		// behind.
		Subsystem->Login(TEXT("ada@example.com"), ToF(Password), TEXT("Ada L"), true);
		ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
		StopGame();
		// Cleared so the next game's requests can be counted from zero.
		Service.ClearRequests();
	}

	/** Puts Value into the remembered user's password field as it stands. */
	void StorePasswordField(const FString& Value)
	{
		UVantoroSaveGame* Saved = Cast<UVantoroSaveGame>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
		// With no saved slot, a new save object is built with an email and user name so only the
		// password field is under test.
		if (Saved == nullptr)
		{
			Saved = Cast<UVantoroSaveGame>(UGameplayStatics::CreateSaveGameObject(UVantoroSaveGame::StaticClass()));
			Saved->UserEmail = TEXT("ada@example.com");
			Saved->UserName = TEXT("Ada L");
		}
		// The value is written as given, without sealing, so a test can plant a clear password or
		// a damaged sealed one.
		Saved->UserPassword = Value;
		ASSERT_TRUE(UGameplayStatics::SaveGameToSlot(Saved, Slot, 0));
	}

	FString StoredPasswordField() const
	{
		const UVantoroSaveGame* Saved = Cast<UVantoroSaveGame>(UGameplayStatics::LoadGameFromSlot(Slot, 0));
		// An empty string means the slot could not be loaded.
		return Saved != nullptr ? Saved->UserPassword : FString();
	}

	/** Starts the next game and waits until its start-up requests were answered. */
	UVantAPISubsystem* StartNextGame(size_t ExpectedRequests)
	{
		UVantAPISubsystem* Subsystem = StartGame();
		// ExpectedRequests is 2 when a remembered login should go out next to GetGameDetails, and
		// 1 when it should not.
		EXPECT_TRUE(AwaitRequests(ExpectedRequests));
		// Gives the subsystem time to handle the answers before the test reads the login state.
		TickAWhile(0.2);
		return Subsystem;
	}
};

TEST_F(RememberedUserTest, NextGameLogsInAgainWithEverySavedFieldWithoutSavingAgain)
{
	RememberUser();
	const std::string SavedBytes = TransportTest::ReadFile(SaveGameFile());

	FOutputDeviceCapture Log;
	UVantAPISubsystem* Subsystem = StartNextGame(2);
	// Sorted because the two start-up requests may be recorded in either order.
	EXPECT_EQ(SortedOperationsSent(), (std::vector<std::string>{"GetGameDetails", "LoginUser"}));
	const FRecordedHttpRequest Login = RequestsFor("LoginUser").front();
	EXPECT_NE(Login.Body.find("\"email\": \"ada@example.com\""), std::string::npos);
	EXPECT_NE(Login.Body.find("\"password\": \"" + std::string(Password) + "\""), std::string::npos);
	EXPECT_NE(Login.Body.find("\"username\": \"Ada L\""), std::string::npos);
	EXPECT_TRUE(Subsystem->IsLoggedIn());
	// Logging in from the saved fields must leave the slot file byte for byte unchanged.
	EXPECT_EQ(TransportTest::ReadFile(SaveGameFile()), SavedBytes) << "the slot is not written again";
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		EXPECT_FALSE(Line.Message.Contains(ToF(Password))) << ToStd(Line.Message);
	}
}

TEST_F(RememberedUserTest, SaveGameHoldsNoReadablePassword)
{
	RememberUser();
	const std::string SavedBytes = TransportTest::ReadFile(SaveGameFile());
	ASSERT_FALSE(SavedBytes.empty());
	EXPECT_EQ(SavedBytes.find(Password), std::string::npos);
	// Both the byte form and the UTF-16 form are searched, since the save could hold strings in
	// either.
	EXPECT_EQ(SavedBytes.find(Utf16(Password)), std::string::npos);
	EXPECT_NE(SavedBytes.find("ada@example.com"), std::string::npos) << "the other fields stay as they were";

	const FString Stored = StoredPasswordField();
	EXPECT_TRUE(Stored.StartsWith(TEXT("vsg1:"), ESearchCase::CaseSensitive));
	const std::filesystem::path KeyFile(ToStd(FVantPasswordSeal::GetKeyFilePath()));
	ASSERT_TRUE(std::filesystem::exists(KeyFile));
	// Only owner read and write may be set on the key file; any group or other bit fails the test.
	EXPECT_EQ(std::filesystem::status(KeyFile).permissions() & std::filesystem::perms::all,
			  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

	// A fresh nonce each time: the same password never seals to the same text.
	RememberUser();
	// The second RememberUser seals the same password again and must produce a different stored
	// value.
	EXPECT_NE(StoredPasswordField(), Stored);
}

struct FUnopenableCase
{
	const char* Name;
	/** Spoils the remembered user after it was saved. */
	std::function<void(RememberedUserTest&)> Spoil;
};

// Exists to make the two protected helpers public, so the case lambdas, which are not members, can
// call them.
class RememberedUserUnopenableTest : public RememberedUserTest, public ::testing::WithParamInterface<FUnopenableCase>
{
public:
	using RememberedUserTest::StoredPasswordField;
	using RememberedUserTest::StorePasswordField;
};

void PrintTo(const FUnopenableCase& Case, std::ostream* Stream)
{
	*Stream << Case.Name;
}

FString FlipOneCharacter(FString Sealed)
{
	// The sixth character from the end is set to 'A', or to 'B' if it already was 'A', so the
	// value always changes; the sealed text must have at least six characters.
	TCHAR& Character = Sealed[Sealed.Len() - 6];
	Character = Character == TEXT('A') ? TEXT('B') : TEXT('A');
	return Sealed;
}

const FUnopenableCase UnopenableCases[] = {
	{"Tampered",
	 [](RememberedUserTest& Test)
	 {
		 auto& Self = static_cast<RememberedUserUnopenableTest&>(Test);
		 Self.StorePasswordField(FlipOneCharacter(Self.StoredPasswordField()));
	 }},
	{"Truncated",
	 [](RememberedUserTest& Test)
	 {
		 auto& Self = static_cast<RememberedUserUnopenableTest&>(Test);
		 // Keeps only the first 12 characters of the sealed value.
		 Self.StorePasswordField(Self.StoredPasswordField().Left(12));
	 }},
	{"SealedForAnotherSlot",
	 [](RememberedUserTest& Test)
	 {
		 FString Sealed;
		 // A correctly sealed value, but bound to the slot name "OtherSlot" instead of Slot.
		 ASSERT_TRUE(FVantPasswordSeal::Seal(ToF(Password), TEXT("OtherSlot"), Sealed));
		 static_cast<RememberedUserUnopenableTest&>(Test).StorePasswordField(Sealed);
	 }},
	{"KeyFileMissing",
	 [](RememberedUserTest&) { std::filesystem::remove(ToStd(FVantPasswordSeal::GetKeyFilePath())); }},
	{"KeyFileReplaced",
	 [](RememberedUserTest&)
	 {
		 std::filesystem::remove(ToStd(FVantPasswordSeal::GetKeyFilePath()));
		 // The Seal call is made only for its effect on the key file; its output is discarded.
		 FString Unused;
		 ASSERT_TRUE(FVantPasswordSeal::Seal(TEXT("x"), Slot, Unused));
	 }},
};

TEST_P(RememberedUserUnopenableTest, GivesNoLoginAndOneWarningNamingTheSlot)
{
	RememberUser();
	// The spoiling step runs after the first game ended, so the next game meets the damaged slot
	// or key on start-up.
	GetParam().Spoil(*this);

	FOutputDeviceCapture Log;
	UVantAPISubsystem* Subsystem = StartNextGame(1);
	EXPECT_EQ(OperationsSent(), std::vector<std::string>{"GetGameDetails"});
	EXPECT_FALSE(Subsystem->IsLoggedIn());
	int32 Warnings = 0;
	for (const FCapturedLogLine& Line : Log.GetLines())
	{
		// Only LogTemp warnings that name the slot count, and exactly one must appear for every
		// spoiled case.
		if (Line.Category == FName(TEXT("LogTemp")) && Line.Verbosity == ELogVerbosity::Warning &&
			Line.Message.Contains(Slot))
		{
			++Warnings;
			EXPECT_FALSE(Line.Message.Contains(TEXT("vsg1:"))) << "the value is never logged";
		}
	}
	EXPECT_EQ(Warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(Values, RememberedUserUnopenableTest, ::testing::ValuesIn(UnopenableCases),
						 [](const ::testing::TestParamInfo<FUnopenableCase>& Info)
						 { return std::string(Info.param.Name); });

TEST_F(RememberedUserTest, ClearPasswordOfAnOlderSaveGameIsUsedOnceAndStoredSealed)
{
	// Plants a clear password as an older save game would hold it, with no sealed prefix.
	StorePasswordField(ToF(Password));

	StartNextGame(2);
	const std::vector<FRecordedHttpRequest> Logins = RequestsFor("LoginUser");
	ASSERT_EQ(Logins.size(), 1u);
	EXPECT_NE(Logins[0].Body.find("\"password\": \"" + std::string(Password) + "\""), std::string::npos);
	const std::string SavedBytes = TransportTest::ReadFile(SaveGameFile());
	// After the login with the clear value, the slot is rewritten so the clear password no longer
	// appears in it.
	EXPECT_EQ(SavedBytes.find(Password), std::string::npos);
	EXPECT_TRUE(StoredPasswordField().StartsWith(TEXT("vsg1:"), ESearchCase::CaseSensitive));

	StopGame();
	Service.ClearRequests();
	// A further game must open the newly sealed value and send the same password again.
	StartNextGame(2);
	const std::vector<FRecordedHttpRequest> Again = RequestsFor("LoginUser");
	ASSERT_EQ(Again.size(), 1u);
	EXPECT_NE(Again[0].Body.find("\"password\": \"" + std::string(Password) + "\""), std::string::npos);
}

TEST_F(RememberedUserTest, EmptySavedPasswordSendsNothing)
{
	StorePasswordField(FString());
	FOutputDeviceCapture Log;
	// With an empty password no login is sent; the subsystem logs one error instead.
	StartNextGame(1);
	EXPECT_EQ(OperationsSent(), std::vector<std::string>{"GetGameDetails"});
	EXPECT_EQ(CountLines(Log, ELogVerbosity::Error, TEXT("Email or Password is empty")), 1);
}

TEST(PasswordSealTest, OpensOnlyWhatItSealedForTheSameSlot)
{
	TransportTest::FProjectScope Project;
	// Covers an ordinary password, the empty string, and a multi-byte UTF-8 one.
	const FString Passwords[] = {TEXT("secret"), TEXT(""),
								 UTF8_TO_TCHAR("p\xC3\xA4ss w\xE2\x82\xAC rd \xF0\x9F\x94\x91")};
	for (const FString& Original : Passwords)
	{
		FString Sealed;
		ASSERT_TRUE(FVantPasswordSeal::Seal(Original, TEXT("SlotA"), Sealed));
		FString Opened;
		EXPECT_EQ(FVantPasswordSeal::Open(Sealed, TEXT("SlotA"), Opened), FVantPasswordSeal::EOpenResult::Opened);
		EXPECT_TRUE(Opened.Equals(Original, ESearchCase::CaseSensitive));
		FString Other;
		EXPECT_EQ(FVantPasswordSeal::Open(Sealed, TEXT("SlotB"), Other), FVantPasswordSeal::EOpenResult::Failed);
		// Slot names are compared case-sensitively, so "slota" fails just like "SlotB", and a
		// failed open leaves the output empty.
		EXPECT_EQ(FVantPasswordSeal::Open(Sealed, TEXT("slota"), Other), FVantPasswordSeal::EOpenResult::Failed);
		EXPECT_TRUE(Other.IsEmpty());
	}
	FString Clear;
	// A value without the sealed prefix is reported as NotSealed rather than Failed, which is what
	// lets an older clear password be used once.
	EXPECT_EQ(FVantPasswordSeal::Open(TEXT("hunter2"), TEXT("SlotA"), Clear),
			  FVantPasswordSeal::EOpenResult::NotSealed);
	// Each of these carries the prefix but cannot be opened: nothing after it, text that is not
	// base64, or data too short.
	const TCHAR* const Broken[] = {TEXT("vsg1:"), TEXT("vsg1:not base64!"), TEXT("vsg1:AAAA")};
	for (const TCHAR* Value : Broken)
	{
		EXPECT_EQ(FVantPasswordSeal::Open(Value, TEXT("SlotA"), Clear), FVantPasswordSeal::EOpenResult::Failed)
			<< ToStd(Value);
	}
}
} // namespace
