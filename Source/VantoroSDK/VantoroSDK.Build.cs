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
	}
}
