using UnrealBuildTool;

public class VantoroSDK : ModuleRules
{
	public VantoroSDK(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"HTTP",
				"Json",
				"JsonUtilities",
				"ImageWrapper",
				"UMG",
				"WebBrowserWidget",
				"MediaAssets",
				"ProceduralMeshComponent",
			}
		);

		// Only the sources use these; no public header includes them. Request signatures use OpenSSL, and answers are
		// read in place with RapidJSON, both the engine's third-party copies, included as <openssl/...> and
		// <rapidjson/...> from their modules' include roots.
		PrivateDependencyModuleNames.AddRange(
			new string[]
			{
				"OpenSSL",
				"RapidJSON",
			}
		);
	}
}
