#include "RecordingModule.h"

#include "Modules/ModuleManager.h"

namespace
{
class FCoreTestGammaModule : public FRecordingModule
{
public:
	FCoreTestGammaModule() : FRecordingModule("gamma") {}
};
} // namespace

// A second module in the same binary as the one in ModuleManagerTest.cpp: their markers must link together.
IMPLEMENT_MODULE(FCoreTestGammaModule, CoreTestGamma)
