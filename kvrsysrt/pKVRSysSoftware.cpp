/*
 * Reports mounts, installed packages, fonts, file extensions and logs as titled groups of name and
 * value rows. Each ReadInfo gathers its data into locals first, then opens a summary group on the
 * builder, and the list-type readers add detail groups only when something was found. System text
 * goes through the KVRSysParse functions, while fonts come from the font engine and log sizes from
 * stat. Properties such as the drive path, the required font flags and the event limit steer what
 * is read. The drive and event log readers also keep their result in fields, set after the rows
 * are added.
 */
#include "pKVRSysSoftware.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>

#include "pKVRSysUnix.h"
#include "raster/FontEngine.h"

using namespace KVRSysParse;

namespace {

// Puts the comma before every option but the first, so {"rw", "nosuid"} gives "rw,nosuid" and an
// empty list gives "".
std::string OptionsText(const std::vector<std::string>& options) {
    std::string text;
    for (const std::string& option : options)
        text += (text.empty() ? "" : ",") + option;
    return text;
}

// Compares whole option strings, so "errors=remount-ro" does not count as "ro". Options outside
// the table are ignored here and remain visible only in the joined text.
TKVRSysFileSystemOptions OptionSet(const std::vector<std::string>& options) {
    static const std::pair<const char*, TKVRSysFileSystemOption> known[] = {
        {"ro", fsoReadOnly},   {"nosuid", fsoNoSuid},    {"nodev", fsoNoDev},
        {"noexec", fsoNoExec}, {"sync", fsoSynchronous}, {"noatime", fsoNoAtime},
    };
    TKVRSysFileSystemOptions set;
    for (const std::string& option : options)
        for (const auto& [name, element] : known)
            if (option == name) set.Include(element);
    return set;
}

// Adds all three rows even when the space query fails, with empty values, so the layout of a group
// does not depend on the result.
void AddSpace(TKVRSysInfoBuilder& out, const std::string& mountPoint) {
    const auto space = KVRSysStatVfs(mountPoint);
    out.Add("Total", space ? KVRSysFormatKB(space->TotalKB) : "");
    out.Add("Free", space ? KVRSysFormatKB(space->FreeKB) : "");
    out.Add("Available", space ? KVRSysFormatKB(space->AvailableKB) : "");
}

// A prefix counts only if it ends at a path separator: "/home" holds "/home" and "/home/a" but not
// "/homework". Root needs its own case because the character after its one-character prefix is
// already part of a name, as the "h" in "/home".
bool Holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

} // namespace

// ---- Drive

KVR_IMPLEMENT_CLASS(TKVRSysDrive, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysDrive::Drive, &TKVRSysDrive::SetDrive>("Drive").Stored(
            StoredBy<&TKVRSysDrive::DriveStored>()),
        Prop<&TKVRSysDrive::FileSystemOptions>("FileSystemOptions"),
    };
}

void TKVRSysDrive::ReadInfo(TKVRSysInfoBuilder& out) {
    const auto mounts = KVRSysReadMounts();
    // Points into the mounts vector, which must therefore stay alive and unchanged until the last
    // row is added. For "/home/a" with mounts "/", "/home" and "/home" again, the third is chosen,
    // since an equal length replaces the earlier match.
    const TMount* best = nullptr;
    // The last mount over the longest prefix is the one in effect.
    if (mounts)
        for (const TMount& mount : *mounts)
            if (Holds(mount.MountPoint, FDrive) &&
                (!best || mount.MountPoint.size() >= best->MountPoint.size()))
                best = &mount;
    const TKVRSysFileSystemOptions options =
        best ? OptionSet(best->Options) : TKVRSysFileSystemOptions();
    out.Group("Drive");
    out.Add("Drive", FDrive);
    out.Add("Mount point", best ? best->MountPoint : "");
    out.Add("Device", best ? best->Device : "");
    out.Add("File system", best ? best->Type : "");
    out.Add("Options", best ? OptionsText(best->Options) : "");
    out.Add("Read-only", best ? KVRSysYesNo(options.Contains(fsoReadOnly)) : "");
    // Without a matching mount, the space is still asked for the drive path itself.
    AddSpace(out, best ? best->MountPoint : FDrive);
    FFileSystemOptions = options;
}

