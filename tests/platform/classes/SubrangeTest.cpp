/*
 * Checks how types narrowed to a range behave at run time: their type records, the lookup of names
 * and values, and sets over them. The fixtures are an integer range 1..16 and the working days cut
 * out of a seven-day enumeration. Values outside the range are dropped when a set is built from
 * bits or elements, but raise an error when it is built from text.
 */
#include <gtest/gtest.h>

#include "CollectionFixtures.h"

namespace {

struct TypeCase {
    const char* Name;
    PTypeInfo Type;
    TTypeKind Kind;
    int64_t Min, Max;
    // Null for an integer range; a full enumeration is its own base.
    PTypeInfo Base;
};

} // namespace

TEST(Subrange, TypeDataKeepsTheBoundsAndTheBaseEnumeration) {
    const TypeCase cases[] = {
        {"TTestChannel", TypeInfo<TTestChannel>(), tkInteger, 1, 16, nullptr},
        {"TTestWorkDay", TypeInfo<TTestWorkDay>(), tkEnumeration, tdMon, tdFri,
         TypeInfo<TTestDay>()},
        {"TTestDay", TypeInfo<TTestDay>(), tkEnumeration, tdSun, tdSat, TypeInfo<TTestDay>()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Type, nullptr);
        EXPECT_EQ(c.Type->Name, c.Name);
        EXPECT_EQ(c.Type->Kind, c.Kind);
        const TTypeData* data = GetTypeData(c.Type);
        EXPECT_EQ(data->MinValue, c.Min);
        EXPECT_EQ(data->MaxValue, c.Max);
        EXPECT_EQ(data->BaseType, c.Base);
        // All bounds used here fit in one unsigned byte, whether the type is an integer or an
        // enumeration.
        EXPECT_EQ(data->OrdType, otUByte);
    }
    // Each declarator makes a record of its own, distinct from the type it narrows.
    EXPECT_NE(TypeInfo<TTestWorkDay>(), TypeInfo<TTestDay>());
    EXPECT_EQ(GetTypeData(TypeInfo<TTestChannels>())->CompType, TypeInfo<TTestChannel>());
    EXPECT_EQ(GetTypeData(TypeInfo<TTestWorkDays>())->CompType, TypeInfo<TTestWorkDay>());
    EXPECT_EQ(TypeInfo<TTestChannels>()->Kind, tkSet);
}

TEST(Subrange, NamesAndValuesStayInsideTheBounds) {
    struct Case {
        PTypeInfo Type;
        int Ordinal;
        const char* Name; // "" when the ordinal is outside the type
    };
    // An integer range has no identifiers, so 16 comes back as its decimal text.
    const Case names[] = {
        {TypeInfo<TTestWorkDay>(), tdMon, "tdMon"}, {TypeInfo<TTestWorkDay>(), tdFri, "tdFri"},
        {TypeInfo<TTestWorkDay>(), tdSun, ""},      {TypeInfo<TTestWorkDay>(), tdSat, ""},
        {TypeInfo<TTestDay>(), tdSun, "tdSun"},     {TypeInfo<TTestChannel>(), 16, "16"},
    };
    for (const Case& c : names) {
        SCOPED_TRACE(std::string(c.Type->Name) + " " + IntToStr(c.Ordinal));
        EXPECT_EQ(GetEnumName(c.Type, c.Ordinal), c.Name);
    }
    struct ValueCase {
        PTypeInfo Type;
        const char* Text;
        int Value;
    };
    // The result -1 can mean failure because it lies outside these types. Identifiers match
    // without regard to case ("tdwed"), and tdSun is refused although the base enumeration knows
    // it. The last number exceeds 32 bits and must fail like 17 does.
    const ValueCase values[] = {
        {TypeInfo<TTestWorkDay>(), "tdwed", tdWed},
        {TypeInfo<TTestWorkDay>(), "tdSun", -1},
        {TypeInfo<TTestWorkDay>(), "tdSat", -1},
        {TypeInfo<TTestWorkDay>(), "nope", -1},
        {TypeInfo<TTestChannel>(), "1", 1},
        {TypeInfo<TTestChannel>(), "16", 16},
        {TypeInfo<TTestChannel>(), "0", -1},
        {TypeInfo<TTestChannel>(), "17", -1},
        {TypeInfo<TTestChannel>(), "-1", -1},
        {TypeInfo<TTestChannel>(), "x1", -1},
        {TypeInfo<TTestChannel>(), "99999999999", -1},
    };
    for (const ValueCase& c : values) {
        SCOPED_TRACE(std::string(c.Type->Name) + " " + c.Text);
        EXPECT_EQ(GetEnumValue(c.Type, c.Text), c.Value);
    }
}

