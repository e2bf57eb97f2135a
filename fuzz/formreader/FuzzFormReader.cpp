// Form text from outside: parsing and reading may refuse it with an Exception, never crash.
// What parses must print to text that parses to the same print again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/Writer.h"

KVR_ENUM(TFuzzAlign, faNone, faTop, faClient)
KVR_ENUM(TFuzzStyle, fsBold, fsItalic, fsUnderline)
KVR_SET(TFuzzStyles, TFuzzStyle)
KVR_EVENT(TFuzzKeyEvent, TObject*, int)
KVR_SUBRANGE(TFuzzChannel, 1, 16)
KVR_SET(TFuzzChannels, TFuzzChannel)

namespace {

// The local static gives one TTypeInfo with a fixed address. The Color property and the constant
// names registered in Setup both go through this function, so they refer to the same type.
PTypeInfo TypeInfoTFuzzColor() {
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TFuzzColor", otSLong, INT32_MIN, INT32_MAX);
    return &info;
}

class TFuzzFont : public TPersistent {
    KVR_CLASS(TFuzzFont, TPersistent)
public:
    std::string FName;
    int32_t FColor = 0;
    // Matches WithDefault(8) in the property table. Keep the two equal: a value left out of the
    // text as the default is whatever a new font starts with.
    uint8_t FSize = 8;
};

// A collection item that holds a collection of its own class, so form text can nest items as deep
// as it likes. A new item gets an empty collection, so constructing one does not go on to
// construct others.
class TFuzzItem : public TCollectionItem {
    KVR_CLASS(TFuzzItem, TCollectionItem)
public:
    explicit TFuzzItem(TCollection* collection = nullptr)
        : TCollectionItem(collection), FSubItems(TCollection::Create(TFuzzItem::StaticClass())) {}
    // FSubItems is a plain pointer owned by the item, so it has to be freed by hand, unlike the
    // TOwned members of TFuzzControl.
    ~TFuzzItem() override { FSubItems->Free(); }
    std::string FCaption;
    int32_t FSize = 0;
    TFuzzChannels FChannels;
    TCollection* FSubItems;
    TCollection* GetSubItems() const { return FSubItems; }
};

// Has a published property of each kind the tests need: numbers, text, an enumeration, sets,
// events, a reference to another control, and owned objects. Parenthood is kept on both sides,
// FParent in the child and FControls in the parent, and SetParentComponent changes the two
// together.
class TFuzzControl : public TComponent {
    KVR_CLASS(TFuzzControl, TComponent)
public:
    explicit TFuzzControl(TComponent* AOwner)
        : TComponent(AOwner), FFont(TFuzzFont::Create()), FLines(TStringList::Create()),
          FItems(TCollection::Create(TFuzzItem::StaticClass())) {}
    // The children are let go first: one destroyed later would otherwise follow FParent into a
    // FControls that no longer exists. The control then takes itself off its own parent's list for
    // the same reason.
    ~TFuzzControl() override {
        for (TFuzzControl* c : FControls)
            c->FParent = nullptr;
        SetParentComponent(nullptr);
    }
    int32_t FLeft = 0;
    int8_t FTiny = 0;
    std::string FCaption;
    double FRatio = 0;
    bool FVisible = true;
    TFuzzAlign FAlign = faNone;
    TFuzzStyles FStyle;
    TFuzzChannels FChannels;
    TNotifyEvent FOnClick;
    TFuzzKeyEvent FOnKey;
    // Not owned. SetBuddy asks to be told when the buddy goes away, and Notification then clears
    // the pointer.
    TFuzzControl* FBuddy = nullptr;
    TFuzzFont* GetFont() const { return FFont.get(); }
    TStrings* GetLines() const { return FLines.get(); }
    TCollection* GetItems() const { return FItems.get(); }
    void SetLines(TStrings* s) { FLines->Assign(s); }
    TFuzzControl* GetBuddy() const { return FBuddy; }
    void SetBuddy(TFuzzControl* c) {
        FBuddy = c;
        // Without this request a buddy with another owner could be freed and leave FBuddy
        // dangling.
        if (c) c->FreeNotification(this);
    }
    void Notification(TComponent* c, TOperation op) override {
        inherited::Notification(c, op);
        // Removals of other components arrive here too, so the pointer is cleared just for the
        // buddy itself.
        if (op == opRemove && c == FBuddy) FBuddy = nullptr;
    }
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override {
        // Leaving the old list before joining the new one keeps a control in one list at most, and
        // setting the same parent again moves it to the end instead of adding it twice.
        if (FParent) std::erase(FParent->FControls, this);
        FParent = parent ? parent->As<TFuzzControl>() : nullptr;
        if (FParent) FParent->FControls.push_back(this);
    }
    // Passes on just the children that root owns, in the order they were added, which makes the
    // written order repeatable.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
        for (TFuzzControl* c : FControls)
            if (c->Owner() == root) proc(c);
    }

private:
    TOwned<TFuzzFont> FFont;
    TOwned<TStringList> FLines;
    TOwned<TCollection> FItems;
    TFuzzControl* FParent = nullptr;
    // Pointers to children, not owned.
    std::vector<TFuzzControl*> FControls;
};

