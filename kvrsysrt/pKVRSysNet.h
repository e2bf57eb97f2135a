// Networking: the internet connection settings, the network interfaces, and the enumerator of
// local network resources.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "pKVRSysHardware.h"

// Proxy variables, /etc/resolv.conf and the default route of /proc/net/route.
class TKVRSysInternetObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysInternetObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysInternetDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysInternet : public TKVRSysInternetObject {
    KVR_CLASS(TKVRSysInternet, TKVRSysInternetObject)
public:
    using TKVRSysInternetObject::TKVRSysInternetObject;
};

// The interfaces of /sys/class/net, with their addresses (getifaddrs, the live machine only).
class TKVRSysNetwork : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysNetwork, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// One resource the enumerator found, with those it contains.
struct TKVRSysNetResource {
    std::string Name;
    std::string Kind; // "host", "interface", "share", "address"
    std::string Comment;
    TKVRSysNetUsages Usage;
    std::vector<TKVRSysNetResource> Children;
    bool operator==(const TKVRSysNetResource&) const = default;
};

// Walks local network resources only, never the network itself: this host with its
// interfaces, mounted and remembered network shares, and the names of /etc/hosts.
class TKVRSysNetworkEnumerator : public TComponent {
    KVR_CLASS(TKVRSysNetworkEnumerator, TComponent)
public:
    explicit TKVRSysNetworkEnumerator(TComponent* AOwner);
    ~TKVRSysNetworkEnumerator() override;

    TKVRSysNetResourceType ResourceType() const { return FResourceType; }
    void SetResourceType(TKVRSysNetResourceType value) { FResourceType = value; }
    TKVRSysNetScope Scope() const { return FScope; }
    void SetScope(TKVRSysNetScope value) { FScope = value; }
    TKVRSysNetUsages Usage() const { return FUsage; }
    void SetUsage(TKVRSysNetUsages value) { FUsage = value; }
    TKVRSysAboutVar About() const { return {}; }
    void SetAbout(const TKVRSysAboutVar&) {}

    // Enumerates anew with the current settings and tells the bound views. EKVRSysError for
    // malformed system text, after which the previous result stays.
    virtual void Refresh();
    // The resources found by the last Refresh, as children of one root.
    const TKVRSysNetResource& Resources() const { return FResources; }
    TKVRSysClients& Clients() { return FClients; }

private:
    TKVRSysNetResourceType FResourceType = nrtAny;
    TKVRSysNetScope FScope = nsGlobalNet;
    TKVRSysNetUsages FUsage = KVRSysAll<TKVRSysNetUsages>();
    TKVRSysNetResource FResources;
    TKVRSysClients FClients;
};

#pragma GCC visibility pop