TEST(Subrange, SetsKeepEachElementAtTheBitOfItsOrdinal) {
    TTestChannels channels{TTestChannel(1), TTestChannel(16)};
    EXPECT_EQ(channels.ToOrd(), (1u << 1) | (1u << 16));
    EXPECT_TRUE(channels.ToBits()[1]);
    EXPECT_TRUE(channels.ToBits()[16]);
    EXPECT_EQ(channels.ToBits().count(), 2u);

    // Bits outside 1..16 name no channel and are dropped, whichever way the set is made.
    TTestChannels all = TTestChannels::FromOrd(0xFFFFFFFFu);
    // Bits 1 to 16 set and bit 0 clear give 0x1FFFE.
    EXPECT_EQ(all.ToOrd(), 0x1FFFEu);
    EXPECT_FALSE(all.Contains(TTestChannel(0)));
    EXPECT_FALSE(all.Contains(TTestChannel(17)));
    TSetBits wide;
    wide.set(0).set(3).set(17).set(200);
    // Of the bits 0, 3, 17 and 200, just 3 lies within 1..16.
    EXPECT_EQ(TTestChannels::FromBits(wide).ToOrd(), 1u << 3);

    TTestChannels s;
    s.Include(TTestChannel(0)).Include(TTestChannel(17)).Include(TTestChannel(255));
    EXPECT_TRUE(s.Empty());
    s.Include(TTestChannel(5));
    EXPECT_EQ(s, (TTestChannels{TTestChannel(5)}));
    s.Exclude(TTestChannel(5));
    EXPECT_TRUE(s.Empty());

    TTestWorkDays days{TTestWorkDay(tdMon), TTestWorkDay(tdFri)};
    EXPECT_EQ(days.ToOrd(), (1u << tdMon) | (1u << tdFri));
    // 0x7F holds all seven days; losing Sunday (bit 0) and Saturday (bit 6) leaves bits 1 to 5,
    // which is 0x3E.
    EXPECT_EQ(TTestWorkDays::FromOrd(0x7F).ToOrd(), 0x3Eu);
}

TEST(Subrange, SetTextRoundTripsAndRefusesElementsOutsideTheRange) {
    PTypeInfo channels = TypeInfo<TTestChannels>();
    PTypeInfo days = TypeInfo<TTestWorkDays>();
    TTestChannels c{TTestChannel(1), TTestChannel(16)};
    EXPECT_EQ(SetToString(channels, c.ToBits()), "[1,16]");
    EXPECT_EQ(TTestChannels::FromBits(StringToSet(channels, "[1, 16]")), c);
    // Passing false leaves out the brackets.
    EXPECT_EQ(SetToString(days, TTestWorkDays{TTestWorkDay(tdTue)}.ToBits(), false), "tdTue");
    EXPECT_TRUE(StringToSet(channels, "[]").none());
    for (const char* bad : {"[0]", "[17]", "[1,x]", "[-1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(StringToSet(channels, bad), EPropertyError);
    }
    EXPECT_THROW(StringToSet(days, "[tdSun]"), EPropertyError);
    // One element outside the range fails the whole text, even after a valid tdMon.
    EXPECT_THROW(StringToSet(days, "[tdMon,tdSat]"), EPropertyError);
}
