// The pack's classes as the design package and form files see them: names, ancestors,
// published properties and their types, the About pseudo-property, and streaming.
#include <cstdlib>

#include "Packages.h"
#include "Registrations.h"
#include "SysRtFixture.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Forms.h"
#include "pKVRSysHardware.h"
#include "pKVRSysNet.h"
#include "pKVRSysSoftware.h"
#include "pKVRSysSystem.h"
#include "pKVRSysViews.h"
#include "rtti/TypInfo.h"

namespace {

std::string PackagesFolder() {
    const char* dir = std::getenv("KVR_PACKAGES_DIR");
    return dir ? dir : ".";
}

bool Derives(TClass klass, const char* ancestor) {
    for (TClass c = klass; c; c = c->Parent)
        if (std::string(c->Name) == ancestor) return true;
    return false;
}

// The class's own published property of that name (not an inherited one).
const TPropInfo* OwnProperty(TClass klass, const std::string& name) {
    for (const TPropInfo& p : klass->Properties)
        if (p.Name == name) return &p;
    return nullptr;
}

TClass ClassNamed(const std::string& name) {
    static const std::vector<TClass> extra = {
        TKVRSysMouseObject::StaticClass(),     TKVRSysTimeZoneObject::StaticClass(),
        TKVRSysProcessorObject::StaticClass(), TKVRSysPowerStatusObject::StaticClass(),
        TKVRSysMemoryObject::StaticClass(),    TKVRSysLocaleObject::StaticClass(),
        TKVRSysKeyboardObject::StaticClass(),  TKVRSysInternetObject::StaticClass(),
        TKVRSysDisplayObject::StaticClass(),   TKVRSysWindowsObject::StaticClass(),
        TKVRSysBaseComponent::StaticClass()};
    for (TClass c : KVRSysComponentClasses())
        if (c->Name == name) return c;
    for (TClass c : extra)
        if (c->Name == name) return c;
    return nullptr;
}

} // namespace

TEST(SysRtPackage, TheHostLoadsItAndItsUnitsRegisterThePackForStreaming) {
    TRegistrationTable registrations;
    registrations.Install();
    TPackageManager packages(registrations);
    packages.LoadFolders({PackagesFolder()});
    const TPackageRecord* p = packages.Find("kvrsysrt");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->State, TPackageState::Loaded) << p->Reason;
    EXPECT_EQ(p->Requires, std::vector<std::string>{"vcl50"});
    EXPECT_EQ(p->InitializationOrder,
              (std::vector<std::string>{"pKVRSysTypes", "pKVRSysBase", "pKVRSysParse",
                                        "pKVRSysSystem", "pKVRSysHardware", "pKVRSysSoftware",
                                        "pKVRSysNet", "pKVRSysViews"}));
    for (TClass klass : KVRSysComponentClasses()) {
        EXPECT_EQ(GetClass(klass->Name), klass) << klass->Name;
        EXPECT_EQ(klass->Module, p->Module) << klass->Name;
        // The record lists it, so the host finds it by name.
        EXPECT_NE(std::find(p->Info->Classes.begin(), p->Info->Classes.end(), klass),
                  p->Info->Classes.end())
            << klass->Name;
    }
    EXPECT_EQ(packages.FindExport("kvrsysrt", "KVRSysReadInfo"),
              reinterpret_cast<void*>(&KVRSysReadInfo));
    packages.UnloadAll();
    EXPECT_EQ(GetClass("TKVRSysMemory"), nullptr);
}

