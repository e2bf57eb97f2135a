#include "pKVRSysHardware.h"

#include <charconv>

#include "controls/Forms.h"
#include "pKVRSysUnix.h"

using namespace KVRSysParse;

namespace {

// The published display set of a class.
template <class C> TPropInfo DisplayInfosProp() {
    using S = decltype(std::declval<const C&>().DisplayInfos());
    return Prop<&C::DisplayInfos, &C::SetDisplayInfos>("DisplayInfos").WithDefault(KVRSysAll<S>());
}

// Input event codes of the kernel's input layer.
constexpr int RelWheel = 8;
constexpr int KeyA = 30, KeyZ = 44;
constexpr int LedNumLock = 0, LedCapsLock = 1, LedScrollLock = 2;
constexpr int AbsZ = 2, AbsRx = 3, AbsRy = 4, AbsRz = 5, AbsHat0X = 16;

std::string Bits(const TInputDevice& device, const char* key) {
    const auto it = device.Bits.find(key);
    return it == device.Bits.end() ? "" : it->second;
}

bool IsKeyboard(const TInputDevice& device) {
    const std::string keys = Bits(device, "KEY");
    return KVRSysHasHandler(device, "kbd") && InputBit(keys, KeyA) && InputBit(keys, KeyZ);
}

// A number in a one-line file of /sys; nullopt when the file is missing, an error when it
// holds something else.
std::optional<int64_t> ReadNumber(const std::string& path) {
    const auto text = KVRSysReadFile(path, 4096);
    if (!text) return std::nullopt;
    const std::string line = Trim(text->Text.substr(0, text->Text.find('\n')));
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || end != line.data() + line.size() || line.empty())
        KVRSysFail(path, 1, "expected a number, found '" + line.substr(0, 40) + "'");
    return value;
}

} // namespace

// ---- Mouse

KVR_IMPLEMENT_CLASS(TKVRSysMouseObject, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysMouseObject>()};
}
KVR_IMPLEMENT_CLASS(TKVRSysMouse, TKVRSysMouseObject) {}

void TKVRSysMouseObject::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<std::string> names;
    bool wheel = false;
    const auto devices = KVRSysReadInputDevices();
    for (const TInputDevice& device : devices.value_or(std::vector<TInputDevice>())) {
        if (!KVRSysHasHandler(device, "mouse")) continue;
        names.push_back(device.Name);
        wheel = wheel || InputBit(Bits(device, "REL"), RelWheel);
    }
    out.Group("Mouse");
    out.Add(msiPresent, "Present", KVRSysYesNo(devices.has_value(), !names.empty()));
    out.Add(msiDeviceCount, "Devices", KVRSysCount(devices.has_value(), names.size()));
    out.Add(msiWheel, "Wheel", KVRSysYesNo(devices.has_value(), wheel));
    if (names.empty()) return;
    out.Group("Pointing devices");
    for (size_t i = 0; i < names.size(); ++i)
        out.Add(msiDevices, Format("Device %d", {static_cast<int64_t>(i + 1)}), names[i]);
}

// ---- Keyboard

KVR_IMPLEMENT_CLASS(TKVRSysKeyboardObject, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysKeyboardObject>()};
}
KVR_IMPLEMENT_CLASS(TKVRSysKeyboard, TKVRSysKeyboardObject) {}

void TKVRSysKeyboardObject::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<std::string> names;
    bool leds[3] = {};
    const auto devices = KVRSysReadInputDevices();
    for (const TInputDevice& device : devices.value_or(std::vector<TInputDevice>())) {
        if (!IsKeyboard(device)) continue;
        names.push_back(device.Name);
        const std::string ledBits = Bits(device, "LED");
        for (int led : {LedNumLock, LedCapsLock, LedScrollLock})
            leds[led] = leds[led] || InputBit(ledBits, led);
    }
    std::string ledText;
    const char* const ledNames[] = {"Num Lock", "Caps Lock", "Scroll Lock"};
    for (int led = 0; led < 3; ++led)
        if (leds[led]) ledText += (ledText.empty() ? "" : ", ") + std::string(ledNames[led]);
    out.Group("Keyboard");
    out.Add(kdiPresent, "Present", KVRSysYesNo(devices.has_value(), !names.empty()));
    out.Add(kdiDeviceCount, "Devices", KVRSysCount(devices.has_value(), names.size()));
    out.Add(kdiLeds, "Lights", ledText);
    if (names.empty()) return;
    out.Group("Keyboards");
    for (size_t i = 0; i < names.size(); ++i)
        out.Add(kdiDevices, Format("Device %d", {static_cast<int64_t>(i + 1)}), names[i]);
}

