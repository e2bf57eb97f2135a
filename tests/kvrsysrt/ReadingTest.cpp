// What each information component reads from fixture trees: a typical machine, one that lacks
// every optional file, and one whose files are broken.
#include <set>
#include <sstream>

#include "SysRtFixture.h"
#include "pKVRSysHardware.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"
#include "pKVRSysSystem.h"

namespace {

TClass InfoClass(const std::string& name) {
    for (TClass c : KVRSysComponentClasses())
        if (c->Name == name) return c;
    return nullptr;
}

std::vector<TClass> InfoClasses() {
    std::vector<TClass> classes;
    for (TClass c : KVRSysComponentClasses())
        if (c->InheritsFrom(TKVRSysBaseComponent::StaticClass())) classes.push_back(c);
    return classes;
}

} // namespace

TEST(SysRtReading, EveryInformationComponentOnATypicalMachine) {
    struct Case {
        const char* Class;
        const char* Rows;
    };
    // Display describes the platform's screen, not a file, so it reads the same everywhere;
    // the user, disk space, addresses, locale conventions, time-zone rules and fonts come from
    // calls made on the live machine only.
    const Case cases[] = {
        {"TKVRSysSystemInfo", R"(System | Computer name = kvrbox
System | User name =
System | Operating system = Debian GNU/Linux 12 (bookworm)
System | Kernel = Linux 6.1.0-18-amd64
System | Machine = x86_64
System | Uptime = 3 days 04:03:04
)"},
        {"TKVRSysLog", R"(Logs | Folder = /var/log
Logs | Log files = 2
Log files | auth.log = 28 bytes
Log files | syslog = 287 bytes
)"},
        {"TKVRSysMouse", R"(Mouse | Present = Yes
Mouse | Devices = 1
Mouse | Wheel = Yes
Pointing devices | Device 1 = Logitech USB Optical Mouse
)"},
        {"TKVRSysKeyboard", R"(Keyboard | Present = Yes
Keyboard | Devices = 1
Keyboard | Lights = Num Lock, Caps Lock, Scroll Lock
Keyboards | Device 1 = AT Translated Set 2 keyboard
)"},
        {"TKVRSysDrive", R"(Drive | Drive = /
Drive | Mount point = /
Drive | Device = /dev/nvme0n1p2
Drive | File system = ext4
Drive | Options = rw,relatime,errors=remount-ro
Drive | Read-only = No
Drive | Total =
Drive | Free =
Drive | Available =
)"},
        {"TKVRSysDrives", R"(Drives | Drives = 4
/ | Device = /dev/nvme0n1p2
/ | File system = ext4
/ | Options = rw,relatime,errors=remount-ro
/ | Total =
/ | Free =
/ | Available =
/boot/efi | Device = /dev/nvme0n1p1
/boot/efi | File system = vfat
/boot/efi | Options = rw,relatime,fmask=0077
/boot/efi | Total =
/boot/efi | Free =
/boot/efi | Available =
/media/usb stick | Device = /dev/sdb1
/media/usb stick | File system = vfat
/media/usb stick | Options = ro,nosuid,nodev,noexec
/media/usb stick | Total =
/media/usb stick | Free =
/media/usb stick | Available =
/home | Device = fileserver:/export/home
/home | File system = nfs4
/home | Options = rw,relatime,vers=4.2
/home | Total =
/home | Free =
/home | Available =
)"},
        {"TKVRSysDisplay", R"(Display | Width = 1024
Display | Height = 768
Display | Pixels per inch = 96
Display | Colour depth = 32 bits
)"},
        {"TKVRSysLocale", R"(Locale | Name = de_DE.UTF-8
Currency | Symbol =
Currency | International symbol =
Currency | Decimal separator =
Currency | Thousand separator =
Currency | Digits =
Currency | Positive sign =
Currency | Negative sign =
Date and time | Date format =
Date and time | Time format =
Date and time | Date and time format =
Date and time | AM and PM =
Date and time | Day names =
Date and time | Month names =
Numbers | Decimal separator =
Numbers | Thousand separator =
Numbers | Grouping =
)"},
        {"TKVRSysMemory", R"(Memory | Total physical = 16333784 kB (15.6 GB)
Memory | Available physical = 8166892 kB (7.8 GB)
Memory | Free physical = 1203452 kB (1.1 GB)
Memory | Buffers = 402120 kB (392.7 MB)
Memory | Cached = 6801232 kB (6.5 GB)
Memory | Total swap = 2097148 kB (2.0 GB)
Memory | Free swap = 2086908 kB (2.0 GB)
Memory | Memory load = 50%
)"},
        {"TKVRSysPowerStatus", R"(Power | AC line = Online
Power | Batteries = 1
Power | Battery flags = [bfHigh,bfCharging]
Power | Battery life = 87%
Power | Battery status = Charging
)"},
        {"TKVRSysTimeZone", R"(Time zone | Name = Europe/Berlin
Time zone | Standard name =
Time zone | Daylight name =
Time zone | Bias =
Time zone | Daylight bias =
Time zone | Daylight saving now =
)"},
        {"TKVRSysWindows", R"(Operating system | Name = Debian GNU/Linux
Operating system | Version = 12 (bookworm)
Operating system | ID = debian
Operating system | Kernel = Linux 6.1.0-18-amd64
Operating system | Kernel build = #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)
Operating system | Machine = x86_64
Operating system | Product suites = [spsWorkstation]
Operating system | Home page = https://www.debian.org/
)"},
        {"TKVRSysPrinters", R"(Printers | Printers = 2
Printer Office | Name = Office
Printer Office | Description = Office laser
Printer Office | Location = Room 2
Printer Office | Device = ipp://printer:***@192.168.1.30/ipp/print
Printer Office | State = Idle
Printer Office | Default = Yes
Printer Label | Name = Label
Printer Label | Description = Label printer
Printer Label | Location =
Printer Label | Device = usb://Brother/QL-700
Printer Label | State = Stopped
Printer Label | Default = No
)"},
        {"TKVRSysProcessor", R"(Processor | Vendor = GenuineIntel
Processor | Model = Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz
Processor | Architecture = x86_64
Processor | Processors = 2
Processor | Online = 0-1
Processor | Speed = 1800 MHz
Processor | Maximum speed = 3400 MHz
Processor | Cache = 6144 KB
Processor | Features = fpu vme de pse tsc msr sse sse2 avx2
)"},
        {"TKVRSysUninstall", R"(Installed software | Packages = 2
Packages | bash = 5.2.15-2+b2
Packages | zlib1g = 1:1.2.13.dfsg-1
)"},
        {"TKVRSysFonts", R"(Fonts | Families =
)"},
        {"TKVRSysMultimedia", R"(Sound | Sound cards = 2
Sound | Playback devices = 3
Sound | Capture devices = 1
Sound | Card 0 = HDA Intel PCH (HDA-Intel)
Sound | Card 1 = USB Audio Device (USB-Audio)
MIDI | MIDI devices = 1
MIDI | Channels in use = [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]
Joysticks | Joysticks = 1
Joysticks | Capabilities = [jcHasZ,jcHasR,jcHasU,jcHasV,jcHasPOV]
)"},
        {"TKVRSysFileAssoc", R"(File associations | Extensions = 12
Extensions | .c = text/x-csrc
Extensions | .c++ = text/x-c++src
Extensions | .cc = text/x-c++src
Extensions | .cpp = text/x-c++src
Extensions | .cxx = text/x-c++src
Extensions | .jpe = image/jpeg
Extensions | .jpeg = image/jpeg
Extensions | .jpg = image/jpeg
Extensions | .pdf = application/pdf
Extensions | .png = image/png
Extensions | .text = text/plain
Extensions | .txt = text/plain
)"},
        {"TKVRSysInternet", R"(Internet | Connected = Yes
Internet | Default gateway = 192.168.1.1 (eth0)
Internet | Name servers = 192.168.1.1, 2001:db8::1
Internet | Domain = example.lan
Internet | Search = example.lan corp.example
Proxy | HTTP proxy =
Proxy | HTTPS proxy =
Proxy | FTP proxy =
Proxy | No proxy for =
)"},
        {"TKVRSysNetwork", R"(Network | Interfaces = 2
eth0 | Hardware address = 52:54:00:12:34:56
eth0 | State = up
eth0 | MTU = 1500
eth0 | Addresses =
lo | Hardware address = 00:00:00:00:00:00
lo | State = unknown
lo | MTU = 65536
lo | Addresses =
)"},
        {"TKVRSysModem", R"(Serial ports | Ports = 1
Port ttyS0 | Port = /dev/ttyS0
Port ttyS0 | Driver = serial
Port ttyS0 | Device = 00:04
)"},
        {"TKVRSysEventLog", R"(Event log | File = /var/log/syslog
Event log | Events = 4
Events | Feb 1 10:00:01 = CRON[1234]: (root) CMD (run-parts /etc/cron.hourly)
Events | Feb 1 10:05:17 = kernel: [ 12.345678] usb 1-2: new full-speed USB device
Events | 2024-02-01T10:06:00.123456+01:00 = systemd[1]: Started Daily apt download activities.
Events |  = -- a line the log writer did not stamp --
)"},
    };
    ASSERT_EQ(std::size(cases), InfoClasses().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        const TClass klass = InfoClass(c.Class);
        ASSERT_NE(klass, nullptr);
        EXPECT_EQ(ReadRows(klass, FixtureRoot("typical")), c.Rows);
    }
}

