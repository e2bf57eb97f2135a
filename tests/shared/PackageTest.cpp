/*
 * Checks the package's two string resources and its compiler name, then the description record
 * returned by KvrPackageInfo. The record is tested for its names, the relation between its two
 * unit lists, its single Register procedure and the version strings found through its Module.
 */
#include <gtest/gtest.h>

#include "Package.h"
#include "about/pKVRCst.h"

extern "C" const TPackageInfo* KvrPackageInfo();

TEST(ProductTexts, StringTableAndCompilerName) {
    EXPECT_EQ(IDS_About.Identifier, 65520);
    EXPECT_EQ(IDS_DESCRIPTION.Identifier, 65521);
    EXPECT_EQ(LoadResString(&IDS_About), "(About...)");
    EXPECT_EQ(LoadResString(&IDS_DESCRIPTION), "Component-Suite");
    EXPECT_EQ(std::string(IDS_DESCRIPTION) + " " + BRIXO_COMPILERNAME(),
              "Component-Suite (Delphi 5.0)");
    EXPECT_EQ(BRIXO_COMPILERNAME(), "(Delphi 5.0)");
}

TEST(PackageInfo, TheEntryPointDescribesKvrshared) {
    const TPackageInfo* info = KvrPackageInfo();
    // The fatal form is needed because the following lines dereference info.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Name, "kvrshared");
    EXPECT_EQ(info->Description, "Brixo Designtime Enhancements ");
    EXPECT_EQ(info->Module, *IDS_About.Module);
    // SysInit has a fixed place, second in package order. It is also the one unit that accounts
    // for the size difference checked next.
    EXPECT_EQ(info->PackageOrder[1], &KvrUnit_SysInit);
    // Every unit of the package is in both lists (SysInit, the platform's, in package order only).
    EXPECT_EQ(info->PackageOrder.size(), info->InitializationOrder.size() + 1);
    for (TUnitInfo* unit : info->InitializationOrder)
        EXPECT_NE(std::find(info->PackageOrder.begin(), info->PackageOrder.end(), unit),
                  info->PackageOrder.end())
            << unit->Name;
    // Register is the only Register procedure of the package.
    int registers = 0;
    for (TUnitInfo* unit : info->PackageOrder)
        if (unit->Register) {
            // The loop runs on after a hit, so a second unit with a Register procedure would give
            // a count of 2 and fail below.
            ++registers;
            EXPECT_STREQ(unit->Name, "_KVRRegDsgnEnh");
        }
    EXPECT_EQ(registers, 1);
    auto version = GetVersionInfo(info->Module);
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->Value("CompanyName"), "Tarvique ");
    EXPECT_EQ(version->Value("ProductName"), "Brixo ");
}
