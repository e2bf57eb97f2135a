#include <gtest/gtest.h>

#include <filesystem>

#include "SysFixture.h"

using SysPackageTest = SysHostTest;

TEST_F(SysPackageTest, DescribesItselfAsItsMakeUpSays) {
    Load();
    const TPackageRecord* p = Packages.Find("kvrsysdsgn");
    EXPECT_EQ(p->Description, "Brixo Vantor 2.0 Components");
    EXPECT_EQ(p->Requires,
              (std::vector<std::string>{"kvrshared", "kvrsysrt", "dclstd50", "vcl50"}));
    EXPECT_EQ(p->PackageOrder, (std::vector<std::string>{"pKVRSysNetEnumDlg", "pKVRSysViewDlg",
                                                         "pKVRSysCheckListDlg", "pKVRSys_CE",
                                                         "pKVRSys_PE", "_KVRSys_reg"}));
    // Its own units start after the units of kvrshared it uses.
    ASSERT_GE(p->InitializationOrder.size(), 6u);
    EXPECT_EQ(p->InitializationOrder.back(), "_KVRSys_reg");
    ASSERT_TRUE(p->Version.has_value());
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->FileVersion), "2.0.0.17");
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->ProductVersion), "2.0.0.17");
    EXPECT_EQ(p->Version->Value("ProductName"), "Brixo Vantor ");
    EXPECT_EQ(p->Version->Value("ProductVersion"), "2.0 ");
    EXPECT_EQ(p->Version->Value("FileDescription"), "Brixo Vantor 2.0 Components ");
}

TEST_F(SysPackageTest, WithoutTheRunTimePackageItIsRefusedAndRegistersNothing) {
    // A package folder holding kvrshared and kvrsysdsgn only (links, so each library is
    // the one the other was linked against).
    for (const char* library : {"libkvrshared.so", "libkvrsysdsgn.so"})
        std::filesystem::create_symlink(std::filesystem::path(BinFolder()) / library,
                                        Temp.Path / library);
    Packages.LoadFolders({Temp.Path.string()});
    const TPackageRecord* shared = Packages.Find("kvrshared");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->State, TPackageState::Loaded) << shared->Reason;
    const TPackageRecord* p = Packages.Find("kvrsysdsgn");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->State, TPackageState::Refused);
    EXPECT_EQ(p->Reason, "it requires the package kvrsysrt, which is not available");
    EXPECT_EQ(p->Handle, nullptr);
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrsysdsgn").empty());
}
