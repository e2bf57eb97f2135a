/*
 * Collects the machine's network settings from files under /etc, /proc and /sys, from getifaddrs
 * and from the environment, and presents them as rows or as a resource tree. The two ReadInfo
 * methods write titled groups of rows to the builder they are given. The enumerator's Refresh
 * builds a fresh tree from mounts, printers, interfaces and host names according to its scope,
 * type and usage settings, stores it and then notifies its clients. Text is parsed by KVRSysParse,
 * whose errors pass through these methods uncaught.
 */
#include "pKVRSysNet.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <set>

#include "pKVRSysUnix.h"

using namespace KVRSysParse;

namespace {

// The addresses of each interface on the live machine.
std::map<std::string, std::vector<std::string>> InterfaceAddresses() {
    std::map<std::string, std::vector<std::string>> addresses;
    // getifaddrs can only describe the running system, so for another root the map stays empty and
    // callers show blank addresses.
    if (!KVRSysLiveRoot()) return addresses;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return addresses;
    // The list has one entry per address, so an interface with one IPv4 and two IPv6 addresses
    // comes by three times and gathers three strings under its name.
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr is null for an interface that has no address, and must be tested before its
        // family is read.
        if (!a->ifa_addr || !a->ifa_name) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ifa_addr->sa_family == AF_INET)
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text,
                        sizeof text);
        else if (a->ifa_addr->sa_family == AF_INET6)
            ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr,
                        text, sizeof text);
        else
            continue;
        addresses[a->ifa_name].push_back(text);
    }
    ::freeifaddrs(list);
    return addresses;
}

// Puts the separator before an item once there is text, so "a" and "b" give "a, b" and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& items, const char* separator = ", ") {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : separator) + item;
    return text;
}

// Reads the environment of this process, which says nothing about a root other than the live one;
// there the result is empty.
std::string ProxyVariable(const char* name) {
    if (!KVRSysLiveRoot()) return "";
    // Both spellings are in use; the lower-case one is the older convention and wins.
    std::string lower = name, upper;
    for (char c : lower)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* value = std::getenv(lower.c_str());
    // A lower-case variable that is set but empty counts as absent, so the upper-case one is still
    // tried.
    if (!value || !*value) value = std::getenv(upper.c_str());
    // Proxy values can carry a user name and password, so the value goes through
    // KVRSysHidePassword before it reaches a row.
    return value ? KVRSysHidePassword(value) : "";
}

} // namespace

// ---- Internet

KVR_IMPLEMENT_CLASS(TKVRSysInternetObject, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysInternetObject::DisplayInfos, &TKVRSysInternetObject::SetDisplayInfos>(
            "DisplayInfos")
            .WithDefault(KVRSysAll<TKVRSysInternetDisplayInfos>()),
    };
}
KVR_IMPLEMENT_CLASS(TKVRSysInternet, TKVRSysInternetObject) {}

void TKVRSysInternetObject::ReadInfo(TKVRSysInfoBuilder& out) {
    TResolvConf resolv;
    if (const auto text = KVRSysReadFile("/etc/resolv.conf")) resolv = ResolvConf(*text);
    // Kept optional so that an unreadable route table (no value) differs from a table without a
    // default route (an empty list).
    std::optional<std::vector<TRoute>> routes;
    if (const auto text = KVRSysReadFile("/proc/net/route")) routes = Routes(*text);
    // A default route matches any destination, which the table writes as destination 0 with mask
    // 0; there may be several, one per interface.
    std::vector<std::string> gateways;
    if (routes)
        for (const TRoute& route : *routes)
            if (route.Destination == 0 && route.Mask == 0 && (route.Flags & 0x1)) // RTF_UP
                gateways.push_back(Ipv4Text(route.Gateway) + " (" + route.Interface + ")");
    out.Group("Internet");
    // Without a route table the answer is left blank instead of a "no" that nothing supports.
    out.Add(idiConnected, "Connected", routes ? KVRSysYesNo(!gateways.empty()) : "");
    out.Add(idiGateway, "Default gateway", Joined(gateways));
    out.Add(idiNameServers, "Name servers", Joined(resolv.NameServers));
    out.Add(idiDomain, "Domain", resolv.Domain);
    out.Add(idiSearch, "Search", Joined(resolv.Search, " "));
    out.Group("Proxy");
    out.Add(idiProxy, "HTTP proxy", ProxyVariable("http_proxy"));
    out.Add(idiProxy, "HTTPS proxy", ProxyVariable("https_proxy"));
    out.Add(idiProxy, "FTP proxy", ProxyVariable("ftp_proxy"));
    out.Add(idiProxy, "No proxy for", ProxyVariable("no_proxy"));
}

// ---- Network

KVR_IMPLEMENT_CLASS(TKVRSysNetwork, TKVRSysBaseComponent) {}

void TKVRSysNetwork::ReadInfo(TKVRSysInfoBuilder& out) {
    const std::string base = "/sys/class/net/";
    const std::vector<std::string> names = KVRSysListDir(base);
    // Fetched once before the loop, since one getifaddrs call already covers all the interfaces.
    const auto addresses = InterfaceAddresses();
    out.Group("Network");
    // Passing whether the folder exists lets a missing folder be told apart from one that lists no
    // interfaces.
    out.Add("Interfaces", KVRSysCount(KVRSysExists(base), names.size()));
    for (const std::string& name : names) {
        const std::string folder = base + name + "/";
        out.Group(name);
        out.Add("Hardware address", KVRSysReadLine(folder + "address"));
        out.Add("State", KVRSysReadLine(folder + "operstate"));
        out.Add("MTU", KVRSysReadLine(folder + "mtu"));
        // The folder name is the key into the address map; an interface without addresses has no
        // entry there and gets a blank row.
        const auto it = addresses.find(name);
        out.Add("Addresses", it == addresses.end() ? "" : Joined(it->second));
    }
}