TEST(SysRtClasses, TheTwentySevenInPaletteOrderWithTheirAncestors) {
    struct Case {
        const char* Name;
        const char* Ancestor; // a class it must derive from
    };
    const Case cases[] = {
        {"TKVRSysSystemInfo", "TKVRSysBaseComponent"},
        {"TKVRSysLog", "TKVRSysBaseComponent"},
        {"TKVRSysMouse", "TKVRSysMouseObject"},
        {"TKVRSysKeyboard", "TKVRSysKeyboardObject"},
        {"TKVRSysDrive", "TKVRSysBaseComponent"},
        {"TKVRSysDrives", "TKVRSysBaseComponent"},
        {"TKVRSysDisplay", "TKVRSysDisplayObject"},
        {"TKVRSysLocale", "TKVRSysLocaleObject"},
        {"TKVRSysMemory", "TKVRSysMemoryObject"},
        {"TKVRSysPowerStatus", "TKVRSysPowerStatusObject"},
        {"TKVRSysTimeZone", "TKVRSysTimeZoneObject"},
        {"TKVRSysWindows", "TKVRSysWindowsObject"},
        {"TKVRSysPrinters", "TKVRSysBaseComponent"},
        {"TKVRSysProcessor", "TKVRSysProcessorObject"},
        {"TKVRSysUninstall", "TKVRSysBaseComponent"},
        {"TKVRSysFonts", "TKVRSysBaseComponent"},
        {"TKVRSysMultimedia", "TKVRSysBaseComponent"},
        {"TKVRSysFileAssoc", "TKVRSysBaseComponent"},
        {"TKVRSysInternet", "TKVRSysInternetObject"},
        {"TKVRSysNetwork", "TKVRSysBaseComponent"},
        {"TKVRSysModem", "TKVRSysBaseComponent"},
        {"TKVRSysNetworkEnumerator", "TComponent"},
        {"TKVRSysInfoTreeView", "TWinControl"},
        {"TKVRSysNetTreeView", "TWinControl"},
        {"TKVRSysInfoListView", "TWinControl"},
        {"TKVRSysEventLog", "TKVRSysBaseComponent"},
        {"TKVRSysEventListView", "TWinControl"},
    };
    const std::vector<TClass>& classes = KVRSysComponentClasses();
    ASSERT_EQ(classes.size(), std::size(cases));
    for (size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        EXPECT_STREQ(classes[i]->Name, cases[i].Name);
        EXPECT_TRUE(Derives(classes[i], cases[i].Ancestor));
        EXPECT_NE(classes[i]->Factory, nullptr); // form files can create it
        // Only the information components are base components; the enumerator and views not.
        const bool info = std::string(cases[i].Ancestor).find("Object") != std::string::npos ||
                          std::string(cases[i].Ancestor) == "TKVRSysBaseComponent";
        EXPECT_EQ(classes[i]->InheritsFrom(TKVRSysBaseComponent::StaticClass()), info);
    }
    EXPECT_TRUE(
        TKVRSysSystemInfo::StaticClass()->InheritsFrom(TKVRSysBaseComponent::StaticClass()));
}

TEST(SysRtClasses, EverySetPropertySitsInTheClassItsEditorIsRegisteredFor) {
    struct Case {
        const char* Class;
        const char* Property;
        const char* SetType;
        bool Writable;
    };
    const Case cases[] = {
        {"TKVRSysMouseObject", "DisplayInfos", "TKVRSysMouseDisplayInfos", true},
        {"TKVRSysTimeZoneObject", "DisplayInfos", "TKVRSysTimeZoneDisplayInfos", true},
        {"TKVRSysProcessorObject", "DisplayInfos", "TKVRSysProcessorDisplayInfos", true},
        {"TKVRSysPrinters", "DisplayInfos", "TKVRSysPrinterDisplayInfos", true},
        {"TKVRSysPowerStatusObject", "DisplayInfos", "TKVRSysPowerStatusDisplayInfos", true},
        {"TKVRSysModem", "DisplayInfos", "TKVRSysModemDisplayInfos", true},
        {"TKVRSysMemoryObject", "DisplayInfos", "TKVRSysMemoryDisplayInfos", true},
        {"TKVRSysLocaleObject", "CurrencyInfos", "TKVRSysLocaleCurrencyInfos", true},
        {"TKVRSysLocaleObject", "DateTimeInfos", "TKVRSysLocaleDateTimeInfos", true},
        {"TKVRSysLocaleObject", "NumberInfos", "TKVRSysLocaleNumberInfos", true},
        {"TKVRSysKeyboardObject", "DisplayInfos", "TKVRSysKeyboardDisplayInfos", true},
        {"TKVRSysInternetObject", "DisplayInfos", "TKVRSysInternetDisplayInfos", true},
        {"TKVRSysEventLog", "DlgOptions", "TKVRSysEventDlgOptions", true},
        {"TKVRSysDisplayObject", "DisplayInfos", "TKVRSysDisplayDisplayInfos", true},
        {"TKVRSysWindowsObject", "DisplayInfos", "TKVRSysWindowsDisplayInfos", true},
        {"TKVRSysSystemInfo", "DisplayInfos", "TKVRSysSystemInfoDisplayInfos", true},
        {"TKVRSysPowerStatusObject", "BatteryFlags", "TKVRBatteryFlags", false},
        {"TKVRSysNetworkEnumerator", "Usage", "TKVRSysNetUsages", true},
        {"TKVRSysMultimedia", "JoyCaps", "TKVRjoyCaps", false},
        {"TKVRSysMultimedia", "MidiOutSupports", "TKVRmidiOutSupports", false},
        {"TKVRSysMultimedia", "WaveOutSupports", "TKVRwaveOutSupports", false},
        {"TKVRSysMultimedia", "MIDIChannels", "TKVRMIDIChannels", true},
        {"TKVRSysMultimedia", "WaveFormats", "TKVRwaveFormats", false},
        {"TKVRSysFonts", "RequiredFlags", "TtmFlags", true},
        {"TKVRSysDrive", "FileSystemOptions", "TKVRSysFileSystemOptions", false},
        {"TKVRSysWindowsObject", "ProductSuites", "TKVRSysProductSuites", false},
    };
    std::set<std::string> setTypes;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Property);
        const TClass klass = ClassNamed(c.Class);
        ASSERT_NE(klass, nullptr);
        const TPropInfo* prop = OwnProperty(klass, c.Property);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->PropType->Kind, tkSet);
        EXPECT_EQ(prop->PropType->Name, c.SetType);
        EXPECT_EQ(prop->Writable(), c.Writable);
        const PTypeInfo element = GetTypeData(prop->PropType)->CompType;
        ASSERT_NE(element, nullptr);
        const TTypeData* data = GetTypeData(element);
        // An element type of our own whose identifiers the set editors list.
        EXPECT_GE(data->MaxValue, data->MinValue);
        EXPECT_LE(data->MaxValue, 31);
        for (int64_t o = data->MinValue; o <= data->MaxValue; ++o)
            EXPECT_FALSE(GetEnumName(element, static_cast<int>(o)).empty());
        setTypes.insert(c.SetType);
    }
    EXPECT_EQ(setTypes.size(), 26u);
}