// ---- Drives

KVR_IMPLEMENT_CLASS(TKVRSysDrives, TKVRSysBaseComponent) {}

void TKVRSysDrives::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<TMount> drives;
    const auto mounts = KVRSysReadMounts();
    if (mounts)
        for (const TMount& mount : *mounts)
            if (KVRSysIsStorageFileSystem(mount.Type)) drives.push_back(mount);
    out.Group("Drives");
    // Whether the table could be read is passed beside the number, so an unreadable table is not
    // confused with one that has no storage mounts.
    out.Add("Drives", KVRSysCount(mounts.has_value(), drives.size()));
    for (const TMount& drive : drives) {
        out.Group(drive.MountPoint);
        out.Add("Device", drive.Device);
        out.Add("File system", drive.Type);
        out.Add("Options", OptionsText(drive.Options));
        AddSpace(out, drive.MountPoint);
    }
}

// ---- Uninstall

KVR_IMPLEMENT_CLASS(TKVRSysUninstall, TKVRSysBaseComponent) {}

void TKVRSysUninstall::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<std::pair<std::string, std::string>> packages;
    const auto text = KVRSysReadFile("/var/lib/dpkg/status", 256u << 20);
    if (text)
        for (const TBlock& stanza : ControlStanzas(*text)) {
            const std::string status = FieldValue(stanza, "Status");
            // Compares the last ten characters including the space, so "install ok installed"
            // passes while "install ok not-installed" and "deinstall ok config-files" do not. The
            // length test must come first: a shorter status would make the unsigned subtraction
            // wrap and substr throw.
            if (status.size() < 10 || status.substr(status.size() - 10) != " installed") continue;
            packages.emplace_back(FieldValue(stanza, "Package"), FieldValue(stanza, "Version"));
        }
    // Orders by name, then by version as plain text; entries with the same name are all kept.
    std::sort(packages.begin(), packages.end());
    out.Group("Installed software");
    out.Add("Packages", KVRSysCount(text.has_value(), packages.size()));
    if (packages.empty()) return;
    out.Group("Packages");
    for (const auto& [name, version] : packages)
        out.Add(name, version);
}

// ---- Fonts

KVR_IMPLEMENT_CLASS(TKVRSysFonts, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysFonts::RequiredFlags, &TKVRSysFonts::SetRequiredFlags>("RequiredFlags")
            .WithDefault(TtmFlags()),
    };
}

void TKVRSysFonts::ReadInfo(TKVRSysInfoBuilder& out) {
    std::map<std::string, TtmFlags> families;
    // Installed faces are consulted only for the live root; otherwise the map stays empty and the
    // count is told so.
    if (KVRSysLiveRoot())
        for (const TInstalledFace& face : TFontEngine::Instance().InstalledFaces()) {
            TtmFlags flags;
            if (face.FixedPitch) flags.Include(tmfFixedPitch);
            flags.Include(face.Scalable ? tmfScalable : tmfBitmap);
            if (face.TrueType) flags.Include(tmfTrueType);
            // Flags accumulate over the faces of a family, so one with a scalable and a bitmap
            // face ends up with both flags.
            TtmFlags& entry = families[face.Family];
            entry = entry + flags;
        }
    std::vector<std::pair<std::string, TtmFlags>> shown;
    // Keeps families having every required flag, though different faces may supply them. An empty
    // requirement lets all families through.
    for (const auto& [family, flags] : families)
        if ((flags * FRequiredFlags) == FRequiredFlags) shown.emplace_back(family, flags);
    out.Group("Fonts");
    out.Add("Families", KVRSysCount(KVRSysLiveRoot(), shown.size()));
    if (shown.empty()) return;
    out.Group("Families");
    for (const auto& [family, flags] : shown)
        out.Add(family, KVRSysSetText(flags));
}

// ---- File associations

KVR_IMPLEMENT_CLASS(TKVRSysFileAssoc, TKVRSysBaseComponent) {}

