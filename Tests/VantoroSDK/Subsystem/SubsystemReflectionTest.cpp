/*
 * Checks through Unreal reflection that UVantAPISubsystem shows Blueprints the properties,
 * delegates and functions the tests expect, and that calls made by name reach its native code. The
 * first test compares the class's reflected property names, in order, with a fixed list. It then
 * checks each delegate's flags, category, signature function and parameter declarations, and
 * ParameterDeclarations turns each signature into comparable strings. The second test checks the
 * flags and category of each callable function and the parameters of Login. The third starts a
 * game on the FSubsystemTest fixture and drives a token round trip and a login through
 * FBlueprintCall.
 */
#include "SubsystemTestSupport.h"

#include "BlueprintTestKit.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

using namespace SubsystemTest;

namespace
{
// One row per delegate property: the property name, the name of its signature function, and the
// expected parameter declarations in order.
struct FDelegateCase
{
	const TCHAR* Property;
	const TCHAR* Signature;
	// Compared as a whole with ParameterDeclarations, so the order, the spelling and the single
	// space in each entry all matter.
	std::vector<std::string> Parameters;
};

/** "<C++ type> <name>" of each parameter of a function, in order. */
std::vector<std::string> ParameterDeclarations(const UFunction* Function)
{
	std::vector<std::string> Declarations;
	for (TFieldIterator<FProperty> It(Function); It; ++It)
	{
		// GetCPPType gives the bare type, so the declarations read like "bool bWasSuccessful" and
		// "UTexture2D* Texture", which is the form the case tables use.
		Declarations.push_back(ToStd(It->GetCPPType() + TEXT(" ") + It->GetName()));
	}
	return Declarations;
}

TEST(SubsystemReflectionTest, DelegatesAreAssignablePropertiesWithTheirSignatures)
{
	// The order of these rows also fixes the expected property order after VantAPICredentials.
	const FDelegateCase Cases[] = {
		{TEXT("OnLoginResponse"),
		 TEXT("LoginResponseDelegate__DelegateSignature"),
		 {"FLoginUserResponse ResponseData", "bool bWasSuccessful"}},
		{TEXT("OnGameDataResponseDelegate"),
		 TEXT("GameDataResponseDelegate__DelegateSignature"),
		 {"FGameResponse ResponseData", "bool bWasSuccessful"}},
		{TEXT("OnBatchServeAdResponseDelegate"),
		 TEXT("BatchServeAdDelegate__DelegateSignature"),
		 {"FBatchServeAdResponse ResponseData", "bool bWasSuccessful"}},
		{TEXT("OnTextureLoadedDelegate"),
		 TEXT("TextureLoadedDelegate__DelegateSignature"),
		 {"UTexture2D* ResponseData", "bool bWasSuccessful"}},
		{TEXT("OnAdServedDelegate"),
		 TEXT("AdServedDelegate__DelegateSignature"),
		 {"UTexture2D* Texture", "FString AdId"}},
		{TEXT("OnAdServeResponseDelegate"),
		 TEXT("AdServeResponseDelegate__DelegateSignature"),
		 {"FServeAdResponse ResponseData", "bool bWasSuccessful"}},
		{TEXT("OnServeBrandedObjectDelegate"),
		 TEXT("OnServeBrandedObjectDelegate__DelegateSignature"),
		 {"FString ObjFilePath", "FString TextureFilePath", "FServeBrandedObjectData BOPlacementData"}},
	};
	UClass* Class = UVantAPISubsystem::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), UGameInstanceSubsystem::StaticClass());
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/VantoroSDK.VantAPISubsystem"));
	// The script package is looked up so the test can later confirm that each signature function
	// is registered under it.
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/VantoroSDK"));
	ASSERT_NE(Package, nullptr);

	std::vector<std::string> Names;
	// The whole ordered list is compared, so an added, removed, renamed or reordered reflected
	// property fails the test.
	for (TFieldIterator<FProperty> It(Class); It; ++It)
	{
		Names.push_back(ToStd(It->GetName()));
	}
	std::vector<std::string> Expected = {"VantAPICredentials"};
	for (const FDelegateCase& Case : Cases)
	{
		Expected.push_back(ToStd(Case.Property));
	}
	EXPECT_EQ(Names, Expected);

	const FProperty* Credentials = Class->FindPropertyByName(TEXT("VantAPICredentials"));
	ASSERT_NE(Credentials, nullptr);
	// The credentials must stay hidden: not editable, not visible to Blueprints and not
	// assignable.
	EXPECT_FALSE(Credentials->HasAnyPropertyFlags(CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintAssignable));

	for (const FDelegateCase& Case : Cases)
	{
		const FMulticastInlineDelegateProperty* Delegate =
			CastField<FMulticastInlineDelegateProperty>(Class->FindPropertyByName(Case.Property));
		ASSERT_NE(Delegate, nullptr) << ToStd(Case.Property);
		EXPECT_TRUE(Delegate->HasAnyPropertyFlags(CPF_BlueprintAssignable));
		EXPECT_EQ(Delegate->GetMetaData(TEXT("Category")), TEXT("VantAPI"));
		EXPECT_EQ(Delegate->SignatureFunction->GetName(), Case.Signature);
		// The function found in the package by name must be the same object the delegate points
		// to, not merely one with the same name.
		EXPECT_EQ(FindObject<UFunction>(Package, Case.Signature), Delegate->SignatureFunction)
			<< "registered with the package";
		EXPECT_EQ(ParameterDeclarations(Delegate->SignatureFunction), Case.Parameters) << ToStd(Case.Property);
	}
}

