#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "HostFixture.h"
#include "Packages.h"
#include "classes/Classes.h"

namespace {

class PackagesTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        Registrations.Install();
    }
    TRegistrationTable Registrations;
    TPackageManager Packages{Registrations};
};

std::vector<std::string> LoadedNames(const TPackageManager& m) {
    std::vector<std::string> names;
    for (const TPackageRecord& p : m.Packages())
        if (p.State == TPackageState::Loaded) names.push_back(p.Name);
    return names;
}

} // namespace

TEST_F(PackagesTest, KvrsharedDescribesItselfAsItsMakeUpSays) {
    Packages.LoadFolders({BinFolder()});
    const TPackageRecord* p = Packages.Find("kvrshared");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->State, TPackageState::Loaded) << p->Reason;
    EXPECT_EQ(p->Description, "Brixo Designtime Enhancements ");
    EXPECT_EQ(p->Requires, (std::vector<std::string>{"vclx50", "vcljpg50", "vcl50", "dsnide50"}));
    EXPECT_EQ(p->PackageOrder,
              (std::vector<std::string>{"pKVRSpinEdit", "SysInit", "pKVRImageBox", "pKVRColorBox",
                                        "pKVRDsgnCategories", "pKVRCom70", "pKVRCst",
                                        "KVRCPGetBase", "_KVRRegDsgnEnh", "pKVRGlobalEditors",
                                        "pKVROIEnh", "pKVRComAboutDlg", "pKVRURLLabel"}));
    EXPECT_EQ(p->InitializationOrder,
              (std::vector<std::string>{"pKVRURLLabel", "pKVRCst", "pKVRCom70", "pKVRComAboutDlg",
                                        "pKVROIEnh", "KVRCPGetBase", "pKVRGlobalEditors",
                                        "_KVRRegDsgnEnh", "pKVRDsgnCategories", "pKVRColorBox",
                                        "pKVRImageBox", "pKVRSpinEdit"}));
    ASSERT_TRUE(p->Version.has_value());
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->FileVersion), "7.0.0.50");
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->ProductVersion), "7.0.0.50");
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(p->Version->Strings,
              (std::vector<Pair>{{"CompanyName", "Tarvique "},
                                 {"FileDescription", "Brixo Designtime Enhancements "},
                                 {"FileVersion", "7.0.0.50 "},
                                 {"ProductName", "Brixo "},
                                 {"ProductVersion", "7.0 "}}));
    // Every unit was started, in its order.
    for (const TUnitInfo* unit : p->Info->InitializationOrder)
        EXPECT_TRUE(unit->Initialized()) << unit->Name;
    // Its classes and its two exports: the description of the editor switches and the
    // gallery of its editor controls.
    EXPECT_NE(std::find(p->Info->Classes.begin(), p->Info->Classes.end(),
                        Packages.FindClass("TKVRStrEditorDlg")),
              p->Info->Classes.end());
    for (const char* control : {"TKVRColorBox", "TKVRImageCBox", "TKVRImageLBox", "TKVRShSpinEdit"})
        EXPECT_NE(std::find(p->Info->Classes.begin(), p->Info->Classes.end(),
                            Packages.FindClass(control)),
                  p->Info->Classes.end())
            << control;
    ASSERT_EQ(p->Info->Exports.size(), 2u);
    EXPECT_STREQ(p->Info->Exports[0].Name, "KVRDsgnEditorOptions");
    EXPECT_STREQ(p->Info->Exports[1].Name, "KVRPaintGallery");
    // A library that is no package (the platform itself) is not listed.
    EXPECT_EQ(Packages.Find("vcl"), nullptr);
}