class TFuzzForm : public TFuzzControl {
    KVR_CLASS(TFuzzForm, TFuzzControl)
public:
    using TFuzzControl::TFuzzControl;
    TFuzzControl* b1 = nullptr;
    // As a form: it stands on no control, and writes its controls, then the components it owns
    // that stand on none.
    bool HasParent() const override { return false; }
    // Does nothing, so FParent stays null in a form and the base destructor finds no parent list
    // to leave.
    void SetParentComponent(TComponent*) override {}
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
        TFuzzControl::GetChildren(proc, root);
        TComponent::GetChildren(proc, root);
    }
    // The handlers are empty because they are there to be named: an event property in the text
    // needs a method of the form to resolve to.
    void FormClick(TObject*) {}
    void FormKey(TObject*, int) {}
};

KVR_IMPLEMENT_CLASS(TFuzzFont, TPersistent) {
    info.Properties = {
        Prop<&TFuzzFont::FName, &TFuzzFont::FName>("Name"),
        Prop<&TFuzzFont::FColor, &TFuzzFont::FColor>("Color", TypeInfoTFuzzColor()),
        Prop<&TFuzzFont::FSize, &TFuzzFont::FSize>("Size").WithDefault(8),
    };
}

KVR_IMPLEMENT_CLASS(TFuzzItem, TCollectionItem) {
    info.Properties = {
        Prop<&TFuzzItem::FCaption, &TFuzzItem::FCaption>("Caption"),
        Prop<&TFuzzItem::FSize, &TFuzzItem::FSize>("Size").WithDefault(0),
        Prop<&TFuzzItem::FChannels, &TFuzzItem::FChannels>("Channels").WithDefault(TFuzzChannels{}),
        Prop<&TFuzzItem::GetSubItems>("SubItems"),
    };
}

