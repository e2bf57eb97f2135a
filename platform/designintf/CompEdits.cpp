/*
 * Creates property and component editors from their metaclasses, and supplies the default designer
 * services and component editors. The factory table is the shared state: registration fills it,
 * the Create functions look up the exact class, and unregistering a module empties its part. The
 * IFormDesigner methods answer from whatever GetRoot returns at that moment, using the class chain
 * for methods and the component list for names. TDefaultEditor joins the two sides: it picks an
 * event, asks the designer for a handler, and has it shown.
 */
#include "designintf/CompEdits.h"

#include <unordered_map>

#include "designintf/PropEdits.h"

// ---- The editor factory table.

namespace {
// One class may have either factory or both; nullptr means it has no constructor of that shape.
struct TEditorFactories {
    TPropertyEditorFactory Property = nullptr;
    TComponentEditorFactory Component = nullptr;
};
// Built on first use, so a registration running during static initialisation already finds a
// constructed table.
std::unordered_map<TClass, TEditorFactories>& FactoryTable() {
    static std::unordered_map<TClass, TEditorFactories> table;
    return table;
}
// Parents are not searched, so a class never borrows an inherited factory. The pointer holds until
// that entry is erased.
const TEditorFactories* FindFactories(TClass klass) {
    auto& table = FactoryTable();
    auto it = table.find(klass);
    return it == table.end() ? nullptr : &it->second;
}
[[noreturn]] void NoFactory(TClass klass, const char* shape) {
    throw EAbstractError(std::string("Cannot create an editor of class ") +
                         (klass ? klass->Name : "(none)") + ": it has no " + shape +
                         " constructor registered with KVR_IMPLEMENT_DESIGN_CLASS");
}
} // namespace

// The subscript adds an empty entry for a new class, so the two registrations can come in either
// order without clearing each other.
void kvr_detail::RegisterPropertyEditorFactory(TClass klass, TPropertyEditorFactory factory) {
    FactoryTable()[klass].Property = factory;
}
void kvr_detail::RegisterComponentEditorFactory(TClass klass, TComponentEditorFactory factory) {
    FactoryTable()[klass].Component = factory;
}

TPropertyEditor* CreatePropertyEditor(TPropertyEditorClass editorClass, IFormDesigner* designer,
                                      int propCount) {
    const TEditorFactories* f = FindFactories(editorClass);
    if (!f || !f->Property) NoFactory(editorClass, "property editor (designer, count)");
    return f->Property(designer, propCount);
}

TComponentEditor* CreateComponentEditor(TComponentEditorClass editorClass, TComponent* component,
                                        IFormDesigner* designer) {
    const TEditorFactories* f = FindFactories(editorClass);
    if (!f || !f->Component) NoFactory(editorClass, "component editor (component, designer)");
    return f->Component(component, designer);
}

bool HasEditorFactory(TClass editorClass) {
    const TEditorFactories* f = FindFactories(editorClass);
    return f && (f->Property || f->Component);
}

// Reads Module through each class record, so the records must still be in memory. StaticClass
// registers only on its first call and will not put a dropped entry back.
void UnRegisterModuleEditorFactories(HMODULE module) {
    auto& table = FactoryTable();
    for (auto it = table.begin(); it != table.end();)
        it = it->first->Module == module ? table.erase(it) : std::next(it);
}

// ---- IFormDesigner's services over the root.

std::string IFormDesigner::UniqueName(const std::string& baseName) {
    // With Button1 and Button2 taken, the base name Button gives Button3. Without a root the first
    // try, Button1, is returned.
    for (int i = 1;; ++i) {
        std::string name = baseName + IntToStr(i);
        if (!GetComponent(name)) return name;
    }
}

bool IFormDesigner::MethodExists(const std::string& name) {
    TComponent* root = GetRoot();
    return root && root->ClassType()->FindMethod(name) != nullptr;
}

TMethod IFormDesigner::CreateMethod(const std::string& name, PTypeInfo eventType) {
    TComponent* root = GetRoot();
    if (!root) throw EPropertyError("There is no form to hold the method " + name);
    const TMethodEntry* m = root->ClassType()->FindMethod(name);
    if (!m)
        throw EPropertyError("The form class " + root->ClassName() + " has no published method " +
                             name + "; methods cannot be written at design time");
    // Types are compared by pointer, and only when both sides have one; a method without a
    // recorded type is accepted for any event.
    if (eventType && m->EventType && m->EventType != eventType)
        throw EPropertyError("The method " + name + " of " + root->ClassName() + " is of type " +
                             m->EventType->Name + ", not " + eventType->Name);
    return TMethod{m->Code, root};
}

