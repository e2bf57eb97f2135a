/*
 * Turns the facts of the running or a fixture system into grouped rows: summary, distribution,
 * time zone and locale. Each ReadInfo gathers its values first and then adds its rows, passing an
 * empty string for what it could not learn. Files are read under either kind of root, but uname,
 * the user database, the C library's time zone and its locales describe only the running machine,
 * so they are asked only when KVRSysLiveRoot() is true. A row's tag is an enumeration element, in
 * the locale component offset by a base, and ShowsTag looks that tag up in the component's display
 * sets.
 */
#include "pKVRSysSystem.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "pKVRSysParse.h"
#include "pKVRSysUnix.h"

using namespace KVRSysParse;

// ---- Shared readers

TKVRSysOsRelease KVRSysReadOsRelease() {
    TKVRSysOsRelease release;
    auto text = KVRSysReadFile("/etc/os-release");
    // The second file is a fallback for an unreadable first one; the two are not merged.
    if (!text) text = KVRSysReadFile("/usr/lib/os-release");
    if (!text) return release;
    // Tells a release file without a given key from no release file, which Get alone cannot do.
    release.Found = true;
    // A key assigned twice keeps its last value.
    for (const TField& field : Assignments(*text))
        release.Fields[field.Key] = field.Value;
    return release;
}

// A missing key and an empty value both give "", so callers choose their fallbacks with empty().
std::string TKVRSysOsRelease::Get(const std::string& key) const {
    const auto it = Fields.find(key);
    return it == Fields.end() ? "" : it->second;
}

// Fills the record from uname first and then lets the kernel's files replace what they hold. Under
// a fixture root uname is skipped, so the files are the sole source and a field without a file
// stays empty.
TKVRSysKernel KVRSysReadKernel() {
    TKVRSysKernel kernel;
    if (KVRSysLiveRoot()) {
        utsname names{};
        if (::uname(&names) == 0) {
            kernel.Name = names.sysname;
            kernel.Release = names.release;
            kernel.Version = names.version;
            kernel.Machine = names.machine;
            kernel.HostName = names.nodename;
        }
    }
    // The kernel's own files, which fixture trees also have.
    const auto fromFile = [](std::string& value, const char* path) {
        // An absent or empty file must not wipe out what uname has already supplied.
        const std::string line = KVRSysReadLine(path);
        if (!line.empty()) value = line;
    };
    fromFile(kernel.Name, "/proc/sys/kernel/ostype");
    fromFile(kernel.Release, "/proc/sys/kernel/osrelease");
    fromFile(kernel.Version, "/proc/sys/kernel/version");
    fromFile(kernel.HostName, "/proc/sys/kernel/hostname");
    // The order is reversed for this field: uname's answer stands and the file only fills a gap.
    if (kernel.Machine.empty()) fromFile(kernel.Machine, "/proc/sys/kernel/arch");
    return kernel;
}

namespace {

// Drops the fraction and splits the seconds into days and a clock. For example 93784.5 gives
// 93784, which is 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds: "1 day 02:03:04".
// Under one day only the clock is returned.
std::string UptimeText(double seconds) {
    const int64_t total = static_cast<int64_t>(seconds);
    const int64_t days = total / 86400;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", static_cast<int>(total / 3600 % 24),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    if (days == 0) return clock;
    return Format("%d %s %s", {days, days == 1 ? "day" : "days", clock});
}

// Names the effective user, or gives "" under a fixture root, whose accounts are not those of this
// process.
std::string UserName() {
    if (!KVRSysLiveRoot()) return "";
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A zero result with a null pointer means the user has no entry, so both are tested. The name
    // points into the local buffer and is copied into the returned string before the buffer goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return found->pw_name;
    return "";
}

} // namespace

// ---- TKVRSysSystemInfo

KVR_IMPLEMENT_CLASS(TKVRSysSystemInfo, TKVRSysBaseComponent) {
    // The declared default has to stay equal to the set the constructor assigns.
    info.Properties = {
        Prop<&TKVRSysSystemInfo::DisplayInfos, &TKVRSysSystemInfo::SetDisplayInfos>("DisplayInfos")
            .WithDefault(KVRSysAll<TKVRSysSystemInfoDisplayInfos>())};
}

