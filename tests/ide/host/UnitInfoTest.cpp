/*
 * Checks when TUnitInfo runs a unit's two routines as its uses are counted up and down, and which
 * names IsPlatformPackage accepts. The routines do little but raise file-wide counters, which the
 * fixture clears before each of its tests.
 */
#include <gtest/gtest.h>

#include "rtl/SysInit.h"
#include "rtl/SysUtils.h"

namespace {
int Inits = 0;
int Finis = 0;
bool FailInit = false;
void Init() {
    ++Inits;
    // Thrown after counting, so a failed attempt counts too: one failure and one success make
    // Inits 2.
    if (FailInit) throw EInvalidOperation("init failed");
}
void Fini() {
    ++Finis;
}

struct UnitInfoTest : ::testing::Test {
    void SetUp() override { Inits = Finis = 0, FailInit = false; }
};
} // namespace

TEST_F(UnitInfoTest, InitializationRunsOnceAndFinalizationWhenTheLastUseEnds) {
    TUnitInfo unit("Counted", &Init, &Fini);
    EXPECT_TRUE(unit.Initialize());
    EXPECT_FALSE(unit.Initialize()); // a second package initializing the unit again
    EXPECT_EQ(Inits, 1);
    EXPECT_EQ(unit.InitCount(), 2);

    // Two uses were counted, so the first call only drops the count to 1 and reports false.
    EXPECT_FALSE(unit.Finalize());
    EXPECT_EQ(Finis, 0);
    EXPECT_TRUE(unit.Finalize());
    EXPECT_EQ(Finis, 1);
    EXPECT_FALSE(unit.Initialized());
    EXPECT_FALSE(unit.Finalize()); // nothing left to undo
    EXPECT_EQ(Finis, 1);
}

TEST_F(UnitInfoTest, AFailedInitializationLeavesTheUnitUninitialized) {
    TUnitInfo unit("Failing", &Init, &Fini);
    FailInit = true;
    EXPECT_THROW(unit.Initialize(), EInvalidOperation);
    EXPECT_FALSE(unit.Initialized());
    FailInit = false;
    EXPECT_TRUE(unit.Initialize()); // tried again on the next start
    EXPECT_EQ(Inits, 2);
    EXPECT_TRUE(unit.Finalize());
    EXPECT_EQ(Finis, 1);
}

TEST_F(UnitInfoTest, UnitsWithoutRoutinesOnlyCount) {
    TUnitInfo unit("Plain");
    EXPECT_TRUE(unit.Initialize());
    EXPECT_TRUE(unit.Finalize());
}

TEST(PlatformPackages, ThePlatformLibraryStandsForThePlatformPackages) {
    // Case is ignored, but the whole name must fit: "VCL50" is accepted and "vcl" is not.
    for (const char* name : {"vcl50", "vclx50", "vcljpg50", "dsnide50", "dclstd50", "VCL50"})
        EXPECT_TRUE(IsPlatformPackage(name)) << name;
    for (const char* name : {"kvrshared", "nosuchpkg", "", "vcl"})
        EXPECT_FALSE(IsPlatformPackage(name)) << name;
}
