/*
 * Tests an index that finds objects by name without regard to case and holds at most one object
 * under a name. The first test walks through single operations with three objects; the second runs
 * thousands of random ones against a std::map keyed by upper-cased names. The index is handed
 * plain pointers, so in both tests the objects are declared before it and outlive it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rtl/TextIndex.h"

namespace {

struct TNamed {
    std::string Name;
};
// The view points into the object's own string, so it holds only while the object lives and its
// Name is unchanged.
std::string_view NameOf(const TNamed* n) {
    return n->Name;
}
using TIndex = kvr_detail::TTextIndex<TNamed, &NameOf>;

TEST(TextIndex, FindsIgnoringCaseAndKeepsOrReplacesTheFirstUnderAName) {
    TNamed a{"Button1"}, b{"BUTTON1"}, c{"Edit1"};
    TIndex index;
    EXPECT_EQ(index.Find("Button1"), nullptr); // empty: nothing to look at
    EXPECT_TRUE(index.Add(&a));
    EXPECT_FALSE(index.Add(&b)); // same name in another case: the first stays
    EXPECT_EQ(index.Find("bUtToN1"), &a);
    EXPECT_TRUE(index.Add(&b, true));
    EXPECT_EQ(index.Find("button1"), &b);
    index.Remove(&a); // not the one entered under the name: nothing happens
    EXPECT_EQ(index.Find("Button1"), &b);
    EXPECT_TRUE(index.Add(&c));
    // Two names are entered: &b took the place of &a under the first, and &c has the second.
    EXPECT_EQ(index.Count(), 2u);
    EXPECT_EQ(index.Find("Button"), nullptr);
    EXPECT_EQ(index.Find(""), nullptr);
    index.Remove(&b);
    EXPECT_EQ(index.Find("Button1"), nullptr);
    EXPECT_EQ(index.Find("EDIT1"), &c);
}

// Random adds and removals over few names (long probe runs, removals inside them, growth)
// against a map of the upper-cased names.
TEST(TextIndex, AgreesWithAPlainMapThroughAddsAndRemovals) {
    // The fixed seed makes the sequence the same on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(7);
    std::vector<std::unique_ptr<TNamed>> objects;
    for (int i = 0; i < 300; ++i) {
        // Objects i and i + 150 get the same name, so adds and removals often meet an entry that
        // belongs to the other object.
        std::string name = "C" + std::to_string(i % 150);
        if (i % 3 == 0)
            for (char& ch : name)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        objects.push_back(std::make_unique<TNamed>(TNamed{name}));
    }
    auto upper = [](std::string s) {
        for (char& ch : s)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return s;
    };
    TIndex index;
    std::map<std::string, TNamed*> model;
    for (int step = 0; step < 20000; ++step) {
        TNamed* o = objects[random() % objects.size()].get();
        std::string key = upper(o->Name);
        switch (random() % 3) {
        case 0:
            // The model is asked before emplace enters the key; afterwards the key would always be
            // there. Like Add, emplace leaves an existing entry alone.
            EXPECT_EQ(index.Add(o), !model.count(key));
            model.emplace(key, o);
            break;
        case 1:
            index.Add(o, true);
            model[key] = o;
            break;
        case 2:
            index.Remove(o);
            // Remove acts only if this very object is entered, so the model erases under the same
            // condition.
            if (model.count(key) && model[key] == o) model.erase(key);
            break;
        }
        // A full check costs 150 lookups, so it runs on every 97th step and on each step after
        // 19900. Names that are absent from the model are looked up too and must give nullptr.
        if (step % 97 == 0 || step > 19900) {
            ASSERT_EQ(index.Count(), model.size()) << "step " << step;
            for (int i = 0; i < 150; ++i) {
                std::string name = "c" + std::to_string(i);
                auto it = model.find(upper(name));
                ASSERT_EQ(index.Find(name), it == model.end() ? nullptr : it->second)
                    << name << " at step " << step;
            }
        }
    }
}

} // namespace