TKVRSysSystemInfo::TKVRSysSystemInfo(TComponent* AOwner)
    : TKVRSysBaseComponent(AOwner), FDisplayInfos(KVRSysAll<TKVRSysSystemInfoDisplayInfos>()) {}

bool TKVRSysSystemInfo::ShowsTag(int tag) const {
    return KVRSysShows(FDisplayInfos, tag);
}

void TKVRSysSystemInfo::ReadInfo(TKVRSysInfoBuilder& out) {
    const TKVRSysKernel kernel = KVRSysReadKernel();
    const TKVRSysOsRelease release = KVRSysReadOsRelease();
    std::string uptime;
    // Without the file the row's value stays empty instead of claiming an uptime of zero.
    if (const auto text = KVRSysReadFile("/proc/uptime")) uptime = UptimeText(Uptime(*text));
    std::string os = release.Get("PRETTY_NAME");
    // Trim removes the joining space when either part is missing, and leaves "" when both are.
    if (os.empty()) os = Trim(release.Get("NAME") + " " + release.Get("VERSION"));
    out.Group("System");
    out.Add(sdiComputerName, "Computer name", kernel.HostName);
    out.Add(sdiUserName, "User name", UserName());
    out.Add(sdiOperatingSystem, "Operating system", os);
    out.Add(sdiKernel, "Kernel", Trim(kernel.Name + " " + kernel.Release));
    out.Add(sdiMachine, "Machine", kernel.Machine);
    out.Add(sdiUptime, "Uptime", uptime);
}

// ---- TKVRSysWindowsObject

KVR_IMPLEMENT_CLASS(TKVRSysWindowsObject, TKVRSysBaseComponent) {
    // ProductSuites is registered with a getter alone: it is a result of reading, not a setting.
    info.Properties = {
        Prop<&TKVRSysWindowsObject::DisplayInfos, &TKVRSysWindowsObject::SetDisplayInfos>(
            "DisplayInfos")
            .WithDefault(KVRSysAll<TKVRSysWindowsDisplayInfos>()),
        Prop<&TKVRSysWindowsObject::ProductSuites>("ProductSuites"),
    };
}
KVR_IMPLEMENT_CLASS(TKVRSysWindows, TKVRSysWindowsObject) {}

TKVRSysWindowsObject::TKVRSysWindowsObject(TComponent* AOwner)
    : TKVRSysBaseComponent(AOwner), FDisplayInfos(KVRSysAll<TKVRSysWindowsDisplayInfos>()) {}

bool TKVRSysWindowsObject::ShowsTag(int tag) const {
    return KVRSysShows(FDisplayInfos, tag);
}

void TKVRSysWindowsObject::ReadInfo(TKVRSysInfoBuilder& out) {
    const TKVRSysKernel kernel = KVRSysReadKernel();
    const TKVRSysOsRelease release = KVRSysReadOsRelease();
    TKVRSysProductSuites suites;
    // The names in the table are lower case and find is case-sensitive.
    const std::string variant = LowerCase(release.Get("VARIANT_ID"));
    static const std::pair<const char*, TKVRSysProductSuite> variants[] = {
        {"server", spsServer},       {"workstation", spsWorkstation}, {"desktop", spsDesktop},
        {"container", spsContainer}, {"embedded", spsEmbedded},       {"cloud", spsCloud},
    };
    // Matching is by substring, so one variant can set several elements: "cloud-server" includes
    // both spsServer and spsCloud. An absent variant leaves the set empty.
    for (const auto& [name, suite] : variants)
        if (!variant.empty() && variant.find(name) != std::string::npos) suites.Include(suite);
    std::string version = release.Get("VERSION");
    if (version.empty()) version = release.Get("VERSION_ID");
    out.Group("Operating system");
    out.Add(wdiName, "Name", release.Get("NAME"));
    out.Add(wdiVersion, "Version", version);
    out.Add(wdiID, "ID", release.Get("ID"));
    out.Add(wdiKernel, "Kernel", Trim(kernel.Name + " " + kernel.Release));
    out.Add(wdiKernelVersion, "Kernel build", kernel.Version);
    out.Add(wdiMachine, "Machine", kernel.Machine);
    // A release file that names no known variant shows the text of the empty set; with no file at
    // all the value is empty.
    out.Add(wdiProductSuites, "Product suites", release.Found ? KVRSysSetText(suites) : "");
    out.Add(wdiHomeURL, "Home page", release.Get("HOME_URL"));
    // Replaces the result of the previous read, so suites that no longer apply do not linger.
    FProductSuites = suites;
}

