// No include guard: each include of <windows.h> is put between this header and HideWindowsPlatformTypes.h.

// <windows.h> declares its own TCHAR, which would clash with the engine's; here it gets another name until
// HideWindowsPlatformTypes.h. With UNICODE defined, as the engine's Windows build has it, both are wchar_t.
#define TCHAR WINTCHAR