TEST_F(PackagesTest, APackageWithAMissingRequirementIsRefusedAndRegistersNothing) {
    Packages.LoadFolders({TestPackagesFolder()});
    EXPECT_EQ(LoadedNames(Packages), (std::vector<std::string>{"kvrtestbase", "kvrtestuser"}));

    const TPackageRecord* missing = Packages.Find("kvrtestmissing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->State, TPackageState::Refused);
    EXPECT_EQ(missing->Reason, "it requires the package nosuchpkg, which is not available");
    EXPECT_EQ(missing->Handle, nullptr);
    const TPackageRecord* dependent = Packages.Find("kvrtestdependent");
    ASSERT_NE(dependent, nullptr);
    EXPECT_EQ(dependent->State, TPackageState::Refused);
    EXPECT_EQ(dependent->Reason, "it requires the package kvrtestmissing, which was refused");
    // Their initializations abort the process and their Register would register: neither ran.
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrtestmissing").empty());
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrtestdependent").empty());
    EXPECT_EQ(Registrations.RegistrationsOf("kvrtestbase").size(), 7u);
    EXPECT_EQ(Registrations.RegistrationsOf("kvrtestuser").size(), 1u); // made while starting
    EXPECT_EQ(Registrations.Registrations().size(), 8u);
    EXPECT_THROW(Packages.FindExport("kvrtestmissing", "KvrPackageInfo"), EPackageError);
    // A refused package's classes are not found by name.
    EXPECT_EQ(Packages.FindClass("TMissingEditor"), nullptr);
}

TEST_F(PackagesTest, AUnitUsedByTwoPackagesStartsOnceAndStopsWithTheLast) {
    Packages.LoadFolders({TestPackagesFolder()});
    auto initCalls =
        reinterpret_cast<int (*)()>(Packages.FindExport("kvrtestbase", "KvrTestBaseInitCalls"));
    auto finiCalls =
        reinterpret_cast<int (*)()>(Packages.FindExport("kvrtestbase", "KvrTestBaseFiniCalls"));
    const TUnitInfo* counted = Packages.Find("kvrtestuser")->Info->InitializationOrder[0];
    EXPECT_STREQ(counted->Name, "TestBaseCounted");
    // Started once although both packages initialize it (counted from this load of the library).
    const int finishedBefore = finiCalls();
    EXPECT_EQ(initCalls() - finishedBefore, 1);
    EXPECT_EQ(counted->InitCount(), 2);

    EXPECT_THROW(Packages.UnloadPackage("kvrtestbase"), EPackageError); // still required
    Packages.UnloadPackage("kvrtestuser");
    EXPECT_EQ(Packages.Find("kvrtestuser")->State, TPackageState::Unloaded);
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrtestuser").empty());
    EXPECT_EQ(finiCalls(), finishedBefore);
    EXPECT_EQ(counted->InitCount(), 1);
    EXPECT_EQ(Registrations.RegistrationsOf("kvrtestbase").size(), 7u);
}

TEST_F(PackagesTest, UnloadingRemovesRegistrationsAndClasses) {
    Packages.LoadFolders({TestPackagesFolder()});
    ASSERT_NE(GetClass("TTestBaseComponent"), nullptr); // registered by RegisterComponents
    ASSERT_NE(Registrations.FindCategory(TVisualCategory::StaticClass()), nullptr);
    Packages.UnloadAll();
    EXPECT_TRUE(Registrations.Registrations().empty());
    EXPECT_EQ(GetClass("TTestBaseComponent"), nullptr);
    // The platform's category object stays; the package's own category went with it.
    EXPECT_NE(Registrations.FindCategory(TVisualCategory::StaticClass()), nullptr);
    EXPECT_EQ(LoadedNames(Packages), std::vector<std::string>{});
}

TEST_F(PackagesTest, ClassesAndEntryPointsAreFoundThroughTheRecordOnly) {
    Packages.LoadFolders({TestPackagesFolder()});
    const TPackageRecord* base = Packages.Find("kvrtestbase");
    ASSERT_NE(base, nullptr);
    // The record lists what the library defines, and nothing of the platform or other packages.
    std::vector<std::string> names;
    for (TClass c : base->Info->Classes) {
        names.push_back(c->Name);
        EXPECT_EQ(c->Module, base->Module) << c->Name;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"TTestBaseCategory", "TTestBaseComponent",
                                               "TTestBaseEditor"}));
    struct TCase {
        const char* Name;
        const char* Module; // nullptr: not found
    };
    const TCase cases[] = {{"TTestBaseEditor", "kvrtestbase"},
                           {"ttestbaseeditor", "kvrtestbase"}, // names compare as Pascal's do
                           {"TTestUserEditor", "kvrtestuser"},
                           {"TColorProperty", "vcl"},
                           {"TMissingEditor", nullptr}, // its package was refused
                           {"NoSuchClass", nullptr}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TClass found = Packages.FindClass(c.Name);
        if (!c.Module) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Module, FindModuleByName(c.Module));
    }
    // Only what the record exports is found: the entry point function itself is not among it.
    EXPECT_NE(Packages.FindExport("kvrtestbase", "KvrTestBaseInitCalls"), nullptr);
    EXPECT_THROW(Packages.FindExport("kvrtestbase", "KvrPackageInfo"), EPackageError);
    EXPECT_THROW(Packages.FindExport("kvrtestuser", "KvrTestBaseInitCalls"), EPackageError);
    // An unloaded package's classes are gone with it.
    Packages.UnloadPackage("kvrtestuser");
    EXPECT_EQ(Packages.FindClass("TTestUserEditor"), nullptr);
}

TEST_F(PackagesTest, ASecondCopyOfALoadedPackageIsRefused) {
    Packages.LoadFolders({TestPackagesFolder()});
    size_t before = Packages.Packages().size();
    Packages.LoadFolders({TestPackagesFolder()});
    ASSERT_GT(Packages.Packages().size(), before);
    const TPackageRecord& again = Packages.Packages()[before];
    EXPECT_EQ(again.Name, "kvrtestbase");
    EXPECT_EQ(again.State, TPackageState::Refused);
    EXPECT_NE(again.Reason.find("is already loaded from"), std::string::npos) << again.Reason;
    EXPECT_EQ(Registrations.Registrations().size(), 8u);
}

