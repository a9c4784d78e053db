/*
 * Answers platform queries on Unix: network state from the interface list, and OS labels from
 * os-release and uname. Each query first checks a mutex-guarded set of optional overrides
 * installed by SetOverrides. It falls back to the system only when the matching field is unset.
 * GetOverride copies one field out under the lock, so no lock is held during system calls.
 */
#include "Unix/UnixPlatformMisc.h"

#include "Containers/StringConv.h"

#include <fstream>
#include <mutex>
#include <string>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

namespace
{
std::mutex OverridesMutex;
FPlatformMiscOverrides Overrides;

template <typename T> TOptional<T> GetOverride(TOptional<T> FPlatformMiscOverrides::*Field)
{
	std::lock_guard Lock(OverridesMutex);
	return Overrides.*Field;
}

ENetworkConnectionStatus QueryNetworkConnectionStatus()
{
	ifaddrs* Interfaces = nullptr;
	if (getifaddrs(&Interfaces) != 0)
	{
		return ENetworkConnectionStatus::Unknown;
	}
	// Starts at Disabled and only rises. An up loopback interface with an IP address gives Local,
	// and the first such non-loopback interface gives Connected and stops the scan.
	ENetworkConnectionStatus Status = ENetworkConnectionStatus::Disabled;
	for (const ifaddrs* Interface = Interfaces; Interface; Interface = Interface->ifa_next)
	{
		const bool bUp = (Interface->ifa_flags & IFF_UP) && (Interface->ifa_flags & IFF_RUNNING);
		const bool bHasAddress = Interface->ifa_addr && (Interface->ifa_addr->sa_family == AF_INET ||
														 Interface->ifa_addr->sa_family == AF_INET6);
		if (!bUp || !bHasAddress)
		{
			continue;
		}
		if (Interface->ifa_flags & IFF_LOOPBACK)
		{
			Status = ENetworkConnectionStatus::Local;
		}
		else
		{
			Status = ENetworkConnectionStatus::Connected;
			break;
		}
	}
	freeifaddrs(Interfaces);
	return Status;
}

/** A value of os-release, without its shell quoting. */
std::string Unquote(const std::string& Value)
{
	// Unquotes only when the value starts and ends with the same quote, as in "My OS 1" giving My
	// OS 1; other values, or those shorter than two characters, stay as they are.
	if (Value.size() < 2 || (Value.front() != '"' && Value.front() != '\'') || Value.back() != Value.front())
	{
		return Value;
	}
	std::string Result;
	for (size_t Index = 1; Index + 1 < Value.size(); ++Index)
	{
		// Inside double quotes a backslash escapes the next character unless that is the closing
		// quote; single quotes keep backslashes.
		if (Value.front() == '"' && Value[Index] == '\\' && Index + 2 < Value.size())
		{
			++Index;
		}
		Result.push_back(Value[Index]);
	}
	return Result;
}

FString QueryOSVersionLabel()
{
	for (const char* Path : {"/etc/os-release", "/usr/lib/os-release"})
	{
		std::ifstream File(Path);
		if (!File)
		{
			continue;
		}
		std::string PrettyName;
		std::string Name;
		for (std::string Line; std::getline(File, Line);)
		{
			if (Line.rfind("PRETTY_NAME=", 0) == 0)
			{
				// 12 and 5 are the lengths of the keys with their '='.
				PrettyName = Unquote(Line.substr(12));
			}
			else if (Line.rfind("NAME=", 0) == 0)
			{
				Name = Unquote(Line.substr(5));
			}
		}
		// PRETTY_NAME wins over NAME; a file with neither falls through to the next path and,
		// after both, to "Linux".
		const std::string& Label = !PrettyName.empty() ? PrettyName : Name;
		if (!Label.empty())
		{
			return FString(UTF8_TO_TCHAR(Label.c_str()));
		}
	}
	return FString(TEXT("Linux"));
}

FString QueryOSSubVersionLabel()
{
	utsname System;
	return uname(&System) == 0 ? FString(UTF8_TO_TCHAR(System.release)) : FString();
}
} // namespace

ENetworkConnectionStatus FUnixPlatformMisc::GetNetworkConnectionStatus()
{
	const TOptional<ENetworkConnectionStatus> Override = GetOverride(&FPlatformMiscOverrides::NetworkConnectionStatus);
	return Override.IsSet() ? Override.GetValue() : QueryNetworkConnectionStatus();
}

FString FUnixPlatformMisc::GetDeviceId()
{
	// Without an override the device id is empty.
	return GetOverride(&FPlatformMiscOverrides::DeviceId).Get(FString());
}

FString FUnixPlatformMisc::GetDefaultDeviceProfileName()
{
	return GetOverride(&FPlatformMiscOverrides::DefaultDeviceProfileName).Get(FString(TEXT("Linux")));
}

void FUnixPlatformMisc::GetOSVersions(FString& OutOSVersionLabel, FString& OutOSSubVersionLabel)
{
	const TOptional<FString> Label = GetOverride(&FPlatformMiscOverrides::OSVersionLabel);
	const TOptional<FString> SubLabel = GetOverride(&FPlatformMiscOverrides::OSSubVersionLabel);
	OutOSVersionLabel = Label.IsSet() ? Label.GetValue() : QueryOSVersionLabel();
	OutOSSubVersionLabel = SubLabel.IsSet() ? SubLabel.GetValue() : QueryOSSubVersionLabel();
}

void FUnixPlatformMisc::SetOverrides(const FPlatformMiscOverrides& InOverrides)
{
	std::lock_guard Lock(OverridesMutex);
	Overrides = InOverrides;
}