// ---- TKVRSysTimeZoneObject

KVR_IMPLEMENT_CLASS(TKVRSysTimeZoneObject, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysTimeZoneObject::DisplayInfos, &TKVRSysTimeZoneObject::SetDisplayInfos>(
            "DisplayInfos")
            .WithDefault(KVRSysAll<TKVRSysTimeZoneDisplayInfos>()),
    };
}
KVR_IMPLEMENT_CLASS(TKVRSysTimeZone, TKVRSysTimeZoneObject) {}

TKVRSysTimeZoneObject::TKVRSysTimeZoneObject(TComponent* AOwner)
    : TKVRSysBaseComponent(AOwner), FDisplayInfos(KVRSysAll<TKVRSysTimeZoneDisplayInfos>()) {}

bool TKVRSysTimeZoneObject::ShowsTag(int tag) const {
    return KVRSysShows(FDisplayInfos, tag);
}

void TKVRSysTimeZoneObject::ReadInfo(TKVRSysInfoBuilder& out) {
    // The plain text file wins; the link is followed only when that file gives nothing.
    std::string name = KVRSysReadLine("/etc/timezone");
    if (name.empty()) {
        const std::string target = KVRSysReadLink("/etc/localtime");
        const size_t at = target.find("zoneinfo/");
        // Skips the 9 characters of "zoneinfo/", so "/usr/share/zoneinfo/Europe/Paris" becomes
        // "Europe/Paris". A target without that folder leaves the name empty.
        if (at != std::string::npos) name = target.substr(at + 9);
    }
    // These stay empty under a fixture root, because the C library would answer for the running
    // machine's zone.
    std::string standardName, daylightName, bias, daylightBias, daylightActive;
    if (KVRSysLiveRoot()) {
        ::tzset();
        // The offsets in the middle of winter and of summer: the smaller one is standard time.
        const time_t now = ::time(nullptr);
        // Supplies the year for the two probes and, further down, whether daylight saving applies
        // at this moment.
        tm today{};
        ::localtime_r(&now, &today);
        tm probe[2]{};
        // Probes noon on 15 January and 15 July; tm_mon counts from 0. With tm_isdst at -1 mktime
        // decides itself whether daylight time applies, and localtime_r then fills in the flag,
        // offset and zone name.
        for (int i = 0; i < 2; ++i) {
            tm t{};
            t.tm_year = today.tm_year;
            t.tm_mon = i == 0 ? 0 : 6;
            t.tm_mday = 15;
            t.tm_hour = 12;
            t.tm_isdst = -1;
            const time_t when = ::mktime(&t);
            ::localtime_r(&when, &probe[i]);
        }
        // The daylight flag decides the roles, not the month: south of the equator January is
        // flagged, so July becomes the standard probe. If neither is flagged, January serves as
        // standard.
        const tm& standard = probe[0].tm_isdst > 0 ? probe[1] : probe[0];
        const tm& summer = probe[0].tm_isdst > 0 ? probe[0] : probe[1];
        standardName = standard.tm_zone ? standard.tm_zone : "";
        // False for a zone without daylight time this year, which gives an empty daylight name and
        // a daylight bias of 0.
        const bool hasDaylight = summer.tm_isdst > 0;
        daylightName = hasDaylight && summer.tm_zone ? summer.tm_zone : "";
        // Biases as minutes to add to local time to get UTC.
        bias = Format("%d minutes", {static_cast<int64_t>(-standard.tm_gmtoff / 60)});
        // This is a change on top of the standard bias, not a total. With offsets of 3600 and 7200
        // seconds the bias is -60 and the daylight bias -60, so summer local time needs -120
        // minutes to reach UTC.
        daylightBias = Format(
            "%d minutes", {static_cast<int64_t>(
                              hasDaylight ? -(summer.tm_gmtoff - standard.tm_gmtoff) / 60 : 0)});
        daylightActive = KVRSysYesNo(today.tm_isdst > 0);
    }
    out.Group("Time zone");
    out.Add(tziName, "Name", name);
    out.Add(tziStandardName, "Standard name", standardName);
    out.Add(tziDaylightName, "Daylight name", daylightName);
    out.Add(tziBias, "Bias", bias);
    out.Add(tziDaylightBias, "Daylight bias", daylightBias);
    out.Add(tziDaylightActive, "Daylight saving now", daylightActive);
}