TEST(SysRtClasses, TheNetworkEnumeratorsSettingsAreOneByteEach) {
    TOwned<TKVRSysNetworkEnumerator> e(TKVRSysNetworkEnumerator::Create(nullptr));
    struct Case {
        const char* Property;
        const char* Type;
        TTypeKind Kind;
        std::vector<std::string> Identifiers;
    };
    const Case cases[] = {
        {"ResourceType",
         "TKVRSysNetResourceType",
         tkEnumeration,
         {"nrtAny", "nrtDisk", "nrtPrint"}},
        {"Scope", "TKVRSysNetScope", tkEnumeration, {"nsConnected", "nsGlobalNet", "nsRemembered"}},
        {"Usage", "TKVRSysNetUsages", tkSet, {"nuConnectable", "nuContainer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Property);
        const TPropInfo* prop = GetPropInfo(e.get(), c.Property);
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->PropType->Name, c.Type);
        EXPECT_EQ(prop->PropType->Kind, c.Kind);
        const PTypeInfo ids =
            c.Kind == tkSet ? GetTypeData(prop->PropType)->CompType : prop->PropType;
        EXPECT_EQ(GetTypeData(ids)->OrdType, otUByte);
        EXPECT_EQ(GetTypeData(ids)->NameList, c.Identifiers);
    }
    static_assert(sizeof(TKVRSysNetResourceType) == 1 && sizeof(TKVRSysNetScope) == 1 &&
                  sizeof(TKVRSysNetUsages) == 1);
    e->SetResourceType(nrtDisk);
    e->SetScope(nsRemembered);
    e->SetUsage({nuContainer});
    EXPECT_EQ(GetOrdProp(e.get(), "ResourceType"), nrtDisk);
    EXPECT_EQ(GetOrdProp(e.get(), "Scope"), nsRemembered);
    EXPECT_EQ(GetOrdProp(e.get(), "Usage"), 2);
}

TEST(SysRtClasses, AboutIsItsOwnStringTypeNotStoredAndWritingChangesNothing) {
    for (TClass klass : KVRSysComponentClasses()) {
        SCOPED_TRACE(klass->Name);
        TOwned<TObject> object(klass->NewInstance(nullptr));
        const TPropInfo* about = GetPropInfo(object.get(), "About");
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->PropType, TypeInfoTKVRSysAboutVar());
        EXPECT_EQ(about->PropType->Name, "TKVRSysAboutVar");
        EXPECT_NE(about->PropType, TypeInfoString());
        EXPECT_FALSE(about->IsStored(object.get()));
        const std::string before = GetStrProp(object.get(), about);
        SetStrProp(object.get(), about, "(changed)");
        EXPECT_EQ(GetStrProp(object.get(), about), before);
    }
}

