// Parsers of the system's text files. Each is bounded (lines, items) and raises EKVRSysError
// naming the file and the line for text it cannot take; none of them trusts its input.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pKVRSysBase.h"

// One entry of the system log.
struct TKVRSysEvent {
    std::string Time;
    std::string Host;
    std::string Source;
    std::string Message;
    bool operator==(const TKVRSysEvent&) const = default;
};

namespace KVRSysParse {

inline constexpr size_t MaxLineLength = 65536;
inline constexpr size_t MaxItems = 200000;

struct TField {
    std::string Key;
    std::string Value;
    int Line = 0;
    bool operator==(const TField&) const = default;
};
using TBlock = std::vector<TField>;
// The value of the first field with the key (case-sensitive), "" when none.
std::string FieldValue(const TBlock& block, const std::string& key);

// "key : value" lines in blocks separated by blank lines (/proc/cpuinfo).
std::vector<TBlock> ColonBlocks(const TKVRSysText& text);
// /proc/meminfo: "Name:  123 kB", the value in kilobytes (or a plain count).
std::vector<std::pair<std::string, uint64_t>> Meminfo(const TKVRSysText& text);
// KEY=value lines with shell quoting (/etc/os-release, /etc/default/*): comments and blank
// lines are skipped.
std::vector<TField> Assignments(const TKVRSysText& text);
// Stanzas of "Field: value" with indented continuation lines (/var/lib/dpkg/status).
std::vector<TBlock> ControlStanzas(const TKVRSysText& text);

struct TInputDevice {
    int Line = 0;
    std::string Name;
    std::string Phys;
    std::string Sysfs;
    std::vector<std::string> Handlers;
    std::map<std::string, std::string> Bits; // "KEY" -> hex words, most significant first
};
// /proc/bus/input/devices.
std::vector<TInputDevice> InputDevices(const TKVRSysText& text);
// Whether bit n is set in a bit list of the input devices ("120013 7 ..."); hex words of the
// machine's long size, most significant first.
bool InputBit(const std::string& words, int bit);

struct TMount {
    std::string Device;
    std::string MountPoint;
    std::string Type;
    std::vector<std::string> Options;
};
// /proc/self/mounts and /etc/fstab: octal escapes decoded, comments skipped.
std::vector<TMount> Mounts(const TKVRSysText& text);

struct TResolvConf {
    std::vector<std::string> NameServers;
    std::vector<std::string> Search;
    std::string Domain;
};
TResolvConf ResolvConf(const TKVRSysText& text);

struct TRoute {
    std::string Interface;
    uint32_t Destination = 0;
    uint32_t Gateway = 0;
    uint32_t Mask = 0;
    uint32_t Flags = 0;
};
// /proc/net/route; the addresses as the kernel writes them (network byte order in hex).
std::vector<TRoute> Routes(const TKVRSysText& text);
std::string Ipv4Text(uint32_t networkOrder);

struct TMimeType {
    std::string Type;
    std::vector<std::string> Extensions;
};
// /etc/mime.types.
std::vector<TMimeType> MimeTypes(const TKVRSysText& text);

struct THostEntry {
    std::string Address;
    std::vector<std::string> Names;
};
// /etc/hosts.
std::vector<THostEntry> Hosts(const TKVRSysText& text);

// The system log: the last `keep` entries, oldest first. A line in neither the traditional nor
// the ISO time-stamp form is kept whole as the message.
std::vector<TKVRSysEvent> Syslog(const TKVRSysText& text, size_t keep);

struct TSoundCard {
    int Index = 0;
    std::string Id;
    std::string Driver;
    std::string Name;
    std::string LongName;
};
// /proc/asound/cards.
std::vector<TSoundCard> SoundCards(const TKVRSysText& text);

struct TPrinter {
    std::string Name;
    bool Default = false;
    std::string Info;
    std::string Location;
    std::string Device;
    std::string State;
};
// /etc/cups/printers.conf.
std::vector<TPrinter> CupsPrinters(const TKVRSysText& text);

// /proc/uptime: the first number, in seconds.
double Uptime(const TKVRSysText& text);

// Every parser by name, for the fuzz targets and the tests that run each on broken text.
struct TParser {
    const char* Name;
    std::function<void(const TKVRSysText&)> Run;
};
const std::vector<TParser>& Parsers();

} // namespace KVRSysParse

#pragma GCC visibility pop