// ---- TKVRSysLocaleObject

KVR_IMPLEMENT_CLASS(TKVRSysLocaleObject, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysLocaleObject::CurrencyInfos, &TKVRSysLocaleObject::SetCurrencyInfos>(
            "CurrencyInfos")
            .WithDefault(KVRSysAll<TKVRSysLocaleCurrencyInfos>()),
        Prop<&TKVRSysLocaleObject::DateTimeInfos, &TKVRSysLocaleObject::SetDateTimeInfos>(
            "DateTimeInfos")
            .WithDefault(KVRSysAll<TKVRSysLocaleDateTimeInfos>()),
        Prop<&TKVRSysLocaleObject::NumberInfos, &TKVRSysLocaleObject::SetNumberInfos>("NumberInfos")
            .WithDefault(KVRSysAll<TKVRSysLocaleNumberInfos>()),
    };
}
KVR_IMPLEMENT_CLASS(TKVRSysLocale, TKVRSysLocaleObject) {}

TKVRSysLocaleObject::TKVRSysLocaleObject(TComponent* AOwner)
    : TKVRSysBaseComponent(AOwner), FCurrencyInfos(KVRSysAll<TKVRSysLocaleCurrencyInfos>()),
      FDateTimeInfos(KVRSysAll<TKVRSysLocaleDateTimeInfos>()),
      FNumberInfos(KVRSysAll<TKVRSysLocaleNumberInfos>()) {}

namespace {
// Bases that keep the three sets' elements apart within one tag number: lciDigits is element 4, so
// its row has tag 104, while ldiDayNames, also element 4, has 204. Each set must stay below 100
// elements.
constexpr int CurrencyTag = 100, DateTimeTag = 200, NumberTag = 300;
}

// Tests the highest base first, since a tag of 300 or more also passes the lower tests. A tag
// below 100 belongs to none of the sets and is shown.
bool TKVRSysLocaleObject::ShowsTag(int tag) const {
    if (tag >= NumberTag) return KVRSysShows(FNumberInfos, tag - NumberTag);
    if (tag >= DateTimeTag) return KVRSysShows(FDateTimeInfos, tag - DateTimeTag);
    if (tag >= CurrencyTag) return KVRSysShows(FCurrencyInfos, tag - CurrencyTag);
    return true;
}

