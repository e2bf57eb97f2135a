/*
 * Checks component ownership, name lookup, notifications, class registration and the error of an
 * unsupported Assign. The watcher class writes what it hears to a log owned by the test, so the
 * order of calls can be compared as a list of strings. Several tests use local subclasses whose
 * destructors or callbacks act in the middle of a teardown, where the order matters most. Logs and
 * flags are declared before the components that write to them, so that they outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "classes/Classes.h"

namespace {
// Records what it is told, so tests can check notification order.
class TWatcher : public TComponent {
    KVR_CLASS(TWatcher, TComponent)
public:
    // Insertions reach only components that have asked for them through HearInsertions, while
    // removals arrive either way. Passing false gives a watcher that logs removals only.
    explicit TWatcher(TComponent* owner, bool hearsInsertions = true) : TComponent(owner) {
        if (hearsInsertions) HearInsertions();
    }
    // Lets a test ask for insertions later, when the watcher already has an owner.
    void Hear() { HearInsertions(); }
    std::vector<std::string>* Log = nullptr;
    TComponent* Watched = nullptr;
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        // Drops the pointer as soon as the watched component goes, so it is never left pointing to
        // a freed object.
        if (op == opRemove && c == Watched) Watched = nullptr;
        // A line is the receiver's name, a sign and the subject's name, such as "A -B". Names are
        // read at the time of the call, so an unnamed subject leaves nothing after the sign.
        if (Log) Log->push_back(Name() + (op == opInsert ? " +" : " -") + (c ? c->Name() : "?"));
    }
    void Loaded() override {
        TComponent::Loaded();
        if (Log) Log->push_back(Name() + " loaded");
    }
};
} // namespace

KVR_IMPLEMENT_CLASS(TWatcher, TComponent) {}

TEST(Component, OwnerFreesOwnedAndSiblingsAreTold) {
    std::vector<std::string> log;
    TOwned<TWatcher> root(TWatcher::Create(nullptr));
    root->SetName("Root");
    root->Log = &log;
    TWatcher* a = TWatcher::Create(root.get());
    a->SetName("A");
    a->Log = &log;
    TWatcher* b = TWatcher::Create(root.get());
    b->SetName("B");
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->FindComponent("b"), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // Drops the lines from building the tree, so that only those caused by freeing B remain.
    log.clear();
    b->Free();
    EXPECT_EQ(root->ComponentCount(), 1);
    // The sibling hears of it before the owner does. B was given no log, so whatever it hears
    // itself leaves no line.
    EXPECT_EQ((std::vector<std::string>{"A -B", "Root -B"}), log);
}

TEST(Component, NamesAreValidatedAndUniqueWithinTheOwner) {
    TOwned<TComponent> root(TComponent::Create(nullptr));
    TComponent* a = TComponent::Create(root.get());
    a->SetName("Edit1");
    TComponent* b = TComponent::Create(root.get());
    // Lookup ignores case, so this clashes with Edit1. The next two fail for a leading digit and
    // for a space.
    EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
    EXPECT_THROW(b->SetName("1st"), EComponentError);
    EXPECT_THROW(b->SetName("a b"), EComponentError);
    b->SetName("_Edit2");
    EXPECT_EQ(b->Name(), "_Edit2");
    a->SetName("edit1"); // its own name in another case
    EXPECT_EQ(a->Name(), "edit1");
}

TEST(Component, ReOwningUnderATakenNameKeepsTheOldOwner) {
    TOwned<TComponent> first(TComponent::Create(nullptr));
    TOwned<TComponent> second(TComponent::Create(nullptr));
    TComponent* a = TComponent::Create(first.get());
    a->SetName("Edit1");
    TComponent::Create(second.get())->SetName("EDIT1");
    // The name clash is found before ownership changes: a stays with its first owner and can still
    // be found there by name.
    EXPECT_THROW(second->InsertComponent(a), EComponentError);
    EXPECT_EQ(a->Owner(), first.get());
    EXPECT_EQ(first->FindComponent("Edit1"), a);
    EXPECT_EQ(second->ComponentCount(), 1);
}

TEST(Component, FreeNotificationAcrossOwners) {
    TOwned<TWatcher> watcher(TWatcher::Create(nullptr));
    TOwned<TComponent> other(TComponent::Create(nullptr));
    watcher->Watched = other.get();
    // The two share no owner, so without this request nothing would carry the news from one to the
    // other.
    other->FreeNotification(watcher.get());
    other.reset();
    EXPECT_EQ(watcher->Watched, nullptr);
    // And the other way round: the watcher goes first, the watched object must not tell a
    // freed watcher later (ASan would catch it).
    TOwned<TComponent> third(TComponent::Create(nullptr));
    TOwned<TWatcher> second(TWatcher::Create(nullptr));
    third->FreeNotification(second.get());
    // Freeing the watcher has to withdraw its request from third, or the next line would call into
    // a freed object.
    second.reset();
    third.reset();
}

TEST(Component, DestroyingStateIsSetBeforeOwnedComponentsGo) {
    struct Probe : TComponent {
        using TComponent::TComponent;
        // Must be set before the root is freed, because the destructor writes through it without a
        // check.
        bool* OwnerWasDestroying;
        // Records whether the owner link is already gone. The owner has to detach a component
        // before destroying it for this to be true.
        ~Probe() override { *OwnerWasDestroying = Owner() == nullptr; }
    };
    bool sawDetached = false;
    TComponent* root = TComponent::Create(nullptr);
    auto* p = new Probe(root);
    p->OwnerWasDestroying = &sawDetached;
    root->Free();
    EXPECT_TRUE(sawDetached);
}

TEST(Component, FindComponentFollowsRenamesRemovalsAndNewOwners) {
    TOwned<TComponent> root(TComponent::Create(nullptr));
    TOwned<TComponent> other(TComponent::Create(nullptr));
    TComponent* a = TComponent::Create(root.get());
    a->SetName("Edit1");
    TComponent* unnamed = TComponent::Create(root.get());
    struct Step {
        const char* What;
        std::function<void()> Do;
        std::vector<std::pair<std::string, TComponent*>> Expect; // name looked up in root
    };
    // The steps run in this order and each starts from the state the last one left. After the
    // rename to Edit2, for example, Edit1 is free for the second component to take, and both names
    // must then lead to different objects. An empty name finds nothing, even while root owns an
    // unnamed component.
    const std::vector<Step> steps = {
        {"named", [] {}, {{"edit1", a}, {"EDIT1", a}, {"", nullptr}, {"Edit2", nullptr}}},
        {"renamed", [&] { a->SetName("Edit2"); }, {{"Edit1", nullptr}, {"eDIT2", a}}},
        {"old name free again",
         [&] { unnamed->SetName("Edit1"); },
         {{"Edit1", unnamed}, {"Edit2", a}}},
        {"name cleared", [&] { unnamed->SetName(""); }, {{"Edit1", nullptr}, {"", nullptr}}},
        {"moved to another owner", [&] { other->InsertComponent(a); }, {{"Edit2", nullptr}}},
        {"removed", [&] { root->RemoveComponent(unnamed); }, {{"Edit1", nullptr}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Do();
        // Lookups always go to root, so a component that moved away or was removed must give null
        // here.
        for (const auto& [name, expected] : step.Expect)
            EXPECT_EQ(root->FindComponent(name), expected) << name;
    }
    EXPECT_EQ(other->FindComponent("edit2"), a);
    // A rename refused for a taken name leaves the index as it was.
    TComponent* b = TComponent::Create(other.get());
    b->SetName("Edit3");
    // The clash is with a, which moved to this owner as Edit2. The refused rename must neither
    // lose Edit3 nor redirect Edit2.
    EXPECT_THROW(b->SetName("EDIT2"), EComponentError);
    EXPECT_EQ(other->FindComponent("Edit3"), b);
    EXPECT_EQ(other->FindComponent("Edit2"), a);
    // It was removed from root and has no owner left, so the test must delete it. The other
    // components go with their owners.
    delete unnamed;
}

TEST(Component, NamesLookedUpWhileTheOwnerFreesItsComponents) {
    // Components go newest first; one going looks up its siblings by name on its way.
    struct Looker : TComponent {
        using TComponent::TComponent;
        TComponent* Root = nullptr;
        std::vector<std::pair<std::string, TComponent*>>* Seen = nullptr;
        // Looks up all three names while its own destruction is under way. Its own name must
        // already give null, since by now it is only partly alive.
        ~Looker() override {
            for (const char* name : {"A", "B", "C"})
                Seen->push_back({name, Root->FindComponent(name)});
        }
    };
    std::vector<std::pair<std::string, TComponent*>> seen;
    TOwned<TComponent> root(TComponent::Create(nullptr));
    TComponent* a = TComponent::Create(root.get());
    a->SetName("A");
    auto* b = new Looker(root.get());
    b->SetName("B");
    // Both pointers are needed before any teardown starts, as the destructor uses them unchecked.
    b->Root = root.get();
    b->Seen = &seen;
    TComponent::Create(root.get())->SetName("C");
    // C goes first, then B, then A. When B looks around, only A is still there to be found.
    root->DestroyComponents();
    EXPECT_EQ((std::vector<std::pair<std::string, TComponent*>>{
                  {"A", a}, {"B", nullptr}, {"C", nullptr}}),
              seen);
    // The owner lives on and finds what it is given next.
    TComponent* again = TComponent::Create(root.get());
    // Takes the name of the A just freed. An entry left behind in the lookup would cause a clash
    // or lead to the old object.
    again->SetName("a");
    EXPECT_EQ(root->FindComponent("A"), again);
    EXPECT_EQ(root->ComponentCount(), 1);
    // And the same while the owner itself is freed.
    auto* looker = new Looker(root.get());
    looker->Root = root.get();
    looker->Seen = &seen;
    TComponent::Create(root.get())->SetName("C");
    // Drops the three results of the first round, since the destructor only appends.
    seen.clear();
    root.reset();
    EXPECT_EQ((std::vector<std::pair<std::string, TComponent*>>{
                  {"A", again}, {"B", nullptr}, {"C", nullptr}}),
              seen);
}

TEST(Component, NotificationsWhileReceiversFreeEachOther) {
    // A receiver that frees a sibling when told: the rest are still told, once each.
    struct Killer : TWatcher {
        using TWatcher::TWatcher;
        TComponent* Victim = nullptr;
        void Notification(TComponent* c, TOperation op) override {
            TWatcher::Notification(c, op);
            // Victim is cleared before Free runs, so the victim can be freed only once. Free sends
            // a removal back into this same method while the insertion call is still in progress.
            if (op == opInsert && Victim) std::exchange(Victim, nullptr)->Free();
        }
    };
    std::vector<std::string> log;
    TOwned<TWatcher> root(TWatcher::Create(nullptr));
    root->SetName("Root");
    std::vector<TWatcher*> made;
    for (const char* name : {"A", "B", "C", "D"}) {
        TWatcher* w =
            std::string(name) == "B" ? new Killer(root.get()) : TWatcher::Create(root.get());
        w->SetName(name);
        w->Log = &log;
        made.push_back(w);
    }
    // After the insertion below, made[0] points to a freed object and must not be used.
    static_cast<Killer*>(made[1])->Victim = made[0]; // B frees A, which was told before it
    log.clear();
    TWatcher* e = TWatcher::Create(nullptr);
    e->SetName("E");
    root->InsertComponent(e);
    // B frees A in the middle of the round. The removal of A is delivered in full to B, C and D,
    // and only then does the insertion of E go on to C and D. Root hears too but was given no log.
    EXPECT_EQ((std::vector<std::string>{"A +E", "B +E", "B -A", "C -A", "D -A", "C +E", "D +E"}),
              log);
    // Four children plus E, less the freed A.
    EXPECT_EQ(root->ComponentCount(), 4);
}

TEST(Component, InsertionsReachOnlyThoseThatHearThemAndRemovalsEveryone) {
    // Root owns P (which hears nothing itself but owns a hearer, W2), W1, which starts
    // hearing only after it is owned, and a recorder that never asks.
    std::vector<std::string> log;
    TOwned<TComponent> root(TComponent::Create(nullptr));
    TComponent* p = TComponent::Create(root.get());
    TWatcher* w1 = TWatcher::Create(root.get(), false);
    TWatcher* deaf = TWatcher::Create(root.get(), false);
    // Owned by P and not by root, so it hears of root's insertions only if they are passed down
    // through P.
    TWatcher* w2 = TWatcher::Create(p);
    for (auto [w, name] : {std::pair{w1, "W1"}, {deaf, "Deaf"}, {w2, "W2"}}) {
        w->SetName(name);
        w->Log = &log;
    }
    // The new component has no name, which is why the expected line ends after the sign.
    root->InsertComponent(TWatcher::Create(nullptr, false)); // before W1 hears
    EXPECT_EQ((std::vector<std::string>{"W2 +"}), log);
    log.clear();
    w1->Hear();
    TComponent* e = TComponent::Create(nullptr);
    e->SetName("E");
    root->InsertComponent(e);
    // P was made before W1, so W2, reached through P, comes first.
    EXPECT_EQ((std::vector<std::string>{"W2 +E", "W1 +E"}), log); // in the owned order
    log.clear();
    e->Free();
    // Deaf heard none of the insertions, yet it is told of the removal like the others.
    EXPECT_EQ((std::vector<std::string>{"W2 -E", "W1 -E", "Deaf -E"}), log);
}

TEST(Component, OwnerGoingStillTellsThoseWhoAskedForAFreeNotification) {
    // Components go newest first; the watcher, made first, outlives the one it watches and
    // must have heard of it by the time it goes itself.
    struct Holder : TWatcher {
        using TWatcher::TWatcher;
        bool* ClearedWhenFreed = nullptr;
        // Reads Watched at the last moment, to show that the notice came before this destructor
        // and not after it.
        ~Holder() override { *ClearedWhenFreed = Watched == nullptr; }
    };
    bool cleared = false;
    // A plain pointer, because the test itself frees the root and then looks at the flag.
    TComponent* root = TComponent::Create(nullptr);
    auto* watcher = new Holder(root);
    watcher->ClearedWhenFreed = &cleared;
    TComponent* watched = TComponent::Create(root);
    TComponent::Create(root); // one more that asked nothing
    watcher->Watched = watched;
    // Ties the two together before the teardown. The watched one is newer and so goes first; its
    // notice clears Watched in TWatcher::Notification before the watcher's turn comes.
    watched->FreeNotification(watcher);
    root->Free();
    EXPECT_TRUE(cleared);
}

TEST(ClassRegistry, RegisterFindAndUnregister) {
    RegisterClass(TWatcher::StaticClass());
    RegisterClass(TWatcher::StaticClass()); // twice is harmless
    // Class names are found whatever their case. For an unknown name GetClass gives null, while
    // FindClass throws.
    EXPECT_EQ(FindClass("twatcher"), TWatcher::StaticClass());
    EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);
    EXPECT_THROW(FindClass("TNoSuchThing"), EClassNotFound);
    TOwned<TObject> made(TWatcher::StaticClass()->NewInstance(nullptr));
    EXPECT_TRUE(made->Is<TComponent>());
    EXPECT_EQ(made->ClassName(), "TWatcher");
    // One call is enough although the class was registered twice, so registering again adds no
    // second entry.
    UnRegisterModuleClasses(TWatcher::StaticClass()->Module);
    EXPECT_EQ(GetClass("TWatcher"), nullptr);
}

TEST(Persistent, AssignWithoutSupportNamesBothClasses) {
    TOwned<TPersistent> a(TPersistent::Create());
    TOwned<TComponent> b(TComponent::Create(nullptr));
    try {
        a->Assign(b.get());
        // Reached only if Assign did not throw. The message checked below names the source class
        // first and the target second.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Cannot assign a TComponent to a TPersistent");
    }
}