// ---- Display

KVR_IMPLEMENT_CLASS(TKVRSysDisplayObject, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysDisplayObject>()};
}
KVR_IMPLEMENT_CLASS(TKVRSysDisplay, TKVRSysDisplayObject) {}

void TKVRSysDisplayObject::ReadInfo(TKVRSysInfoBuilder& out) {
    out.Group("Display");
    const bool screen = Screen != nullptr;
    out.Add(ddiWidth, "Width", screen ? std::to_string(Screen->Width()) : "");
    out.Add(ddiHeight, "Height", screen ? std::to_string(Screen->Height()) : "");
    out.Add(ddiPixelsPerInch, "Pixels per inch",
            screen ? std::to_string(Screen->PixelsPerInch()) : "");
    // The platform's screen surfaces hold 32-bit pixels.
    out.Add(ddiColorDepth, "Colour depth", screen ? "32 bits" : "");
}

// ---- Power status

KVR_IMPLEMENT_CLASS(TKVRSysPowerStatusObject, TKVRSysBaseComponent) {
    info.Properties = {
        DisplayInfosProp<TKVRSysPowerStatusObject>(),
        Prop<&TKVRSysPowerStatusObject::BatteryFlags>("BatteryFlags"),
    };
}
KVR_IMPLEMENT_CLASS(TKVRSysPowerStatus, TKVRSysPowerStatusObject) {}

void TKVRSysPowerStatusObject::ReadInfo(TKVRSysInfoBuilder& out) {
    const std::string base = "/sys/class/power_supply/";
    std::optional<bool> acOnline;
    int batteries = 0;
    std::string percent, status;
    TKVRBatteryFlags flags;
    bool known = false;
    for (const std::string& name : KVRSysListDir(base)) {
        const std::string folder = base + name + "/";
        const std::string type = KVRSysReadLine(folder + "type");
        if (type == "Mains") {
            if (const auto online = ReadNumber(folder + "online"))
                acOnline = acOnline.value_or(false) || *online != 0;
        } else if (type == "Battery") {
            if (const auto present = ReadNumber(folder + "present"); present && *present == 0)
                continue;
            ++batteries;
            if (batteries > 1) continue; // the first battery speaks for the rows
            if (const auto capacity = ReadNumber(folder + "capacity")) {
                if (*capacity < 0 || *capacity > 100)
                    KVRSysFail(folder + "capacity", 1, "expected a percentage from 0 to 100");
                percent = std::to_string(*capacity) + "%";
            }
            status = KVRSysReadLine(folder + "status");
            const std::string level = KVRSysReadLine(folder + "capacity_level");
            if (level == "High" || level == "Full") flags.Include(bfHigh), known = true;
            if (level == "Low") flags.Include(bfLow), known = true;
            if (level == "Critical") flags.Include(bfCritical), known = true;
            if (status == "Charging") flags.Include(bfCharging), known = true;
            if (!status.empty() && status != "Unknown") known = true;
        }
    }
    if (batteries == 0 && acOnline)
        flags.Include(bfNoBattery);
    else if (batteries > 0 && !known)
        flags.Include(bfUnknown);
    out.Group("Power");
    out.Add(psiACLine, "AC line", acOnline ? (*acOnline ? "Online" : "Offline") : "Unknown");
    const bool read = KVRSysExists(base);
    out.Add(psiBatteryCount, "Batteries", KVRSysCount(read, static_cast<size_t>(batteries)));
    out.Add(psiBatteryFlags, "Battery flags", read ? KVRSysSetText(flags) : "");
    out.Add(psiBatteryLifePercent, "Battery life", percent);
    out.Add(psiBatteryStatus, "Battery status", status);
    FBatteryFlags = flags;
}

// ---- Processor

KVR_IMPLEMENT_CLASS(TKVRSysProcessorObject, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysProcessorObject>()};
}
KVR_IMPLEMENT_CLASS(TKVRSysProcessor, TKVRSysProcessorObject) {}

