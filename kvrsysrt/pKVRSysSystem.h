// The operating system: system summary, the distribution and kernel ("Windows" to the pack),
// the time zone and the locale conventions.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "pKVRSysBase.h"

// Host name, user, operating system, kernel, machine and uptime.
class TKVRSysSystemInfo : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysSystemInfo, TKVRSysBaseComponent)
public:
    explicit TKVRSysSystemInfo(TComponent* AOwner);
    TKVRSysSystemInfoDisplayInfos DisplayInfos() const { return FDisplayInfos; }
    void SetDisplayInfos(TKVRSysSystemInfoDisplayInfos value) { FDisplayInfos = value; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
    bool ShowsTag(int tag) const override;

private:
    TKVRSysSystemInfoDisplayInfos FDisplayInfos;
};

// The operating system as /etc/os-release and the kernel describe it.
class TKVRSysWindowsObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysWindowsObject, TKVRSysBaseComponent)
public:
    explicit TKVRSysWindowsObject(TComponent* AOwner);
    TKVRSysWindowsDisplayInfos DisplayInfos() const { return FDisplayInfos; }
    void SetDisplayInfos(TKVRSysWindowsDisplayInfos value) { FDisplayInfos = value; }
    // The variants os-release names, as last read.
    TKVRSysProductSuites ProductSuites() const { return FProductSuites; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
    bool ShowsTag(int tag) const override;

private:
    TKVRSysWindowsDisplayInfos FDisplayInfos;
    TKVRSysProductSuites FProductSuites;
};

class TKVRSysWindows : public TKVRSysWindowsObject {
    KVR_CLASS(TKVRSysWindows, TKVRSysWindowsObject)
public:
    using TKVRSysWindowsObject::TKVRSysWindowsObject;
};

class TKVRSysTimeZoneObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysTimeZoneObject, TKVRSysBaseComponent)
public:
    explicit TKVRSysTimeZoneObject(TComponent* AOwner);
    TKVRSysTimeZoneDisplayInfos DisplayInfos() const { return FDisplayInfos; }
    void SetDisplayInfos(TKVRSysTimeZoneDisplayInfos value) { FDisplayInfos = value; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
    bool ShowsTag(int tag) const override;

private:
    TKVRSysTimeZoneDisplayInfos FDisplayInfos;
};

class TKVRSysTimeZone : public TKVRSysTimeZoneObject {
    KVR_CLASS(TKVRSysTimeZone, TKVRSysTimeZoneObject)
public:
    using TKVRSysTimeZoneObject::TKVRSysTimeZoneObject;
};

// Currency, date and time, and number conventions of the current locale. Rows of each of the
// three sets are tagged with the set's number times 100 plus the element.
class TKVRSysLocaleObject : public TKVRSysBaseComponent {
    KVR_CLASS(TKVRSysLocaleObject, TKVRSysBaseComponent)
public:
    explicit TKVRSysLocaleObject(TComponent* AOwner);
    TKVRSysLocaleCurrencyInfos CurrencyInfos() const { return FCurrencyInfos; }
    void SetCurrencyInfos(TKVRSysLocaleCurrencyInfos value) { FCurrencyInfos = value; }
    TKVRSysLocaleDateTimeInfos DateTimeInfos() const { return FDateTimeInfos; }
    void SetDateTimeInfos(TKVRSysLocaleDateTimeInfos value) { FDateTimeInfos = value; }
    TKVRSysLocaleNumberInfos NumberInfos() const { return FNumberInfos; }
    void SetNumberInfos(TKVRSysLocaleNumberInfos value) { FNumberInfos = value; }

protected:
    void ReadInfo(TKVRSysInfoBuilder& out) override;
    bool ShowsTag(int tag) const override;

private:
    TKVRSysLocaleCurrencyInfos FCurrencyInfos;
    TKVRSysLocaleDateTimeInfos FDateTimeInfos;
    TKVRSysLocaleNumberInfos FNumberInfos;
};

class TKVRSysLocale : public TKVRSysLocaleObject {
    KVR_CLASS(TKVRSysLocale, TKVRSysLocaleObject)
public:
    using TKVRSysLocaleObject::TKVRSysLocaleObject;
};

#pragma GCC visibility pop