void TKVRSysFileAssoc::ReadInfo(TKVRSysInfoBuilder& out) {
    // Keyed by the extension with its dot, so the rows come out sorted and each extension appears
    // once.
    std::map<std::string, std::string> extensions;
    const auto text = KVRSysReadFile("/etc/mime.types", 16u << 20);
    if (text)
        for (const TMimeType& type : MimeTypes(*text))
            for (const std::string& extension : type.Extensions)
                extensions.emplace("." + extension, type.Type); // the first type named wins
    out.Group("File associations");
    out.Add("Extensions", KVRSysCount(text.has_value(), extensions.size()));
    if (extensions.empty()) return;
    out.Group("Extensions");
    for (const auto& [extension, type] : extensions)
        out.Add(extension, type);
}

// ---- Log

KVR_IMPLEMENT_CLASS(TKVRSysLog, TKVRSysBaseComponent) {}

void TKVRSysLog::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<std::pair<std::string, int64_t>> files;
    for (const std::string& name : KVRSysListDir("/var/log")) {
        struct stat st {};
        // stat follows symbolic links, so a link to a regular file is listed with its target's
        // size. Directories, and files that vanish after the listing, are skipped.
        if (::stat(KVRSysPath("/var/log/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            files.emplace_back(name, static_cast<int64_t>(st.st_size));
    }
    out.Group("Logs");
    out.Add("Folder", "/var/log");
    out.Add("Log files", KVRSysCount(KVRSysExists("/var/log"), files.size()));
    if (files.empty()) return;
    out.Group("Log files");
    for (const auto& [name, size] : files)
        out.Add(name, Format("%d bytes", {size}));
}

// ---- Event log

KVR_IMPLEMENT_CLASS(TKVRSysEventLog, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysEventLog::DlgOptions, &TKVRSysEventLog::SetDlgOptions>("DlgOptions")
            .WithDefault(KVRSysAll<TKVRSysEventDlgOptions>()),
        Prop<&TKVRSysEventLog::MaxEvents, &TKVRSysEventLog::SetMaxEvents>("MaxEvents")
            .WithDefault(100),
    };
}

void TKVRSysEventLog::SetDlgOptions(TKVRSysEventDlgOptions value) {
    // Setting the same value again notifies nobody. The field is stored before the notification so
    // that clients reading it back see the new value.
    if (value == FDlgOptions) return;
    FDlgOptions = value;
    Clients().Notify(this);
}

// Out-of-range values are adjusted without an error: 0 becomes 1 and 50000 becomes 10000. The
// lower bound also keeps a negative number from turning into a huge one in the size_t cast in
// ReadInfo.
void TKVRSysEventLog::SetMaxEvents(int32_t value) {
    FMaxEvents = std::clamp(value, 1, 10000);
}

void TKVRSysEventLog::ReadInfo(TKVRSysInfoBuilder& out) {
    std::string file;
    std::vector<TKVRSysEvent> events;
    // The first candidate that can be read wins, even if it yields no events; the second is tried
    // only when the first cannot be read.
    for (const char* candidate : {"/var/log/syslog", "/var/log/messages"}) {
        // Only the end of a log matters, and a log may be large.
        if (const auto text = KVRSysReadTail(candidate, 4u << 20)) {
            file = candidate;
            events = Syslog(*text, static_cast<size_t>(FMaxEvents));
            break;
        }
    }
    out.Group("Event log");
    out.Add("File", file);
    // A non-empty file name doubles as the sign that a log was read.
    out.Add("Events", KVRSysCount(!file.empty(), events.size()));
    if (!events.empty()) {
        out.Group("Events");
        for (const TKVRSysEvent& event : events) {
            std::string value =
                event.Source.empty() ? event.Message : event.Source + ": " + event.Message;
            out.Add(event.Time, value);
        }
    }
    // The fields change only after parsing and row building, so an exception before this point
    // leaves the previous result in place. The move has to stay last because it gives up the local
    // list.
    FLogFile = file;
    FEvents = std::move(events);
}