KVR_IMPLEMENT_CLASS(TFuzzControl, TComponent) {
    // Where one field is named twice it is both read and written directly. Items and Font have a
    // getter alone, so reading fills the object the control already owns. Lines copies through
    // Assign, and Buddy goes through SetBuddy to get its free notification.
    info.Properties = {
        Prop<&TFuzzControl::FLeft, &TFuzzControl::FLeft>("Left"),
        Prop<&TFuzzControl::FTiny, &TFuzzControl::FTiny>("Tiny").WithDefault(0),
        Prop<&TFuzzControl::FCaption, &TFuzzControl::FCaption>("Caption"),
        Prop<&TFuzzControl::FRatio, &TFuzzControl::FRatio>("Ratio"),
        Prop<&TFuzzControl::FVisible, &TFuzzControl::FVisible>("Visible").WithDefault(1),
        Prop<&TFuzzControl::FAlign, &TFuzzControl::FAlign>("Align").WithDefault(faNone),
        Prop<&TFuzzControl::FStyle, &TFuzzControl::FStyle>("Style").WithDefault(TFuzzStyles{}),
        Prop<&TFuzzControl::FChannels, &TFuzzControl::FChannels>("Channels")
            .WithDefault(TFuzzChannels{}),
        Prop<&TFuzzControl::GetItems>("Items"),
        Prop<&TFuzzControl::GetFont>("Font"),
        Prop<&TFuzzControl::GetLines, &TFuzzControl::SetLines>("Lines"),
        Prop<&TFuzzControl::GetBuddy, &TFuzzControl::SetBuddy>("Buddy"),
        Prop<&TFuzzControl::FOnClick, &TFuzzControl::FOnClick>("OnClick"),
        Prop<&TFuzzControl::FOnKey, &TFuzzControl::FOnKey>("OnKey"),
    };
}

KVR_IMPLEMENT_CLASS(TFuzzForm, TFuzzControl) {
    info.Properties = {Prop<&TFuzzForm::b1, &TFuzzForm::b1>("b1").Stored(false)};
    info.Methods = {
        Method<&TFuzzForm::FormClick, TNotifyEvent>("FormClick"),
        Method<&TFuzzForm::FormKey, TFuzzKeyEvent>("FormKey"),
    };
}

// Runs for every input, but the initialiser of a local static runs once, so the registrations are
// made a single time per process.
void Setup() {
    static const bool done = [] {
        RegisterClasses({TFuzzControl::StaticClass(), TFuzzForm::StaticClass()});
        // Static because the two functions registered below use the table on later reads, after
        // this initialiser has returned. The count 2 passed to them must follow the number of
        // rows. 0x8000000F does not fit a positive int32_t and is stored as -2147483633.
        static const TIdentMapEntry colours[] = {{0xFF, "fclRed"},
                                                 {static_cast<int32_t>(0x8000000F), "fclBtnFace"}};
        // The first function turns a name into its value, the second a value into its name: fclRed
        // gives 255, and 255 gives fclRed.
        RegisterIntegerConsts(
            TypeInfoTFuzzColor(),
            [](const std::string& i, int32_t& v) { return IdentToInt(i, v, colours, 2); },
            [](int32_t v, std::string& i) { return IntToIdent(v, i, colours, 2); });
        return true;
    }();
    (void)done;
}

