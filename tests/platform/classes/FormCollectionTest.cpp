/*
 * Reads holders from form text, checks the values they get and writes them back. Successful reads
 * are compared with the exact text, so spacing, property order and left-out defaults all count.
 * Reading with no root makes a new component from the class named in the header, while reading
 * into a given holder replaces what its collection had. The last test runs a table of faulty
 * bodies and compares the full error message, including the line, then looks at what is left in
 * the collection.
 */
#include <gtest/gtest.h>

#include "CollectionFixtures.h"

namespace {

// Written exactly as the writer writes it, so reading and writing back gives the same text.
const char* const kHolder = R"(object Holder: TTestHolder
  Channels = [1, 16]
  WorkDays = [tdMon, tdFri]
  Day = tdWed
  Items = <
    item
      Caption = 'first'
      Width = 80
      Channels = [2, 3]
      Notes = <
        item
          Text = 'one'
        end
        item
          Text = 'two'
        end>
    end
    item
    end
    item
      Caption = 'third'
      Kind = tikBold
    end>
end
)";

struct FormCollection : testing::Test {
    // Runs before every test, because a read without a root must find TTestHolder by the name in
    // the text. Registering it again does no harm.
    void SetUp() override { RegisterCollectionTestClasses(); }

    static TOwned<TTestHolder> Read(const std::string& text) {
        // The cast relies on the header naming TTestHolder. The caller owns the result, and h.dfm
        // is only the name shown in error messages.
        return TOwned<TTestHolder>(
            static_cast<TTestHolder*>(ReadComponentFromText(text, nullptr, nullptr, "h.dfm")));
    }
};

} // namespace

TEST_F(FormCollection, ItemsAndSubrangeSetsBindAndWriteBackIdentically) {
    TOwned<TTestHolder> holder = Read(kHolder);
    EXPECT_EQ(holder->FChannels, (TTestChannels{TTestChannel(1), TTestChannel(16)}));
    // Bit 1 is 0x2 and bit 16 is 0x10000, together 0x10002. The sub-range starts at 1, but bits
    // are not shifted down to start at 0.
    EXPECT_EQ(holder->FChannels.ToOrd(), 0x10002u);
    EXPECT_EQ(holder->FWorkDays, (TTestWorkDays{TTestWorkDay(tdMon), TTestWorkDay(tdFri)}));
    EXPECT_EQ(holder->FDay, TTestWorkDay(tdWed));
    TTestItems* items = holder->Items();
    ASSERT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Items(0)->FCaption, "first");
    EXPECT_EQ(items->Items(0)->FWidth, 80);
    EXPECT_EQ(items->Items(0)->FChannels, (TTestChannels{TTestChannel(2), TTestChannel(3)}));
    ASSERT_EQ(items->Items(0)->Notes()->Count(), 2);
    EXPECT_EQ(static_cast<TTestNote*>(items->Items(0)->Notes()->Items(1))->FText, "two");
    // The second item is empty in the text, so it keeps the width it was constructed with.
    EXPECT_EQ(items->Items(1)->FWidth, 50);
    EXPECT_EQ(items->Items(2)->FKind, tikBold);

    // The empty second item must come back as just item and end, since all its values equal their
    // defaults.
    EXPECT_EQ(WriteComponentToText(holder.get()), kHolder);
}

TEST_F(FormCollection, ReadingReplacesItemsAndEmptyCollectionsAreNotWritten) {
    TOwned<TTestHolder> holder(TTestHolder::Create(nullptr));
    holder->SetName("Holder");
    // Gives the read something to replace: if items were appended, the count below would be 2.
    holder->Items()->Add()->FCaption = "stale";
    ReadComponentFromText("object Holder: TTestHolder\n  Items = <\n    item\n      Caption = "
                          "'fresh'\n    end>\nend\n",
                          holder.get(), nullptr, "h.dfm");
    ASSERT_EQ(holder->Items()->Count(), 1);
    EXPECT_EQ(holder->Items()->Items(0)->FCaption, "fresh");

    // An empty collection in the text is not the same as none: it clears the items read before. On
    // writing, an empty collection is left out altogether.
    ReadComponentFromText("object Holder: TTestHolder\n  Items = <>\nend\n", holder.get(), nullptr,
                          "h.dfm");
    EXPECT_EQ(holder->Items()->Count(), 0);
    EXPECT_EQ(WriteComponentToText(holder.get()), "object Holder: TTestHolder\nend\n");

    // The top channel alone, and the lowest: neither slides onto another bit.
    for (const char* set : {"[16]", "[1]"}) {
        SCOPED_TRACE(set);
        std::string text =
            std::string("object Holder: TTestHolder\n  Channels = ") + set + "\nend\n";
        TOwned<TTestHolder> h = Read(text);
        EXPECT_EQ(WriteComponentToText(h.get()), text);
    }
}

TEST_F(FormCollection, BrokenItemsNameTheLineAndLeaveNoHalfReadCollection) {
    struct Case {
        const char* Name;
        std::string Body; // the lines after the header
        std::string Message;
    };
    const Case cases[] = {
        {"channel below the range", "  Channels = [0, 1]\n",
         "h.dfm:2: Invalid set element 0 for Channels"},
        {"channel above the range", "  Channels = [17]\n",
         "h.dfm:2: Invalid set element 17 for Channels"},
        {"day outside the sub-range", "  WorkDays = [tdSun]\n",
         "h.dfm:2: Invalid set element tdSun for WorkDays"},
        {"sub-range value outside", "  Day = tdSat\n",
         "h.dfm:2: Invalid property value tdSat for Day"},
        {"unknown item property",
         "  Items = <\n    item\n      Caption = 'a'\n    end\n    item\n"
         "      Colour = 3\n    end>\n",
         "h.dfm:7: Property Colour does not exist"},
        {"wrong value in an item", "  Items = <\n    item\n      Width = 'wide'\n    end>\n",
         "h.dfm:4: Invalid value for property Width: expected an integer, found a string"},
        {"nested collection broken",
         "  Items = <\n    item\n      Notes = <\n        item\n"
         "          Text = 1\n        end>\n    end>\n",
         "h.dfm:6: Invalid value for property Text: expected a string, found an integer"},
        {"collection for a set", "  Channels = <>\n",
         "h.dfm:2: Invalid value for property Channels: expected a set, found a collection"},
        {"list for a collection", "  Items = ('a')\n",
         "h.dfm:2: Invalid value for property Items: expected a collection, found a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new holder for each case, so that one failed read cannot affect the next.
        TOwned<TTestHolder> holder(TTestHolder::Create(nullptr));
        holder->SetName("Holder");
        holder->Items()->Add()->FCaption = "kept until read";
        try {
            ReadComponentFromText("object Holder: TTestHolder\n" + c.Body + "end\n", holder.get(),
                                  nullptr, "h.dfm");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        // A collection whose read failed holds nothing half read.
        if (c.Body.find("Items = <") != std::string::npos) {
            EXPECT_EQ(holder->Items()->Count(), 0);
        }
    }
}