TEST(SysRtReading, AMachineWithoutTheOptionalFilesGivesEmptyValuesAndNoError) {
    // The only values that are not empty: what does not come from a file at all.
    const std::set<std::string> known = {
        "Logs | Folder = /var/log",
        "Drive | Drive = /",
        "Display | Width = 1024",
        "Display | Height = 768",
        "Display | Pixels per inch = 96",
        "Display | Colour depth = 32 bits",
        "Power | AC line = Unknown",
        "MIDI | Channels in use = " + KVRSysSetText(KVRSysAll<TKVRMIDIChannels>()),
    };
    for (TClass klass : InfoClasses()) {
        SCOPED_TRACE(klass->Name);
        std::string rows;
        ASSERT_NO_THROW(rows = ReadRows(klass, FixtureRoot("empty")));
        EXPECT_FALSE(rows.empty()); // the rows are there, with nothing in them
        std::istringstream lines(rows);
        for (std::string line; std::getline(lines, line);)
            if (line.back() != '=') {
                EXPECT_TRUE(known.count(line)) << line;
            }
    }
}

TEST(SysRtReading, BrokenFilesRaiseAnErrorNamingTheFileAndLine) {
    struct Case {
        const char* Class;
        const char* Message;
    };
    const Case cases[] = {
        {"TKVRSysSystemInfo", "/etc/os-release:2: missing closing \""},
        {"TKVRSysWindows", "/etc/os-release:2: missing closing \""},
        {"TKVRSysMouse", "/proc/bus/input/devices:3: expected 'X: ...', found 'garbage'"},
        {"TKVRSysKeyboard", "/proc/bus/input/devices:3: expected 'X: ...', found 'garbage'"},
        {"TKVRSysDrive", "/proc/self/mounts:2: expected device, mount point, type and options, "
                         "found '/dev/sdb1 /data'"},
        {"TKVRSysDrives", "/proc/self/mounts:2: expected device, mount point, type and options, "
                          "found '/dev/sdb1 /data'"},
        {"TKVRSysLocale",
         "/etc/default/locale:2: expected NAME=value, found 'LC_TIME en_GB.UTF-8'"},
        {"TKVRSysMemory",
         "/proc/meminfo:3: expected a number of kilobytes after 'Buffers:', found 'lots'"},
        {"TKVRSysPowerStatus",
         "/sys/class/power_supply/BAT0/capacity:1: expected a number, found 'lots'"},
        {"TKVRSysPrinters", "/etc/cups/printers.conf:2: missing </Printer> at the end"},
        {"TKVRSysProcessor",
         "/proc/cpuinfo:3: expected 'name: value', found 'this line has no colon'"},
        {"TKVRSysUninstall", "/var/lib/dpkg/status:1: a continuation line outside a field"},
        {"TKVRSysMultimedia",
         "/proc/asound/cards:2: expected 'N [id]: driver - name', found 'not a card line'"},
        {"TKVRSysFileAssoc",
         "/etc/mime.types:2: expected a media type such as 'text/plain', found 'nonsense'"},
        {"TKVRSysInternet", "/etc/resolv.conf:2: expected one address after 'nameserver'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        const TClass klass = InfoClass(c.Class);
        ASSERT_NE(klass, nullptr);
        try {
            ReadRows(klass, FixtureRoot("broken"));
            ADD_FAILURE() << "no error";
        } catch (const EKVRSysError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
    // The rest read what is there and do not mind the broken files of others.
    for (TClass klass : InfoClasses()) {
        bool listed = false;
        for (const Case& c : cases)
            listed = listed || klass->Name == std::string(c.Class);
        if (!listed) {
            EXPECT_NO_THROW(ReadRows(klass, FixtureRoot("broken"))) << klass->Name;
        }
    }
}

TEST(SysRtReading, AFailedRefreshKeepsWhatWasReadBeforeAndTellsNoView) {
    TOwned<TKVRSysMemory> memory(TKVRSysMemory::Create(nullptr));
    {
        TKVRSysRootScope root(FixtureRoot("typical"));
        memory->Refresh();
    }
    const std::string before = RowsText(memory->GetInfo());
    struct TCounter : IKVRSysInfoClient {
        int Calls = 0;
        void SysInfoChanged(TComponent*) override { ++Calls; }
    } counter;
    memory->Clients().Add(&counter);
    {
        TKVRSysRootScope root(FixtureRoot("broken"));
        EXPECT_THROW(memory->Refresh(), EKVRSysError);
    }
    EXPECT_EQ(RowsText(memory->GetInfo()), before);
    EXPECT_EQ(counter.Calls, 0);
    {
        TKVRSysRootScope root(FixtureRoot("empty"));
        memory->Refresh();
    }
    EXPECT_EQ(counter.Calls, 1);
    EXPECT_NE(RowsText(memory->GetInfo()), before);
    memory->Clients().Remove(&counter);
}

TEST(SysRtReading, TheDisplaySetsChooseTheRowsShown) {
    TKVRSysRootScope root(FixtureRoot("typical"));
    TOwned<TKVRSysMemory> memory(TKVRSysMemory::Create(nullptr));
    memory->SetDisplayInfos({mdiTotalPhys, mdiMemoryLoad});
    EXPECT_EQ(RowsText(memory->GetInfo()), "Memory | Total physical = 16333784 kB (15.6 GB)\n"
                                           "Memory | Memory load = 50%\n");
    // A set that leaves out every row of a group leaves out the group.
    TOwned<TKVRSysMouse> mouse(TKVRSysMouse::Create(nullptr));
    mouse->SetDisplayInfos({msiPresent});
    EXPECT_EQ(RowsText(mouse->GetInfo()), "Mouse | Present = Yes\n");
    mouse->SetDisplayInfos({msiDevices});
    EXPECT_EQ(RowsText(mouse->GetInfo()),
              "Pointing devices | Device 1 = Logitech USB Optical Mouse\n");
    // The locale's three sets each choose in their own group; its name is always shown.
    TOwned<TKVRSysLocale> locale(TKVRSysLocale::Create(nullptr));
    locale->SetCurrencyInfos({});
    locale->SetDateTimeInfos({});
    locale->SetNumberInfos({lniGrouping});
    EXPECT_EQ(RowsText(locale->GetInfo()), "Locale | Name = de_DE.UTF-8\nNumbers | Grouping =\n");
}

TEST(SysRtReading, CapabilitySetsFollowWhatWasRead) {
    TKVRSysRootScope root(FixtureRoot("typical"));
    TOwned<TKVRSysPowerStatus> power(TKVRSysPowerStatus::Create(nullptr));
    TOwned<TKVRSysMultimedia> media(TKVRSysMultimedia::Create(nullptr));
    TOwned<TKVRSysDrive> drive(TKVRSysDrive::Create(nullptr));
    TOwned<TKVRSysWindows> windows(TKVRSysWindows::Create(nullptr));
    for (TKVRSysBaseComponent* c : std::initializer_list<TKVRSysBaseComponent*>{
             power.get(), media.get(), drive.get(), windows.get()})
        c->Refresh();
    EXPECT_EQ(power->BatteryFlags(), (TKVRBatteryFlags{bfHigh, bfCharging}));
    EXPECT_EQ(media->JoyCaps(), KVRSysAll<TKVRjoyCaps>());
    EXPECT_TRUE(media->WaveFormats().Empty()); // nothing reports them; nothing is guessed
    EXPECT_TRUE(drive->FileSystemOptions().Empty());
    drive->SetDrive("/media/usb stick/photos");
    drive->Refresh();
    EXPECT_EQ(drive->FileSystemOptions(),
              (TKVRSysFileSystemOptions{fsoReadOnly, fsoNoSuid, fsoNoDev, fsoNoExec}));
    EXPECT_EQ(windows->ProductSuites(), TKVRSysProductSuites{spsWorkstation});
}

TEST(SysRtReading, FontsOfThisMachineFilteredByTheKindsRequired) {
    TOwned<TKVRSysFonts> fonts(TKVRSysFonts::Create(nullptr));
    const TKVRSysInfoGroups all = fonts->GetInfo();
    ASSERT_EQ(all.size(), 2u) << "the build machine has fonts: the platform draws with them";
    const size_t families = all[1].Rows.size();
    EXPECT_EQ(all[0].Rows[0].Value, std::to_string(families));
    fonts->SetRequiredFlags({tmfFixedPitch});
    fonts->Refresh();
    const TKVRSysInfoGroups fixed = fonts->GetInfo();
    const size_t fixedCount = fixed.size() > 1 ? fixed[1].Rows.size() : 0;
    EXPECT_LT(fixedCount, families);
    for (size_t g = 1; g < fixed.size(); ++g)
        for (const TKVRSysInfoRow& row : fixed[g].Rows)
            EXPECT_NE(row.Value.find("tmfFixedPitch"), std::string::npos) << row.Name;
    // Under a fixture root nothing of the live machine is listed.
    TKVRSysRootScope root(FixtureRoot("typical"));
    fonts->Refresh();
    EXPECT_EQ(RowsText(fonts->GetInfo()), "Fonts | Families =\n");
}
