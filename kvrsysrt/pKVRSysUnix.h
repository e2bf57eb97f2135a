// Readers that several components share. Not part of the package's interface.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <map>
#include <optional>

#include "pKVRSysParse.h"

struct TKVRSysOsRelease {
    bool Found = false;
    std::map<std::string, std::string> Fields;
    std::string Get(const std::string& key) const;
};
// /etc/os-release, else /usr/lib/os-release.
TKVRSysOsRelease KVRSysReadOsRelease();

struct TKVRSysKernel {
    std::string Name, Release, Version, Machine, HostName;
};
// uname on the live machine; the kernel's files under /proc/sys/kernel otherwise (and first).
TKVRSysKernel KVRSysReadKernel();

// /proc/bus/input/devices; nullopt when missing.
std::optional<std::vector<KVRSysParse::TInputDevice>> KVRSysReadInputDevices();
bool KVRSysHasHandler(const KVRSysParse::TInputDevice& device, const std::string& prefix);

// /proc/self/mounts, else /proc/mounts; nullopt when neither is there.
std::optional<std::vector<KVRSysParse::TMount>> KVRSysReadMounts();
bool KVRSysIsNetworkFileSystem(const std::string& type);
bool KVRSysIsStorageFileSystem(const std::string& type);

struct TKVRSysSpace {
    uint64_t TotalKB = 0, FreeKB = 0, AvailableKB = 0;
};
// statvfs of a mount point on the live machine; nullopt under a fixture root or on failure.
std::optional<TKVRSysSpace> KVRSysStatVfs(const std::string& mountPoint);

// The last `bytes` of a file under the root, from a line start; nullopt when missing.
std::optional<TKVRSysText> KVRSysReadTail(const std::string& absolute, size_t bytes);

#pragma GCC visibility pop