void TKVRSysProcessorObject::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<TBlock> blocks;
    if (const auto text = KVRSysReadFile("/proc/cpuinfo", 8 << 20)) blocks = ColonBlocks(*text);
    int count = 0;
    TBlock first;
    for (const TBlock& block : blocks) {
        if (FieldValue(block, "processor").empty()) continue;
        if (count++ == 0) first = block;
    }
    std::string model = FieldValue(first, "model name");
    if (model.empty()) model = FieldValue(first, "Model");
    if (model.empty() && !blocks.empty()) model = FieldValue(blocks.back(), "Hardware");
    std::string features = FieldValue(first, "flags");
    if (features.empty()) features = FieldValue(first, "Features");
    std::string speed = FieldValue(first, "cpu MHz");
    if (!speed.empty()) speed = speed.substr(0, speed.find('.')) + " MHz";
    std::string maxSpeed;
    if (const auto khz = ReadNumber("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        maxSpeed = std::to_string(*khz / 1000) + " MHz";
    out.Group("Processor");
    out.Add(pdiVendor, "Vendor", FieldValue(first, "vendor_id"));
    out.Add(pdiModel, "Model", model);
    out.Add(pdiArchitecture, "Architecture", KVRSysReadKernel().Machine);
    out.Add(pdiCount, "Processors", count ? std::to_string(count) : "");
    out.Add(pdiOnline, "Online", KVRSysReadLine("/sys/devices/system/cpu/online"));
    out.Add(pdiSpeed, "Speed", speed);
    out.Add(pdiMaxSpeed, "Maximum speed", maxSpeed);
    out.Add(pdiCache, "Cache", FieldValue(first, "cache size"));
    out.Add(pdiFeatures, "Features", features);
}

// ---- Memory

KVR_IMPLEMENT_CLASS(TKVRSysMemoryObject, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysMemoryObject>()};
}
KVR_IMPLEMENT_CLASS(TKVRSysMemory, TKVRSysMemoryObject) {}

void TKVRSysMemoryObject::ReadInfo(TKVRSysInfoBuilder& out) {
    std::map<std::string, uint64_t> values;
    if (const auto text = KVRSysReadFile("/proc/meminfo"))
        for (const auto& [key, value] : Meminfo(*text))
            values.emplace(key, value);
    const auto kb = [&](const char* key) {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : KVRSysFormatKB(it->second);
    };
    std::string load;
    if (values.count("MemTotal") && values.count("MemAvailable") && values["MemTotal"] > 0 &&
        values["MemAvailable"] <= values["MemTotal"])
        load = std::to_string((values["MemTotal"] - values["MemAvailable"]) * 100 /
                              values["MemTotal"]) +
               "%";
    out.Group("Memory");
    out.Add(mdiTotalPhys, "Total physical", kb("MemTotal"));
    out.Add(mdiAvailPhys, "Available physical", kb("MemAvailable"));
    out.Add(mdiFreePhys, "Free physical", kb("MemFree"));
    out.Add(mdiBuffers, "Buffers", kb("Buffers"));
    out.Add(mdiCached, "Cached", kb("Cached"));
    out.Add(mdiTotalSwap, "Total swap", kb("SwapTotal"));
    out.Add(mdiFreeSwap, "Free swap", kb("SwapFree"));
    out.Add(mdiMemoryLoad, "Memory load", load);
}

// ---- Multimedia

KVR_IMPLEMENT_CLASS(TKVRSysMultimedia, TKVRSysBaseComponent) {
    info.Properties = {
        Prop<&TKVRSysMultimedia::JoyCaps>("JoyCaps"),
        Prop<&TKVRSysMultimedia::MidiOutSupports>("MidiOutSupports"),
        Prop<&TKVRSysMultimedia::MIDIChannels, &TKVRSysMultimedia::SetMIDIChannels>("MIDIChannels")
            .WithDefault(KVRSysAll<TKVRMIDIChannels>()),
        Prop<&TKVRSysMultimedia::WaveFormats>("WaveFormats"),
        Prop<&TKVRSysMultimedia::WaveOutSupports>("WaveOutSupports"),
    };
}