namespace {

// One of each of the 27, with values that differ from the defaults, as the writer lays it out.
const char* const kAllClassesForm = R"(object SysForm: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  Caption = 'SysForm'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object InfoTreeView1: TKVRSysInfoTreeView
    Left = 8
    Top = 8
    Width = 100
    Height = 80
    ReadOnly = True
    TabOrder = 0
    SysControl = Memory1
  end
  object NetTreeView1: TKVRSysNetTreeView
    Left = 116
    Top = 8
    Width = 100
    Height = 80
    ReadOnly = True
    TabOrder = 1
    Enumerator = NetworkEnumerator1
  end
  object InfoListView1: TKVRSysInfoListView
    Left = 8
    Top = 96
    Width = 100
    Height = 80
    Columns = <
      item
        Caption = 'Name'
        Width = 160
      end
      item
        Caption = 'Value'
        Width = 240
      end>
    ReadOnly = True
    RowSelect = True
    TabOrder = 2
    ViewStyle = vsReport
    SysControl = Processor1
  end
  object EventListView1: TKVRSysEventListView
    Left = 116
    Top = 96
    Width = 100
    Height = 80
    Columns = <
      item
        Caption = 'Time'
        Width = 140
      end
      item
        Caption = 'Event'
        Width = 360
      end>
    ReadOnly = True
    RowSelect = True
    TabOrder = 3
    ViewStyle = vsReport
    EventLog = EventLog1
  end
  object SystemInfo1: TKVRSysSystemInfo
    DisplayInfos = [sdiComputerName, sdiUptime]
  end
  object Log1: TKVRSysLog
  end
  object Mouse1: TKVRSysMouse
    DisplayInfos = [msiPresent]
  end
  object Keyboard1: TKVRSysKeyboard
    DisplayInfos = [kdiPresent, kdiLeds]
  end
  object Drive1: TKVRSysDrive
    Drive = '/home'
  end
  object Drives1: TKVRSysDrives
  end
  object Display1: TKVRSysDisplay
    DisplayInfos = []
  end
  object Locale1: TKVRSysLocale
    CurrencyInfos = [lciSymbol]
    DateTimeInfos = [ldiDateFormat, ldiMonthNames]
    NumberInfos = [lniGrouping]
  end
  object Memory1: TKVRSysMemory
    DisplayInfos = [mdiTotalPhys, mdiMemoryLoad]
  end
  object PowerStatus1: TKVRSysPowerStatus
    DisplayInfos = [psiACLine]
  end
  object TimeZone1: TKVRSysTimeZone
    DisplayInfos = [tziName]
  end
  object Windows1: TKVRSysWindows
    DisplayInfos = [wdiName, wdiVersion]
  end
  object Printers1: TKVRSysPrinters
    DisplayInfos = [pniName, pniDefault]
  end
  object Processor1: TKVRSysProcessor
    DisplayInfos = [pdiModel]
  end
  object Uninstall1: TKVRSysUninstall
  end
  object Fonts1: TKVRSysFonts
    RequiredFlags = [tmfScalable]
  end
  object Multimedia1: TKVRSysMultimedia
    MIDIChannels = [1, 16]
  end
  object FileAssoc1: TKVRSysFileAssoc
  end
  object Internet1: TKVRSysInternet
    DisplayInfos = [idiNameServers]
  end
  object Network1: TKVRSysNetwork
  end
  object Modem1: TKVRSysModem
    DisplayInfos = [mmiPort]
  end
  object NetworkEnumerator1: TKVRSysNetworkEnumerator
    ResourceType = nrtDisk
    Scope = nsConnected
    Usage = [nuConnectable]
  end
  object EventLog1: TKVRSysEventLog
    DlgOptions = [edoTime, edoMessage]
    MaxEvents = 20
  end
end
)";

} // namespace

TEST(SysRtStreaming, AFormWithEachOfTheTwentySevenReadsAndWritesBackIdentically) {
    RegisterPackClasses();
    // An empty root: bound views must not read the machine while the form is read.
    TKVRSysRootScope root(FixtureRoot("empty"));
    TOwned<TForm> form(TForm::CreateNew(nullptr));
    ReadComponentFromText(kAllClassesForm, form.get(), nullptr, "sys.dfm");
    std::set<std::string> classes;
    for (int i = 0; i < form->ComponentCount(); ++i)
        classes.insert(form->Components(i)->ClassName());
    EXPECT_EQ(classes.size(), 27u);
    EXPECT_EQ(WriteComponentToText(form.get()), kAllClassesForm);

    auto* list = form->FindComponent("InfoListView1")->As<TKVRSysInfoListView>();
    EXPECT_EQ(list->SysControl(), form->FindComponent("Processor1"));
    auto* multimedia = form->FindComponent("Multimedia1")->As<TKVRSysMultimedia>();
    EXPECT_EQ(multimedia->MIDIChannels(),
              (TKVRMIDIChannels{TKVRMIDIChannel(1), TKVRMIDIChannel(16)}));
    EXPECT_EQ(GetOrdProp(multimedia, "MIDIChannels"), (1 << 1) | (1 << 16));
}
