// No include guard: it closes each AllowWindowsPlatformTypes.h.

#undef TCHAR