TEST(SubsystemReflectionTest, BlueprintFunctionsAreFinalAndCallable)
{
	const TCHAR* const Functions[] = {TEXT("GetAuthToken"),
									  TEXT("GetBrands"),
									  TEXT("GetGameData"),
									  TEXT("GetVantAPICredentials"),
									  TEXT("GetUserCredentials"),
									  TEXT("IsLoggedIn"),
									  TEXT("LoadTextureFromURL"),
									  TEXT("LogOut"),
									  TEXT("Login"),
									  TEXT("SetAPIKey"),
									  TEXT("SetAuthToken"),
									  TEXT("SetEnv"),
									  TEXT("SetPrivateKey"),
									  TEXT("SetURL")};
	for (const TCHAR* Name : Functions)
	{
		const UFunction* Function = UVantAPISubsystem::StaticClass()->FindFunctionByName(Name);
		ASSERT_NE(Function, nullptr) << ToStd(Name);
		// HasAllFunctionFlags needs every listed flag; FUNC_Final means Blueprints cannot override
		// the function.
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Final | FUNC_Native | FUNC_Public | FUNC_BlueprintCallable))
			<< ToStd(Name);
		EXPECT_EQ(Function->GetMetaData(TEXT("Category")), TEXT("VantAPI")) << ToStd(Name);
	}
	// Login takes four parameters in this order; the Blueprint call below sets only two of them.
	EXPECT_EQ(
		ParameterDeclarations(UVantAPISubsystem::StaticClass()->FindFunctionByName(TEXT("Login"))),
		(std::vector<std::string>{"FString Email", "FString Password", "FString Username", "bool bRememberUser"}));
}

class SubsystemBlueprintTest : public FSubsystemTest
{
};

TEST_F(SubsystemBlueprintTest, BlueprintCallsReachTheNativeFunctions)
{
	UVantAPISubsystem* Subsystem = StartGame();
	// The game's first request is awaited so that the later login does not overlap the start-up
	// traffic.
	ASSERT_TRUE(AwaitRequests(1));

	FBlueprintCall SetToken(Subsystem, TEXT("SetAuthToken"));
	SetToken.Arg(TEXT("AuthToken"), FString(TEXT("from-blueprint")));
	ASSERT_TRUE(SetToken.Invoke());
	FBlueprintCall GetToken(Subsystem, TEXT("GetAuthToken"));
	ASSERT_TRUE(GetToken.Invoke());
	EXPECT_EQ(GetToken.Get<FString>(), TEXT("from-blueprint"));

	ULoginListener* Listener = ListenToLogins();
	FBlueprintCall Login(Subsystem, TEXT("Login"));
	Login.Arg(TEXT("Email"), FString(TEXT("ada@example.com")));
	Login.Arg(TEXT("Password"), FString(TEXT("secret")));
	ASSERT_TRUE(Login.Invoke());
	// The login answer arrives asynchronously, so the test waits for the listener before it asks
	// IsLoggedIn.
	ASSERT_TRUE(Await([Listener] { return Listener->Calls > 0; }));
	FBlueprintCall LoggedIn(Subsystem, TEXT("IsLoggedIn"));
	ASSERT_TRUE(LoggedIn.Invoke());
	EXPECT_TRUE(LoggedIn.Get<bool>());
	// The call set no bRememberUser argument, so its default applies and no user credentials are
	// kept.
	EXPECT_EQ(Subsystem->GetUserCredentials(), nullptr) << "bRememberUser defaults to false";
}
} // namespace