// Ends the process instead of throwing, because it is called inside try blocks whose handlers for
// Exception would take a thrown failure for an ordinary refusal.
[[noreturn]] void Abort(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

// Runs five independent checks on the same bytes. Each makes its own objects and deals with its
// own refusals, so text that one check rejects still goes through the others.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Setup();
    std::string text(reinterpret_cast<const char*>(data), size);
    TFormSource source{"fuzz.dfm", false};
    try {
        // An Exception from this first parse is a legitimate refusal and goes to the outer
        // handler. Once the tree has been printed, the inner handler turns a parse failure into an
        // abort.
        TFormObjectNode tree = ParseFormText(text, source);
        std::string printed = PrintFormText(tree);
        std::string again;
        try {
            again = PrintFormText(ParseFormText(printed, source));
        } catch (const Exception& e) {
            Abort("printed form text does not parse again", printed + "\n" + e.Message());
        }
        // The comparison is between two prints, not with the input, whose layout may differ from
        // what the printer produces.
        if (again != printed) Abort("printing is not stable", printed + "\n----\n" + again);
    } catch (const Exception&) {
    }
    try {
        TOwned<TFuzzForm> form(TFuzzForm::Create(nullptr));
        // The input may be refused here, but text the writer produced may not be, hence the inner
        // handler around the second read.
        ReadComponentFromText(text, form.get(), nullptr, "fuzz.dfm");
        std::string written = WriteComponentToText(form.get());
        TOwned<TFuzzForm> copy(TFuzzForm::Create(nullptr));
        try {
            ReadComponentFromText(written, copy.get(), nullptr, "written.dfm");
        } catch (const Exception& e) {
            Abort("written form does not read back", written + "\n" + e.Message());
        }
        if (WriteComponentToText(copy.get()) != written) Abort("writing is not stable", written);
    } catch (const Exception&) {
    }
    // Reading the text as it is parsed and reading its tree make the same form, or fail alike.
    {
        // Reduces a read to one string: the form written back, or "error: " and the message. Two
        // failing reads therefore have to fail with the same message. Each call gets a new form,
        // so nothing carries over from one read to the other.
        auto outcome = [&](auto&& read) {
            TOwned<TFuzzForm> form(TFuzzForm::Create(nullptr));
            try {
                read(form.get());
                return WriteComponentToText(form.get());
            } catch (const Exception& e) {
                return "error: " + e.Message();
            }
        };
        std::string asParsed = outcome(
            [&](TFuzzForm* form) { ReadComponentFromText(text, form, nullptr, "fuzz.dfm"); });
        // The parse is inside the callback so that its exception becomes an outcome as well; no
        // other handler surrounds this block. Both ways use the name fuzz.dfm, so a message that
        // quotes it stays comparable.
        std::string fromTree = outcome([&](TFuzzForm* form) {
            ReadComponentTree(ParseFormText(text, source), form, nullptr, source);
        });
        if (asParsed != fromTree)
            Abort("reading as parsed and reading the tree differ",
                  asParsed + "\n----\n" + fromTree);
    }
    // Read keeping what cannot be read: what is written back with the kept parts must read
    // again, keeping the same, and write the same.
    try {
        TFormObjectNode tree = ParseFormText(text, source);
        // One full round: read the tree while collecting what is refused, write the form, put the
        // kept parts back and print. The caller supplies kept, so each round starts with an empty
        // one.
        auto keepingRead = [&](const TFormObjectNode& node, TFormKeptParts& kept,
                               const char* name) {
            TOwned<TFuzzForm> form(TFuzzForm::Create(nullptr));
            TFormReadOptions options;
            options.Kept = &kept;
            options.KeepFaults = true;
            options.InheritedAsOwn = true;
            TFormObjectNode copy = node;
            // The text may give its root any class name, while the form read into is a TFuzzForm.
            // The name is replaced in a copy, leaving the caller's tree as parsed.
            copy.ClassName = "TFuzzForm";
            ReadComponentTree(copy, form.get(), nullptr, TFormSource{name, false}, options);
            TFormObjectNode written = WriteComponentTree(form.get());
            // Must come before printing: the form holds just what could be read, and without this
            // step the second round would have no kept parts to test.
            RestoreKeptParts(written, kept);
            return PrintFormText(written);
        };
        TFormKeptParts kept;
        std::string written = keepingRead(tree, kept, "fuzz.dfm");
        TFormObjectNode again;
        // From here the input is the program's own output, so a refusal is a failure.
        try {
            again = ParseFormText(written, source);
        } catch (const Exception& e) {
            Abort("written form with kept parts does not parse", written + "\n" + e.Message());
        }
        TFormKeptParts keptAgain;
        std::string rewritten;
        try {
            rewritten = keepingRead(again, keptAgain, "written.dfm");
        } catch (const Exception& e) {
            Abort("written form with kept parts does not read back", written + "\n" + e.Message());
        }
        // The two sets of kept parts are not compared directly; a difference shows up through the
        // text they are restored into.
        if (rewritten != written) Abort("kept parts are not written back stably", written);
    } catch (const Exception&) {
    }
    // Here no root object is passed, just an owner. Nothing is compared: the read may succeed or
    // raise an Exception.
    try {
        TOwned<TComponent> owner(TComponent::Create(nullptr));
        ReadComponentFromText(text, nullptr, owner.get(), "fuzz.dfm");
    } catch (const Exception&) {
    }
    return 0;
}
