/*
 * Defines small component classes for streaming tests to write and read, with properties of many
 * kinds, and registers classes and colour names. The Properties tables tell which fields are
 * published and when a value is left out. Controls form a parent tree kept from both ends by
 * SetParent, and GetChildren walks it for a given root. Loaded calls are noted in one shared log,
 * so their order can be checked. RegisterFilerTestClasses has to run before these classes or
 * colours are looked up by name.
 */
#include "FilerTestClasses.h"

#include <algorithm>

PTypeInfo TypeInfoTTestColor() {
    // A static local gives one address for the whole program, so the Color property and the
    // registered colour names refer to the same type.
    static const TTypeInfo info =
        kvr_detail::MakeOrdinalTypeInfo(tkInteger, "TTestColor", otSLong, INT32_MIN, INT32_MAX);
    return &info;
}

std::vector<std::string>& FilerLog() {
    static std::vector<std::string> log;
    return log;
}

KVR_IMPLEMENT_CLASS(TTestFont, TPersistent) {
    info.Properties = {
        Prop<&TTestFont::FName, &TTestFont::FName>("Name"),
        Prop<&TTestFont::FHeight, &TTestFont::FHeight>("Height").WithDefault(-11),
        Prop<&TTestFont::FColor, &TTestFont::FColor>("Color", TypeInfoTTestColor()).WithDefault(0),
        Prop<&TTestFont::FStyle, &TTestFont::FStyle>("Style").WithDefault(TTestFontStyles{}),
    };
}

void TTestFont::Assign(TPersistent* source) {
    if (source && source->Is<TTestFont>()) {
        auto* f = static_cast<TTestFont*>(source);
        FName = f->FName;
        FHeight = f->FHeight;
        FColor = f->FColor;
        FStyle = f->FStyle;
        return;
    }
    inherited::Assign(source);
}

static bool WidthStored(const TObject* o) {
    // Width 10 is left out of the stream and 11 is written.
    return static_cast<const TTestControl*>(o)->FWidth != 10;
}

KVR_IMPLEMENT_CLASS(TTestControl, TComponent) {
    info.Properties = {
        Prop<&TTestControl::FLeft, &TTestControl::FLeft>("Left"),
        Prop<&TTestControl::FTop, &TTestControl::FTop>("Top"),
        Prop<&TTestControl::FWidth, &TTestControl::FWidth>("Width").Stored(&WidthStored),
        Prop<&TTestControl::GetCaption, &TTestControl::SetCaption>("Caption", TypeInfoTCaption()),
        Prop<&TTestControl::FAlign, &TTestControl::FAlign>("Align").WithDefault(taNone),
        Prop<&TTestControl::FVisible, &TTestControl::FVisible>("Visible").WithDefault(1),
        Prop<&TTestControl::FRatio, &TTestControl::FRatio>("Ratio"),
        Prop<&TTestControl::FSmall, &TTestControl::FSmall>("Small").WithDefault(0),
        Prop<&TTestControl::FAccel, &TTestControl::FAccel>("Accel").WithDefault(0),
        Prop<&TTestControl::GetFont, &TTestControl::SetFont>("Font"),
        Prop<&TTestControl::GetLines, &TTestControl::SetLines>("Lines"),
        Prop<&TTestControl::GetFocusControl, &TTestControl::SetFocusControl>("FocusControl"),
        Prop<&TTestControl::FOnClick, &TTestControl::FOnClick>("OnClick"),
        Prop<&TTestControl::FOnKey, &TTestControl::FOnKey>("OnKey"),
    };
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(TTestFont::Create()), FLines(TStringList::Create()) {}

TTestControl::~TTestControl() {
    // Clears the children's pointers directly: SetParent would erase each child from FControls
    // while this loop walks it. The children are only detached here, not deleted.
    for (TTestControl* c : FControls)
        c->FParent = nullptr;
    if (FParent) SetParent(nullptr);
}

void TTestControl::SetCaption(const std::string& caption) {
    // Overwritten on each call, so it tells about the last one: true only if both states were set
    // then.
    CaptionSetWhileLoading =
        ComponentState().Contains(csLoading) && ComponentState().Contains(csReading);
    FCaption = caption;
}

void TTestControl::SetFocusControl(TTestControl* c) {
    FFocusControl = c;
    // Asks to be told when the control goes away, so that Notification can clear the pointer
    // before it dangles.
    if (c) c->FreeNotification(this);
}

void TTestControl::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TTestControl::SetParent(TTestControl* parent) {
    // Without this, setting the same parent again would move the child to the end of the list.
    if (FParent == parent) return;
    if (FParent)
        FParent->FControls.erase(
            std::remove(FParent->FControls.begin(), FParent->FControls.end(), this),
            FParent->FControls.end());
    FParent = parent;
    if (FParent) FParent->FControls.push_back(this);
}

void TTestControl::SetParentComponent(TComponent* parent) {
    SetParent(parent ? parent->As<TTestControl>() : nullptr);
}

void TTestControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TTestControl* c : FControls)
        if (c->Owner() == root) proc(c);
}

