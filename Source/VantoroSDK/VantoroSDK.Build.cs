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
				"OpenSSL",
			}
		);

		// Answers are read in place with RapidJSON, the engine's third-party copy.
		PrivateDependencyModuleNames.Add("RapidJSON");
	}
}
