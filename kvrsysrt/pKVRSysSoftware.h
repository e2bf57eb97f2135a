// Storage and software: drives, installed packages, fonts, file associations and the logs.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "pKVRSysHardware.h"
#include "pKVRSysParse.h"

// One mounted file system: by default the one that holds "/".
class TKVRSysDrive : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysDrive, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // A folder; the component describes the mounted file system that holds it.
    const std::string& Drive() const { return FDrive; }
    void SetDrive(const std::string& value) { FDrive = value.empty() ? "/" : value; }
    bool DriveStored() const { return FDrive != "/"; }
    // The mount options as last read.
    TKVRSysFileSystemOptions FileSystemOptions() const { return FFileSystemOptions; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;

private:
    std::string FDrive = "/";
    TKVRSysFileSystemOptions FFileSystemOptions;
};

// Every mounted file system of /proc/self/mounts that stores files (not the kernel's own).
class TKVRSysDrives : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysDrives, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// Installed packages of /var/lib/dpkg/status.
class TKVRSysUninstall : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysUninstall, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// Font families fontconfig knows (the live machine only).
class TKVRSysFonts : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysFonts, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // Only faces that have every one of these kinds are listed.
    TtmFlags RequiredFlags() const { return FRequiredFlags; }
    void SetRequiredFlags(TtmFlags value) { FRequiredFlags = value; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;

private:
    TtmFlags FRequiredFlags;
};

// File name extensions and their media types, from /etc/mime.types.
class TKVRSysFileAssoc : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysFileAssoc, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// The log files under /var/log: name, size.
class TKVRSysLog : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysLog, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// The latest entries of the system log (/var/log/syslog, else /var/log/messages), when it is
// readable.
class TKVRSysEventLog : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysEventLog, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // The columns the event views show.
    TKVRSysEventDlgOptions DlgOptions() const { return FDlgOptions; }
    void SetDlgOptions(TKVRSysEventDlgOptions value);
    // How many of the latest entries are kept (1 to 10000).
    int32_t MaxEvents() const { return FMaxEvents; }
    void SetMaxEvents(int32_t value);
    // The entries as last read, oldest first.
    const std::vector<TKVRSysEvent>& Events() const { return FEvents; }
    const std::string& LogFile() const { return FLogFile; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;

private:
    TKVRSysEventDlgOptions FDlgOptions = KVRSysAll<TKVRSysEventDlgOptions>();
    int32_t FMaxEvents = 100;
    std::vector<TKVRSysEvent> FEvents;
    std::string FLogFile;
};

#pragma GCC visibility pop