std::string IFormDesigner::GetMethodName(const TMethod& method) {
    TComponent* root = GetRoot();
    if (!root || !method.Code) return "";
    // Only the code address is compared, not the object the method is bound to. The search runs
    // from the root's own class up to its ancestors.
    for (TClass c = root->ClassType(); c; c = c->Parent)
        for (const TMethodEntry& m : c->Methods)
            if (m.Code == method.Code) return m.Name;
    return "";
}

void IFormDesigner::GetMethods(PTypeInfo eventType, const TGetStrProc& proc) {
    TComponent* root = GetRoot();
    if (!root) return;
    std::vector<std::string> seen;
    for (TClass c = root->ClassType(); c; c = c->Parent)
        for (const TMethodEntry& m : c->Methods) {
            // Unlike in CreateMethod, a method without a recorded type is left out once a type is
            // asked for.
            if (eventType && m.EventType != eventType) continue;
            bool dup = false;
            for (const auto& s : seen)
                dup = dup || SameText(s, m.Name);
            // A name already reported from a descendant class is not repeated for an ancestor.
            if (dup) continue;
            seen.push_back(m.Name);
            proc(m.Name);
        }
}

TComponent* IFormDesigner::GetComponent(const std::string& name) {
    TComponent* root = GetRoot();
    // The empty name is refused first, since it would otherwise match a root that has no name.
    if (!root || name.empty()) return nullptr;
    if (SameText(root->Name(), name)) return root;
    return root->FindComponent(name);
}

std::string IFormDesigner::GetComponentName(TComponent* component) {
    return component ? component->Name() : std::string();
}

void IFormDesigner::GetComponentNames(TClass componentClass, const TGetStrProc& proc) {
    TComponent* root = GetRoot();
    if (!root) return;
    // Unnamed components are skipped, and a null class lets every named one through.
    auto fits = [&](TComponent* c) {
        return !c->Name().empty() && (!componentClass || c->InheritsFrom(componentClass));
    };
    if (fits(root)) proc(root->Name());
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (fits(root->Components(i))) proc(root->Components(i)->Name());
}

// ---- Component editors.

KVR_IMPLEMENT_DESIGN_CLASS(TComponentEditor, TObject) {}
KVR_IMPLEMENT_DESIGN_CLASS(TDefaultEditor, TComponentEditor) {}

TComponentEditor::TComponentEditor(TComponent* component, IFormDesigner* designer)
    : FComponent(component), FDesigner(designer) {}

// Both calls are virtual, so a descendant that supplies verbs gets its first one on double-click
// without overriding Edit.
void TComponentEditor::Edit() {
    if (GetVerbCount() > 0) ExecuteVerb(0);
}
void TComponentEditor::ExecuteVerb(int /*index*/) {}
std::string TComponentEditor::GetVerb(int /*index*/) {
    return "";
}
int TComponentEditor::GetVerbCount() {
    return 0;
}
void TComponentEditor::PrepareItem(int /*index*/, TMenuItemInfo& /*item*/) {}
void TComponentEditor::Copy() {}

const TPropInfo* TDefaultEditor::DefaultEvent() {
    if (!Component()) return nullptr;
    const TPropInfo* first = nullptr;
    const TPropInfo* best = nullptr;
    // Starts above every real rank, so the first preferred event found is taken. If OnClick (rank
    // 2) comes before OnChange (rank 1), OnChange replaces it; the order of the properties does
    // not matter.
    int bestRank = 99;
    static const char* const preferred[] = {"OnCreate", "OnChange", "OnClick"};
    for (const TPropInfo* p : Component()->ClassType()->AllProperties()) {
        if (PropType(p) != tkMethod) continue;
        if (!first) first = p;
        for (int rank = 0; rank < 3; ++rank)
            if (rank < bestRank && SameText(p->Name, preferred[rank])) {
                best = p;
                bestRank = rank;
            }
    }
    return best ? best : first;
}

void TDefaultEditor::Edit() {
    const TPropInfo* event = DefaultEvent();
    IFormDesigner* designer = Designer();
    if (!event || !designer) return;
    std::string name = designer->GetMethodName(GetMethodProp(Component(), event));
    // Empty means no handler, or one the designer cannot name; in both cases a new binding is
    // made.
    if (name.empty()) {
        std::string suffix = event->Name;
        // OnClick of Button1 becomes Button1Click. A property named just On keeps its name, so the
        // suffix is not emptied.
        if (suffix.size() > 2 && SameText(suffix.substr(0, 2), "On")) suffix = suffix.substr(2);
        name = Component()->Name() + suffix;
        // CreateMethod runs before the property is set: if it throws, the component keeps its old
        // handler and the form is not marked modified.
        SetMethodProp(Component(), event, designer->CreateMethod(name, event->PropType));
        designer->Modified();
    }
    designer->ShowMethod(name);
}