void TKVRSysMultimedia::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<TSoundCard> cards;
    const auto cardsText = KVRSysReadFile("/proc/asound/cards");
    if (cardsText) cards = SoundCards(*cardsText);
    int playback = 0, capture = 0, midi = 0;
    const auto devicesText = KVRSysReadFile("/proc/asound/devices");
    if (const auto& text = devicesText) {
        const auto count = [&](const char* what) {
            int n = 0;
            for (size_t at = text->Text.find(what); at != std::string::npos;
                 at = text->Text.find(what, at + 1))
                ++n;
            return n;
        };
        playback = count("digital audio playback");
        capture = count("digital audio capture");
        midi = count("raw midi");
    }
    int joysticks = 0;
    TKVRjoyCaps joyCaps;
    const auto devices = KVRSysReadInputDevices();
    for (const TInputDevice& device : devices.value_or(std::vector<TInputDevice>())) {
        if (!KVRSysHasHandler(device, "js")) continue;
        ++joysticks;
        const std::string abs = Bits(device, "ABS");
        const std::pair<int, TKVRjoyCap> axes[] = {{AbsZ, jcHasZ},
                                                   {AbsRz, jcHasR},
                                                   {AbsRx, jcHasU},
                                                   {AbsRy, jcHasV},
                                                   {AbsHat0X, jcHasPOV}};
        for (const auto& [bit, cap] : axes)
            if (InputBit(abs, bit)) joyCaps.Include(cap);
    }
    out.Group("Sound");
    const bool known = devicesText.has_value();
    out.Add("Sound cards", KVRSysCount(cardsText.has_value(), cards.size()));
    out.Add("Playback devices", KVRSysCount(known, static_cast<size_t>(playback)));
    out.Add("Capture devices", KVRSysCount(known, static_cast<size_t>(capture)));
    for (const TSoundCard& card : cards)
        out.Add(Format("Card %d", {card.Index}),
                card.Name.empty() ? card.Driver : card.Name + " (" + card.Driver + ")");
    out.Group("MIDI");
    out.Add("MIDI devices", KVRSysCount(known, static_cast<size_t>(midi)));
    out.Add("Channels in use", KVRSysSetText(FMIDIChannels));
    out.Group("Joysticks");
    out.Add("Joysticks", KVRSysCount(devices.has_value(), static_cast<size_t>(joysticks)));
    out.Add("Capabilities", devices ? KVRSysSetText(joyCaps) : "");
    FJoyCaps = joyCaps;
}

// ---- Modem

KVR_IMPLEMENT_CLASS(TKVRSysModem, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysModem>()};
}

void TKVRSysModem::ReadInfo(TKVRSysInfoBuilder& out) {
    const std::string base = "/sys/class/tty/";
    int ports = 0;
    out.Group("Serial ports");
    const auto baseName = [](const std::string& path) {
        return path.substr(path.find_last_of('/') + 1);
    };
    for (const std::string& name : KVRSysListDir(base)) {
        const std::string device = KVRSysReadLink(base + name + "/device");
        if (device.empty()) continue; // a virtual terminal or pseudo terminal
        ++ports;
        out.Group("Port " + name);
        out.Add(mmiPort, "Port", "/dev/" + name);
        out.Add(mmiDriver, "Driver", baseName(KVRSysReadLink(base + name + "/device/driver")));
        out.Add(mmiDevice, "Device", baseName(device));
    }
    // The count heads the list.
    out.Groups.front().Rows.push_back(
        {TKVRSysInfoBuilder::Always,
         {"Ports", KVRSysCount(KVRSysExists(base), static_cast<size_t>(ports))}});
}

// ---- Printers

KVR_IMPLEMENT_CLASS(TKVRSysPrinters, TKVRSysBaseComponent) {
    info.Properties = {DisplayInfosProp<TKVRSysPrinters>()};
}

void TKVRSysPrinters::ReadInfo(TKVRSysInfoBuilder& out) {
    std::vector<TPrinter> printers;
    const auto text = KVRSysReadFile("/etc/cups/printers.conf");
    if (text) printers = CupsPrinters(*text);
    out.Group("Printers");
    out.Add("Printers", KVRSysCount(text.has_value(), printers.size()));
    for (const TPrinter& printer : printers) {
        out.Group("Printer " + printer.Name);
        out.Add(pniName, "Name", printer.Name);
        out.Add(pniInfo, "Description", printer.Info);
        out.Add(pniLocation, "Location", printer.Location);
        out.Add(pniDevice, "Device", KVRSysHidePassword(printer.Device));
        out.Add(pniState, "State", printer.State);
        out.Add(pniDefault, "Default", KVRSysYesNo(printer.Default));
    }
}