void TKVRSysLocaleObject::ReadInfo(TKVRSysInfoBuilder& out) {
    std::string name;
    if (KVRSysLiveRoot()) {
        // The first variable with text wins, and one set to an empty string counts as unset. The
        // result is only for the name row; newlocale consults the environment on its own.
        for (const char* variable : {"LC_ALL", "LC_MONETARY", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value) {
                name = value;
                break;
            }
        }
    } else if (const auto text = KVRSysReadFile("/etc/default/locale")) {
        for (const TField& field : Assignments(*text))
            if (field.Key == "LANG") name = field.Value;
    }
    // A locale object of our own: the process's locale stays as it is.
    locale_t locale = KVRSysLiveRoot() ? ::newlocale(LC_ALL_MASK, "", nullptr) : nullptr;
    // The first call fails when the environment names a locale that is not installed; "C" is there
    // on every system, so the rows still get values.
    if (KVRSysLiveRoot() && !locale) locale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    // Frees the locale on every way out, exceptions included. The lambdas below use the raw
    // handle, so the holder has to live as long as they do.
    const std::unique_ptr<std::remove_pointer_t<locale_t>, void (*)(locale_t)> holder(
        locale, [](locale_t l) {
            if (l) ::freelocale(l);
        });
    // Copies the text at once, because the pointer belongs to the locale. Without a locale the
    // value is empty.
    const auto item = [&](nl_item what) -> std::string {
        if (!locale) return "";
        const char* text = ::nl_langinfo_l(what, locale);
        return text ? text : "";
    };
    // Relies on the items having consecutive numbers, as the day and month names do. Testing the
    // locale in the loop gives "" under a fixture root instead of a row of commas.
    const auto list = [&](nl_item first, int count) {
        std::string text;
        for (int i = 0; i < count && locale; ++i)
            text += (i ? ", " : "") + item(static_cast<nl_item>(first + i));
        return text;
    };
    // For such items the first byte is itself the number, not a digit character: a byte of 2 gives
    // "2".
    const auto number = [&](nl_item what) -> std::string {
        if (!locale) return "";
        const char* text = ::nl_langinfo_l(what, locale);
        // CHAR_MAX (or a negative byte) says the locale has no value.
        const int value = text ? static_cast<signed char>(*text) : -1;
        // Where char is signed, "no value" is 127 and equals CHAR_MAX; where it is unsigned, 255
        // has become -1 through the cast. The two tests cover both.
        return value >= 0 && value != CHAR_MAX ? Format("%d", {value}) : std::string();
    };
    // Each byte is the size of one digit group, starting next to the decimal point. The bytes 3, 3
    // give "3;3"; a zero byte or CHAR_MAX ends the list.
    const auto grouping = [&](nl_item what) -> std::string {
        if (!locale) return "";
        const char* text = ::nl_langinfo_l(what, locale);
        std::string groups;
        for (; text && *text && *text != CHAR_MAX; ++text)
            groups += (groups.empty() ? "" : ";") + std::to_string(static_cast<int>(*text));
        return groups;
    };
    out.Group("Locale");
    out.Add("Name", name);
    out.Group("Currency");
    out.Add(CurrencyTag + lciSymbol, "Symbol", item(__CURRENCY_SYMBOL));
    // The international symbol carries a separator as its fourth character, often a space, which
    // Trim takes off.
    out.Add(CurrencyTag + lciIntlSymbol, "International symbol", Trim(item(__INT_CURR_SYMBOL)));
    out.Add(CurrencyTag + lciDecimalSeparator, "Decimal separator", item(__MON_DECIMAL_POINT));
    out.Add(CurrencyTag + lciThousandSeparator, "Thousand separator", item(__MON_THOUSANDS_SEP));
    out.Add(CurrencyTag + lciDigits, "Digits", number(__FRAC_DIGITS));
    out.Add(CurrencyTag + lciPositiveSign, "Positive sign", item(__POSITIVE_SIGN));
    out.Add(CurrencyTag + lciNegativeSign, "Negative sign", item(__NEGATIVE_SIGN));
    out.Group("Date and time");
    out.Add(DateTimeTag + ldiDateFormat, "Date format", item(D_FMT));
    out.Add(DateTimeTag + ldiTimeFormat, "Time format", item(T_FMT));
    out.Add(DateTimeTag + ldiDateTimeFormat, "Date and time format", item(D_T_FMT));
    // Locales with a 24-hour clock may leave both texts empty; Trim then reduces the lone space to
    // "".
    out.Add(DateTimeTag + ldiAmPm, "AM and PM",
            locale ? Trim(item(AM_STR) + " " + item(PM_STR)) : "");
    // DAY_1 is Sunday, so the list starts there whatever the locale's first weekday.
    out.Add(DateTimeTag + ldiDayNames, "Day names", list(DAY_1, 7));
    out.Add(DateTimeTag + ldiMonthNames, "Month names", list(MON_1, 12));
    out.Group("Numbers");
    out.Add(NumberTag + lniDecimalSeparator, "Decimal separator", item(RADIXCHAR));
    out.Add(NumberTag + lniThousandSeparator, "Thousand separator", item(THOUSEP));
    out.Add(NumberTag + lniGrouping, "Grouping", grouping(__GROUPING));
}