TEST_F(PackagesTest, AMissingFolderIsAnError) {
    EXPECT_THROW(Packages.LoadFolders({(Temp.Path / "none").string()}), EPackageError);
}

TEST_F(PackagesTest, ARegisterThatRaisesRefusesThePackageWithTheError) {
    WriteFileText(RegistryFile, BrokenRegistry());
    Packages.LoadFolders({BinFolder()});
    const TPackageRecord* p = Packages.Find("kvrshared");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->State, TPackageState::Refused);
    EXPECT_NE(p->Reason.find("_KVRRegDsgnEnh.Register failed"), std::string::npos) << p->Reason;
    EXPECT_NE(p->Reason.find(RegistryFile + ":3"), std::string::npos) << p->Reason;
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrshared").empty());
    EXPECT_EQ(ReadFileText(RegistryFile), BrokenRegistry());
}

TEST_F(PackagesTest, WithoutRegisterThePackageIsStartedOnly) {
    WriteFileText(RegistryFile, BrokenRegistry());
    Packages.LoadFolders({TestPackagesFolder()}, {.CallRegister = false});
    EXPECT_EQ(LoadedNames(Packages), (std::vector<std::string>{"kvrtestbase", "kvrtestuser"}));
    // Only what a unit registered while starting.
    ASSERT_EQ(Registrations.Registrations().size(), 1u);
    EXPECT_EQ(Registrations.Registrations()[0].Package, "kvrtestuser");
}

TEST_F(PackagesTest, UnloadingARequiredPackageFirstIsRefusedWithTheReasonAndChangesNothing) {
    Packages.LoadFolders({TestPackagesFolder()});
    const std::vector<std::string> loaded = LoadedNames(Packages);
    const size_t registrations = Registrations.Registrations().size();
    try {
        Packages.UnloadPackage("KVRTESTBASE"); // any case names it
        FAIL() << "a package that another requires was unloaded";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.Message(),
                  "The package KVRTESTBASE cannot be unloaded: kvrtestuser requires it");
    }
    EXPECT_EQ(LoadedNames(Packages), loaded);
    EXPECT_EQ(Registrations.Registrations().size(), registrations);
    EXPECT_NE(GetClass("TTestBaseComponent"), nullptr);
    // In the right order both go.
    Packages.UnloadPackage("kvrtestuser");
    Packages.UnloadPackage("kvrtestbase");
    EXPECT_EQ(Packages.Find("kvrtestbase")->State, TPackageState::Unloaded);
    EXPECT_EQ(GetClass("TTestBaseComponent"), nullptr);
    EXPECT_TRUE(Packages.UnloadErrors().empty());
}

TEST_F(PackagesTest, ExceptionsAndTypesCrossThePackageBoundary) {
    Packages.LoadFolders({TestPackagesFolder()});
    auto raise =
        reinterpret_cast<void (*)(int)>(Packages.FindExport("kvrtestbase", "KvrTestBaseRaise"));
    auto isOwn = reinterpret_cast<bool (*)(TObject*)>(
        Packages.FindExport("kvrtestbase", "KvrTestBaseIsOwnComponent"));
    // A platform exception raised in the package is caught by its own type here, and one of the
    // package's own classes by the platform class it derives from.
    EXPECT_THROW(
        {
            try {
                raise(0);
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), "'x' is not a number, said the package");
                throw;
            }
        },
        EConvertError);
    try {
        raise(1);
        FAIL() << "nothing was raised";
    } catch (const EConvertError&) {
        FAIL() << "caught as the wrong class";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "the package's own error");
    }
    // An object of the package's class made here from its class record is one of the package's
    // components to the package, and a component to the platform.
    TClass klass = Packages.FindClass("TTestBaseComponent");
    ASSERT_NE(klass, nullptr);
    TOwned<TObject> made(klass->Factory(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(isOwn(made.get()));
    EXPECT_NE(dynamic_cast<TComponent*>(made.get()), nullptr);
    EXPECT_EQ(made->ClassType(), klass);
    TOwned<TComponent> plain(TComponent::Create(nullptr));
    EXPECT_FALSE(isOwn(plain.get()));
}

// What a program leaves loaded as it ends is unloaded at exit, before the packages' own static
// objects go, and said on stderr; the manager living in a static object (destroyed after the
// packages') is the case that used to crash.
TEST_F(PackagesTest, PackagesLeftLoadedAtExitAreUnloadedWithAWarning) {
    const std::string folder = TestPackagesFolder();
    EXPECT_EXIT(
        {
            static std::unique_ptr<TPackageManager> manager;
            manager = std::make_unique<TPackageManager>(Registrations);
            manager->LoadFolders({folder});
            std::exit(LoadedNames(*manager).size() == 2 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0),
        "warning: the packages kvrtestbase, kvrtestuser were still loaded as the program ended; "
        "they are unloaded now, at exit");
}