// ---- Network enumerator

KVR_IMPLEMENT_CLASS(TKVRSysNetworkEnumerator, TComponent) {
    // The defaults repeat the field initialisers in the class, so a change to one needs the same
    // change to the other. About holds no state: its getter builds a new value and its setter
    // ignores the argument.
    info.Properties = {
        Prop<&TKVRSysNetworkEnumerator::About, &TKVRSysNetworkEnumerator::SetAbout>(
            "About", TypeInfoTKVRSysAboutVar())
            .Stored(false),
        Prop<&TKVRSysNetworkEnumerator::ResourceType, &TKVRSysNetworkEnumerator::SetResourceType>(
            "ResourceType")
            .WithDefault(nrtAny),
        Prop<&TKVRSysNetworkEnumerator::Scope, &TKVRSysNetworkEnumerator::SetScope>("Scope")
            .WithDefault(nsGlobalNet),
        Prop<&TKVRSysNetworkEnumerator::Usage, &TKVRSysNetworkEnumerator::SetUsage>("Usage")
            .WithDefault(KVRSysAll<TKVRSysNetUsages>()),
    };
}

// Labels the root so that Resources() has a name and kind even before the first Refresh.
TKVRSysNetworkEnumerator::TKVRSysNetworkEnumerator(TComponent* AOwner) : TComponent(AOwner) {
    FResources.Name = "Network";
    FResources.Kind = "network";
}

TKVRSysNetworkEnumerator::~TKVRSysNetworkEnumerator() = default;

void TKVRSysNetworkEnumerator::Refresh() {
    // Each type switches off only the opposite kind: nrtPrint drops shares, nrtDisk drops
    // printers, and nrtAny keeps both. Interfaces and hosts do not depend on the type.
    const bool wantDisks = FResourceType != nrtPrint;
    const bool wantPrinters = FResourceType != nrtDisk;
    const bool wantContainers = FUsage.Contains(nuContainer);
    const bool wantConnectable = FUsage.Contains(nuConnectable);

    // Serves both the mounted file systems and /etc/fstab, which share one column layout. An
    // unreadable file gives no shares, while a malformed one throws out of Refresh.
    const auto shares = [&](const char* file) {
        std::vector<TKVRSysNetResource> found;
        const auto text = KVRSysReadFile(file);
        if (!text || !wantDisks || !wantConnectable) return found;
        for (const TMount& mount : Mounts(*text))
            if (KVRSysIsNetworkFileSystem(mount.Type))
                found.push_back({mount.Device,
                                 "share",
                                 mount.Type + " on " + mount.MountPoint,
                                 {nuConnectable},
                                 {}});
        return found;
    };
    std::vector<TKVRSysNetResource> printers;
    if (wantPrinters && wantConnectable)
        if (const auto text = KVRSysReadFile("/etc/cups/printers.conf"))
            for (const TPrinter& printer : CupsPrinters(*text))
                printers.push_back({printer.Name, "printer", printer.Info, {nuConnectable}, {}});

    TKVRSysNetResource root{"Network", "network", "", {nuContainer}, {}};
    auto& top = root.Children;
    const auto addAll = [](std::vector<TKVRSysNetResource>& to,
                           std::vector<TKVRSysNetResource> from) {
        for (auto& r : from)
            to.push_back(std::move(r));
    };
    switch (FScope) {
    case nsConnected:
        addAll(top, shares("/proc/self/mounts"));
        addAll(top, printers);
        break;
    case nsRemembered:
        addAll(top, shares("/etc/fstab"));
        break;
    case nsGlobalNet: {
        TKVRSysNetResource host{
            KVRSysReadKernel().HostName, "host", "this computer", {nuContainer}, {}};
        // An unknown host name must not leave a nameless node in the tree.
        if (host.Name.empty()) host.Name = "localhost";
        const auto addresses = InterfaceAddresses();
        for (const std::string& name : KVRSysListDir("/sys/class/net"))
            if (wantConnectable) {
                const auto it = addresses.find(name);
                host.Children.push_back({name,
                                         "interface",
                                         it == addresses.end() ? "" : Joined(it->second),
                                         {nuConnectable},
                                         {}});
            }
        addAll(host.Children, shares("/proc/self/mounts"));
        addAll(host.Children, printers);
        // With containers unwanted, the host node is left out but its contents are not: they move
        // up to sit directly under the root.
        if (wantContainers)
            top.push_back(std::move(host));
        else
            addAll(top, std::move(host.Children));
        // Host entries are containers themselves, so /etc/hosts is not even read when containers
        // are unwanted.
        if (wantContainers)
            if (const auto text = KVRSysReadFile("/etc/hosts"))
                for (const THostEntry& entry : Hosts(*text)) {
                    TKVRSysNetResource named{
                        entry.Names.front(), "host", entry.Address, {nuContainer}, {}};
                    // Hosts guarantees at least one name, which became the node's name; further
                    // names are aliases and follow the address in the comment.
                    for (size_t i = 1; i < entry.Names.size(); ++i)
                        named.Comment += " " + entry.Names[i];
                    top.push_back(std::move(named));
                }
        break;
    }
    }
    // Assigned only once everything above has succeeded, so an exception leaves the old tree
    // whole. Clients are notified after it and therefore find the new tree.
    FResources = std::move(root);
    FClients.Notify(this);
}
