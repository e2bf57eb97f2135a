#include "pKVRSysBase.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/SysUtils.h"

PTypeInfo TypeInfoTKVRSysAboutVar() {
    static const TTypeInfo info = kvr_detail::MakeNamedTypeInfo(tkLString, "TKVRSysAboutVar");
    return &info;
}

namespace {
std::string& RootFolder() {
    static std::string root = "/";
    return root;
}
} // namespace

const std::string& KVRSysRoot() {
    return RootFolder();
}

void KVRSysSetRoot(const std::string& root) {
    std::string r = root.empty() ? "/" : root;
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    RootFolder() = r;
}

bool KVRSysLiveRoot() {
    return RootFolder() == "/";
}

std::string KVRSysPath(const std::string& absolute) {
    if (KVRSysLiveRoot()) return absolute;
    return RootFolder() + (absolute.empty() || absolute[0] != '/' ? "/" : "") + absolute;
}

TKVRSysRootScope::TKVRSysRootScope(const std::string& root) : FPrevious(KVRSysRoot()) {
    KVRSysSetRoot(root);
}

TKVRSysRootScope::~TKVRSysRootScope() {
    KVRSysSetRoot(FPrevious);
}

// ---- Rows

void TKVRSysInfoBuilder::Group(const std::string& name) {
    Groups.push_back({name, {}});
}

void TKVRSysInfoBuilder::Add(int tag, const std::string& name, const std::string& value) {
    if (Groups.empty()) Group("");
    Groups.back().Rows.push_back({tag, {name, value}});
}

// ---- The component

KVR_IMPLEMENT_CLASS(TKVRSysBaseComponent, TComponent) {
    info.Properties = {KVRSysAboutProp()};
}

TPropInfo KVRSysAboutProp() {
    return Prop<&TKVRSysBaseComponent::About, &TKVRSysBaseComponent::SetAbout>(
               "About", TypeInfoTKVRSysAboutVar())
        .Stored(false);
}

TKVRSysBaseComponent::TKVRSysBaseComponent(TComponent* AOwner) : TComponent(AOwner) {}

TKVRSysBaseComponent::~TKVRSysBaseComponent() = default;

void TKVRSysBaseComponent::ReadInfo(TKVRSysInfoBuilder&) {}

bool TKVRSysBaseComponent::ShowsTag(int) const {
    return true;
}

void TKVRSysBaseComponent::Refresh() {
    TKVRSysInfoBuilder builder;
    ReadInfo(builder);
    FGroups = std::move(builder.Groups);
    FRefreshed = true;
    FClients.Notify(this);
}

TKVRSysInfoGroups TKVRSysBaseComponent::GetInfo() {
    if (!FRefreshed) Refresh();
    TKVRSysInfoGroups result;
    for (const auto& group : FGroups) {
        TKVRSysInfoGroup shown{group.Name, {}};
        for (const auto& row : group.Rows)
            if (row.Tag == TKVRSysInfoBuilder::Always || ShowsTag(row.Tag))
                shown.Rows.push_back(row.Row);
        if (!shown.Rows.empty()) result.push_back(std::move(shown));
    }
    return result;
}

void TKVRSysClients::Add(IKVRSysInfoClient* client) {
    if (std::find(FClients.begin(), FClients.end(), client) == FClients.end())
        FClients.push_back(client);
}

void TKVRSysClients::Remove(IKVRSysInfoClient* client) {
    std::erase(FClients, client);
}

void TKVRSysClients::Notify(TComponent* source) {
    // A client may unbind itself, or another, while it is told.
    const std::vector<IKVRSysInfoClient*> clients = FClients;
    for (IKVRSysInfoClient* client : clients)
        if (std::find(FClients.begin(), FClients.end(), client) != FClients.end())
            client->SysInfoChanged(source);
}

// ---- System text

void KVRSysFail(const std::string& path, int line, const std::string& what) {
    if (line > 0) throw EKVRSysError(Format("%s:%d: %s", {path, line, what}));
    throw EKVRSysError(Format("%s: %s", {path, what}));
}

std::optional<TKVRSysText> KVRSysReadFile(const std::string& absolute, size_t limit) {
    const std::string path = KVRSysPath(absolute);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    TKVRSysText text{absolute, {}};
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.Text.append(buffer, static_cast<size_t>(n));
        if (text.Text.size() > limit) {
            ::close(fd);
            KVRSysFail(absolute, 0, Format("larger than %d bytes", {static_cast<int64_t>(limit)}));
        }
    }
    ::close(fd);
    return text;
}

std::string KVRSysReadLine(const std::string& absolute) {
    const auto text = KVRSysReadFile(absolute, 65536);
    if (!text) return "";
    const std::string& t = text->Text;
    return Trim(t.substr(0, t.find('\n')));
}

std::vector<std::string> KVRSysListDir(const std::string& absolute) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(KVRSysPath(absolute).c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        if (names.size() > 100000) break;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool KVRSysExists(const std::string& absolute) {
    struct stat st {};
    return ::stat(KVRSysPath(absolute).c_str(), &st) == 0;
}

std::string KVRSysReadLink(const std::string& absolute) {
    char buffer[4096];
    const ssize_t n = ::readlink(KVRSysPath(absolute).c_str(), buffer, sizeof buffer - 1);
    if (n <= 0) return "";
    return std::string(buffer, static_cast<size_t>(n));
}

std::string KVRSysFormatKB(uint64_t kilobytes) {
    char text[64];
    if (kilobytes >= 1024ull * 1024)
        std::snprintf(text, sizeof text, "%llu kB (%.1f GB)",
                      static_cast<unsigned long long>(kilobytes), kilobytes / (1024.0 * 1024.0));
    else
        std::snprintf(text, sizeof text, "%llu kB (%.1f MB)",
                      static_cast<unsigned long long>(kilobytes), kilobytes / 1024.0);
    return text;
}

std::string KVRSysYesNo(bool value) {
    return value ? "Yes" : "No";
}

std::string KVRSysCount(bool known, size_t count) {
    return known ? std::to_string(count) : "";
}

std::string KVRSysYesNo(bool known, bool value) {
    return known ? KVRSysYesNo(value) : "";
}

std::string KVRSysHidePassword(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t at = url.find('@', start);
    if (at == std::string::npos) return url;
    const size_t slash = url.find('/', start);
    if (slash != std::string::npos && slash < at) return url;
    const size_t colon = url.find(':', start);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon + 1) + "***" + url.substr(at);
}
