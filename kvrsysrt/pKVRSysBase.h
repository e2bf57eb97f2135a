// The base of the system-information components: the About pseudo-property, refreshing, and the
// uniform view of what a component read, as name/value rows in named groups.
//
// Every component reads the machine under one root folder ("/" by default). Tests point it at a
// fixture tree; then only files are read, and calls that describe the live machine alone
// (uname, statvfs, getifaddrs, the C locale, fontconfig) are not made, so that a fixture never
// mixes with the machine the tests run on.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <optional>
#include <string>
#include <vector>

#include "classes/Component.h"
#include "pKVRSysTypes.h"

// Malformed system text: the message names the file and the line.
KVR_EXCEPTION(EKVRSysError, Exception);

// The About property's type: a string to C++, its own type to the IDE.
using TKVRSysAboutVar = std::string;
PTypeInfo TypeInfoTKVRSysAboutVar();

// The root folder the components read under.
const std::string& KVRSysRoot();
void KVRSysSetRoot(const std::string& root); // "" means "/"
bool KVRSysLiveRoot();                       // the root is "/": the live machine
std::string KVRSysPath(const std::string& absolute);

// Sets the root for a scope and puts the previous one back.
class TKVRSysRootScope {
public:
    explicit TKVRSysRootScope(const std::string& root);
    ~TKVRSysRootScope();
    TKVRSysRootScope(const TKVRSysRootScope&) = delete;
    TKVRSysRootScope& operator=(const TKVRSysRootScope&) = delete;

private:
    std::string FPrevious;
};

struct TKVRSysInfoRow {
    std::string Name;
    std::string Value;
    bool operator==(const TKVRSysInfoRow&) const = default;
};
struct TKVRSysInfoGroup {
    std::string Name;
    std::vector<TKVRSysInfoRow> Rows;
    bool operator==(const TKVRSysInfoGroup&) const = default;
};
using TKVRSysInfoGroups = std::vector<TKVRSysInfoGroup>;

// What a component collects while it reads: groups of rows, each row tagged with the element of
// the component's display set that selects it (or none: always shown).
class TKVRSysInfoBuilder {
public:
    static constexpr int Always = -1;
    void Group(const std::string& name);
    void Add(int tag, const std::string& name, const std::string& value);
    void Add(const std::string& name, const std::string& value) { Add(Always, name, value); }

    struct TRow {
        int Tag;
        TKVRSysInfoRow Row;
    };
    struct TGroup {
        std::string Name;
        std::vector<TRow> Rows;
    };
    std::vector<TGroup> Groups;
};

// A view that shows what a component read, told each time the component has read anew.
class IKVRSysInfoClient {
public:
    virtual void SysInfoChanged(TComponent* source) = 0;

protected:
    ~IKVRSysInfoClient() = default;
};

// The views bound to a component. Freeing is not told here: views hear of it through free
// notification.
class TKVRSysClients {
public:
    void Add(IKVRSysInfoClient* client);
    void Remove(IKVRSysInfoClient* client);
    void Notify(TComponent* source);

private:
    std::vector<IKVRSysInfoClient*> FClients;
};

class TKVRSysBaseComponent : public TComponent {
    KVR_CLASS(TKVRSysBaseComponent, TComponent)
public:
    explicit TKVRSysBaseComponent(TComponent* AOwner);
    ~TKVRSysBaseComponent() override;

    // Reads the component's information anew. EKVRSysError for malformed system text, after
    // which the component keeps what it read before.
    virtual void Refresh();
    bool Refreshed() const { return FRefreshed; }
    // The rows as last read (read first when never read), without those the display sets
    // leave out, and without groups left empty by them.
    TKVRSysInfoGroups GetInfo();

    TKVRSysAboutVar About() const { return FAbout; }
    void SetAbout(const TKVRSysAboutVar&) {} // a pseudo-property: writing changes nothing

    TKVRSysClients& Clients() { return FClients; }

protected:
    // Reads the system into the builder. A component with typed state of its own sets it only
    // once everything has been read, so that an error leaves the state as it was.
    virtual void ReadInfo(TKVRSysInfoBuilder& out);
    // Whether a row tagged with an element of the display sets is shown.
    virtual bool ShowsTag(int tag) const;

private:
    TKVRSysAboutVar FAbout;
    bool FRefreshed = false;
    std::vector<TKVRSysInfoBuilder::TGroup> FGroups;
    TKVRSysClients FClients;
};

// The About property of a class's published table.
TPropInfo KVRSysAboutProp();

// ---- Reading system text under the root.
struct TKVRSysText {
    std::string Path; // as the user knows it: the absolute path under the root
    std::string Text;
};
// The file at an absolute path under the root; nullopt when it is missing or unreadable. A
// file past the limit raises EKVRSysError (a /proc file of megabytes is not what we expect).
std::optional<TKVRSysText> KVRSysReadFile(const std::string& absolute, size_t limit = 1 << 20);
// The first line of a small file, trimmed; "" when missing.
std::string KVRSysReadLine(const std::string& absolute);
// The entries of a folder under the root, sorted; empty when missing.
std::vector<std::string> KVRSysListDir(const std::string& absolute);
bool KVRSysExists(const std::string& absolute);
// The target of a symbolic link under the root, "" when none.
std::string KVRSysReadLink(const std::string& absolute);
[[noreturn]] void KVRSysFail(const std::string& path, int line, const std::string& what);

// Formatting helpers shared by the components.
std::string KVRSysFormatKB(uint64_t kilobytes); // "16384 kB (16.0 MB)"
std::string KVRSysYesNo(bool value);
// A count or a yes/no only when its source was there: what was not read stays empty.
std::string KVRSysCount(bool known, size_t count);
std::string KVRSysYesNo(bool known, bool value);
template <class E> std::string KVRSysSetText(const TSet<E>& set) {
    return SetToString(TypeInfo<TSet<E>>(), set.ToBits());
}

// Every element of a set type: the default of the display sets.
template <class S> struct TKVRSysSetTraits;
template <class E> struct TKVRSysSetTraits<TSet<E>> { using Element = E; };
template <class S> S KVRSysAll() {
    using E = typename TKVRSysSetTraits<S>::Element;
    S all;
    for (int i = S::Low; i < S::Count; ++i)
        all.Include(static_cast<E>(i));
    return all;
}
// Whether a tag names an element of the set.
template <class E> bool KVRSysShows(const TSet<E>& set, int tag) {
    return tag >= 0 && tag < TSet<E>::Count && set.Contains(static_cast<E>(tag));
}

// A URL with its password replaced by "***" ("http://user:***@proxy:3128"): rows are shown and
// printed, and a password has no business there.
std::string KVRSysHidePassword(const std::string& url);

#pragma GCC visibility pop
