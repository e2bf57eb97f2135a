// Devices: mouse, keyboard, display, power supply, processor, memory, sound, serial ports and
// printers.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "pKVRSysBase.h"

// A display set property and its row filter, declared in a class body.
#define KVR_SYS_DISPLAY_INFOS(SetType)                                                             \
public:                                                                                            \
    SetType DisplayInfos() const {                                                                 \
        return FDisplayInfos;                                                                      \
    }                                                                                              \
    void SetDisplayInfos(SetType value) {                                                          \
        FDisplayInfos = value;                                                                     \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    bool ShowsTag(int tag) const override {                                                        \
        return KVRSysShows(FDisplayInfos, tag);                                                    \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    SetType FDisplayInfos = KVRSysAll<SetType>();

// Pointing devices of /proc/bus/input/devices.
class TKVRSysMouseObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysMouseObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysMouseDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysMouse : public TKVRSysMouseObject {
    KVR_CLASS(TKVRSysMouse, TKVRSysMouseObject)
public:
    using TKVRSysMouseObject::TKVRSysMouseObject;
};

// Keyboards of /proc/bus/input/devices.
class TKVRSysKeyboardObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysKeyboardObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysKeyboardDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysKeyboard : public TKVRSysKeyboardObject {
    KVR_CLASS(TKVRSysKeyboard, TKVRSysKeyboardObject)
public:
    using TKVRSysKeyboardObject::TKVRSysKeyboardObject;
};

// The platform's screen.
class TKVRSysDisplayObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysDisplayObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysDisplayDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysDisplay : public TKVRSysDisplayObject {
    KVR_CLASS(TKVRSysDisplay, TKVRSysDisplayObject)
public:
    using TKVRSysDisplayObject::TKVRSysDisplayObject;
};

// Mains and batteries of /sys/class/power_supply.
class TKVRSysPowerStatusObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysPowerStatusObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysPowerStatusDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // What the batteries reported when last read.
    TKVRBatteryFlags BatteryFlags() const { return FBatteryFlags; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;

private:
    TKVRBatteryFlags FBatteryFlags;
};

class TKVRSysPowerStatus : public TKVRSysPowerStatusObject {
    KVR_CLASS(TKVRSysPowerStatus, TKVRSysPowerStatusObject)
public:
    using TKVRSysPowerStatusObject::TKVRSysPowerStatusObject;
};

// /proc/cpuinfo and /sys/devices/system/cpu.
class TKVRSysProcessorObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysProcessorObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysProcessorDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysProcessor : public TKVRSysProcessorObject {
    KVR_CLASS(TKVRSysProcessor, TKVRSysProcessorObject)
public:
    using TKVRSysProcessorObject::TKVRSysProcessorObject;
};

// /proc/meminfo.
class TKVRSysMemoryObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysMemoryObject, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysMemoryDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

class TKVRSysMemory : public TKVRSysMemoryObject {
    KVR_CLASS(TKVRSysMemory, TKVRSysMemoryObject)
public:
    using TKVRSysMemoryObject::TKVRSysMemoryObject;
};

// Sound cards and devices of /proc/asound, joysticks of the input devices.
class TKVRSysMultimedia : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysMultimedia, TKVRSysBaseComponent)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;
    // Capabilities as last read. The sound system reports no volume, pitch or wave-format
    // capabilities of its own, so those sets stay empty rather than guessed.
    TKVRjoyCaps JoyCaps() const { return FJoyCaps; }
    TKVRmidiOutSupports MidiOutSupports() const { return FMidiOutSupports; }
    TKVRwaveOutSupports WaveOutSupports() const { return FWaveOutSupports; }
    TKVRwaveFormats WaveFormats() const { return FWaveFormats; }
    // The MIDI channels the application uses: a setting, shown with the MIDI rows.
    TKVRMIDIChannels MIDIChannels() const { return FMIDIChannels; }
    void SetMIDIChannels(TKVRMIDIChannels value) { FMIDIChannels = value; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;

private:
    TKVRjoyCaps FJoyCaps;
    TKVRmidiOutSupports FMidiOutSupports;
    TKVRwaveOutSupports FWaveOutSupports;
    TKVRwaveFormats FWaveFormats;
    TKVRMIDIChannels FMIDIChannels = KVRSysAll<TKVRMIDIChannels>();
};

// Serial ports of /sys/class/tty that have a device behind them.
class TKVRSysModem : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysModem, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysModemDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

// Print queues of /etc/cups/printers.conf, when it is readable.
class TKVRSysPrinters : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysPrinters, TKVRSysBaseComponent)
    KVR_SYS_DISPLAY_INFOS(TKVRSysPrinterDisplayInfos)
public:
    using TKVRSysBaseComponent::TKVRSysBaseComponent;

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
};

#pragma GCC visibility pop