void TTestControl::Loaded() {
    inherited::Loaded();
    FilerLog().push_back("Loaded " + Name());
}

KVR_IMPLEMENT_CLASS(TTestPanel, TTestControl) {}

KVR_IMPLEMENT_CLASS(TTestTimer, TComponent) {
    info.Properties = {
        Prop<&TTestTimer::FInterval, &TTestTimer::FInterval>("Interval").WithDefault(1000),
        Prop<&TTestTimer::FFailInLoaded, &TTestTimer::FFailInLoaded>("FailInLoaded").WithDefault(0),
    };
}

void TTestTimer::Loaded() {
    inherited::Loaded();
    FilerLog().push_back("Loaded " + Name());
    // Thrown after the log entry, so a failing timer still shows up in the log.
    if (FFailInLoaded) throw EComponentError("timer " + Name() + " failed");
}

KVR_IMPLEMENT_CLASS(TTestForm, TTestControl) {
    info.Properties = {
        Prop<&TTestForm::ok, &TTestForm::ok>("ok").Stored(false),
        Prop<&TTestForm::Panel1, &TTestForm::Panel1>("Panel1").Stored(false),
    };
    info.Methods = {
        Method<&TTestForm::FormCreate, TNotifyEvent>("FormCreate"),
        Method<&TTestForm::okClick, TNotifyEvent>("okClick"),
        Method<&TTestForm::KeyPressed, TTestKeyEvent>("KeyPressed"),
    };
}

void TTestForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TTestControl::GetChildren(proc, root);
    // Components without a parent are in no control's list, so the root hands them over itself. A
    // nested form, for which root is another component, does not.
    if (root == this)
        for (int i = 0; i < ComponentCount(); ++i)
            if (!Components(i)->HasParent()) proc(Components(i));
}

KVR_IMPLEMENT_CLASS(TTestForm2, TTestForm) {}

void RegisterFilerTestClasses() {
    // The static initializer runs once, so repeated calls register nothing twice.
    static const bool done = [] {
        RegisterClasses({TTestControl::StaticClass(), TTestPanel::StaticClass(),
                         TTestTimer::StaticClass(), TTestForm::StaticClass(),
                         TTestForm2::StaticClass(), TStringList::StaticClass()});
        // Static, because the two registered functions use it after this call has ended. Their
        // count of 2 has to grow with the table.
        static const TIdentMapEntry colours[] = {{tclRed, "tclRed"}, {tclBtnFace, "tclBtnFace"}};
        RegisterIntegerConsts(
            TypeInfoTTestColor(),
            [](const std::string& ident, int32_t& value) {
                return IdentToInt(ident, value, colours, 2);
            },
            [](int32_t value, std::string& ident) { return IntToIdent(value, ident, colours, 2); });
        return true;
    }();
    (void)done;
}
