/*
 * Checks how the host describes, loads and refuses kvrsysdsgn. One test loads the packages and
 * reads the record kept in Packages; another builds a folder that lacks kvrsysrt and expects a
 * refusal that leaves no handle and no registrations. The last one asks for the same facts through
 * the kvride packages command, as JSON and as plain text, so the description and version literals
 * have to change together in both places.
 */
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
    // back() needs a list that is not empty, which the size assertion before it ensures.
    // _KVRSys_reg closes both this list and PackageOrder.
    EXPECT_EQ(p->InitializationOrder.back(), "_KVRSys_reg");
    ASSERT_TRUE(p->Version.has_value());
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->FileVersion), "2.0.0.17");
    EXPECT_EQ(TVersionInfo::VersionText(p->Version->ProductVersion), "2.0.0.17");
    // These stored version strings end in a space, while Description has none. The comparison is
    // exact, so trimming them on the way would fail here and in the JSON test.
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
    // That kvrshared loads from the same folder shows that the refusal below comes from the
    // missing requirement and not from the links.
    EXPECT_EQ(shared->State, TPackageState::Loaded) << shared->Reason;
    const TPackageRecord* p = Packages.Find("kvrsysdsgn");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->State, TPackageState::Refused);
    EXPECT_EQ(p->Reason, "it requires the package kvrsysrt, which is not available");
    EXPECT_EQ(p->Handle, nullptr);
    EXPECT_TRUE(Registrations.RegistrationsOf("kvrsysdsgn").empty());
}

TEST_F(SysPackageTest, KvridePackagesShowsItsDescriptionAndVersion) {
    TKvrideResult r = RunKvrideHere({"packages", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const TJsonValue json = r.Json();
    const TJsonValue* p = nullptr;
    for (const TJsonValue& j : json["packages"].Items)
        if (j["name"].S == "kvrsysdsgn") p = &j;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["state"].S, "loaded");
    EXPECT_EQ((*p)["description"].S, "Brixo Vantor 2.0 Components");
    EXPECT_EQ((*p)["version"]["fileVersion"].S, "2.0.0.17");
    EXPECT_EQ((*p)["version"]["productVersion"].S, "2.0.0.17");
    EXPECT_EQ((*p)["version"]["values"]["ProductName"].S, "Brixo Vantor ");
    EXPECT_EQ((*p)["version"]["values"]["ProductVersion"].S, "2.0 ");
    ASSERT_EQ((*p)["requires"].Items.size(), 4u);
    EXPECT_EQ((*p)["requires"][1].S, "kvrsysrt");

    TKvrideResult text = RunKvrideHere({"packages"});
    ASSERT_EQ(text.ExitCode, 0) << text.Err;
    // One search string spans both lines, so the description has to follow the heading line
    // directly.
    EXPECT_NE(text.Out.find("kvrsysdsgn  loaded  2.0.0.17\n"
                            "  description:          \"Brixo Vantor 2.0 Components\"\n"),
              std::string::npos)
        << text.Out;
    EXPECT_NE(text.Out.find("  requires:             kvrshared, kvrsysrt, dclstd50, vcl50\n"),
              std::string::npos);
}
