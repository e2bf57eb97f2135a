/*
 * Loads a form's text into a live component tree in design state and writes that tree back as
 * text. Loading settles the root's class, creates the root, reads the ancestor's file into it if
 * one was given, then the form's own, and keeps snapshots and unreadable parts along the way.
 * Saving depends on these: it writes the tree again and uses them to put back what was kept and to
 * leave out what the ancestor already says. The same root also serves for rendering, selection and
 * new event handlers.
 */
#include "Designer.h"

#include <algorithm>
#include <sstream>

#include "DesignedClass.h"
#include "ModulePicture.h"
#include "classes/FormText.h"
#include "classes/Reader.h"
#include "classes/Writer.h"
#include "controls/Forms.h"
#include "rtl/FileAccess.h"

// The root may be null: LoadFromText starts that way and fills in FRoot and FRootClassName once
// reading has succeeded.
TFormDesigner::TFormDesigner(TComponent* root) : FRoot(root) {
    if (FRoot) {
        FRoot->SetDesigning(true);
        FRootClassName = FRoot->ClassName();
    }
}

TFormDesigner::~TFormDesigner() {
    // The root goes first, because a frame root is still parented in the host form at this point.
    if (FRoot) FRoot->Free();
    if (FFrameHost) FFrameHost->Free();
}

namespace {

const char* const kGivenAncestorHint = "name its file with --ancestor FILE";

} // namespace

TDesignerRef TFormDesigner::LoadFromText(const std::string& text, const std::string& sourceName,
                                         const std::string& fallbackClass) {
    TFormLoadOptions options;
    options.FallbackClass = fallbackClass;
    return LoadFromText(text, sourceName, options);
}

TDesignerRef TFormDesigner::LoadFromText(const std::string& text, const std::string& sourceName,
                                         const TFormLoadOptions& options) {
    TFormSource source{sourceName, false};
    TFormObjectNode tree = ParseFormText(text, source);
    // Taken now because the read step below overwrites the node's class name with that of the
    // object really created; saving needs the name the file used.
    const std::string formClassName = tree.ClassName;
    const bool hasAncestor = !options.AncestorFile.empty();
    TFormSource ancestorSource{options.AncestorFile, false};
    TFormObjectNode ancestor;
    if (hasAncestor)
        ancestor = ParseFormText(
            ReadFileLimited(options.AncestorFile, kMaxFormTextSize, "form file"), ancestorSource);

    auto* designer = new TFormDesigner(nullptr);
    TDesignerRef ref(designer);
    designer->FSourceName = sourceName;
    const size_t firstLineEnd = text.find('\n');
    // The first line alone decides the line ending for the whole file; text without a line break
    // counts as plain LF.
    designer->FCrLf =
        firstLineEnd != std::string::npos && firstLineEnd > 0 && text[firstLineEnd - 1] == '\r';
    // The class a root node names: registered, designed, or the fallback.
    auto classFor = [&](const TFormObjectNode& node, const TFormSource& from,
                        TClass parent) -> TClass {
        // A registered class wins. Otherwise a class is designed when the fallback is "TForm" or a
        // parent is given, so the name in the file survives as a class of its own. Any other
        // fallback is looked up as a registered class and used directly.
        TClass klass = GetClass(node.ClassName);
        if (!klass && (options.FallbackClass == "TForm" || parent)) {
            designer->FClasses.push_back(std::make_unique<TDesignedClass>(
                node.ClassName, parent ? parent : DesignedRootBase(node)));
            return designer->FClasses.back()->Class();
        }
        if (!klass && !options.FallbackClass.empty()) klass = GetClass(options.FallbackClass);
        if (!klass) RaiseFormError(from, node.Line, "Class " + node.ClassName + " not found");
        if (!klass->InheritsFrom(TComponent::StaticClass()))
            RaiseFormError(from, node.Line, "Class " + node.ClassName + " is not a component");
        return klass;
    };
    // Null for a registered class, which is how the code below tells the two kinds apart.
    auto designed = [&](TClass klass) -> TDesignedClass* {
        for (auto& c : designer->FClasses)
            if (c->Class() == klass) return c.get();
        return nullptr;
    };
    auto isDesignedForm = [&](TClass klass) {
        return designed(klass) || (klass && (klass->InheritsFrom(TForm::StaticClass()) ||
                                             klass->InheritsFrom(TFrame::StaticClass()) ||
                                             klass->InheritsFrom(TDataModule::StaticClass())));
    };

    // The ancestor's class is settled first so that the form's class can derive from it. If the
    // ancestor's class is neither designed nor a form, frame or data module, no parent is passed
    // on.
    TClass ancestorClass = hasAncestor ? classFor(ancestor, ancestorSource, nullptr) : nullptr;
    TClass rootClass = classFor(
        tree, source, ancestorClass && isDesignedForm(ancestorClass) ? ancestorClass : nullptr);
    // Strict loading stops here; otherwise the form opens with a warning and its inherited
    // components are treated as its own.
    if (tree.Kind == TFormHeaderKind::Inherited && !hasAncestor) {
        std::string what =
            tree.Name + " is inherited from a form that was not given (" + kGivenAncestorHint + ")";
        if (options.Strict) RaiseFormError(source, tree.Line, what);
        designer->FWarnings.push_back(FormErrorText(
            source, tree.Line, what + "; its inherited components are read as its own"));
    }
    designer->FRootInherited = tree.Kind == TFormHeaderKind::Inherited || hasAncestor;

    // The root is in design state before anything is read into it, and so is every
    // component the reader creates with it as owner.
    TOwned<TComponent> root(designed(rootClass)
                                ? CreateDesignedRoot(rootClass)
                                : static_cast<TComponent*>(rootClass->NewInstance(nullptr)));
    root->SetDesigning(true);
    // A frame has no window of its own to stand in, so it gets a borderless host form before its
    // properties are read.
    if (auto* frame = dynamic_cast<TCustomFrame*>(root.get())) {
        TForm* host = TCustomForm::CreateNew<TForm>(nullptr);
        designer->FFrameHost = host;
        host->SetBorderStyle(bsNone);
        frame->SetParent(host);
    }
    // Used for the ancestor's tree and then for the form's, both into the same root. Faults are
    // kept rather than raised unless loading is strict, and inherited components are read as own
    // ones except in a strict load with an ancestor.
    auto read = [&](TFormObjectNode& node, const TFormSource& from, TClass klass,
                    TFormKeptParts& kept) {
        TFormReadOptions read;
        read.Kept = &kept;
        read.KeepFaults = !options.Strict;
        read.InheritedAsOwn = !options.Strict || !hasAncestor;
        TDesignedClass* methods = designed(klass);
        // Handler names the class lacks are added to it as they are met. A registered class gets
        // no such callback, since its methods are fixed.
        if (methods)
            read.MissingMethod = [methods](const std::string& name, PTypeInfo type) {
                return methods->Method(name, type);
            };
        node.ClassName = root->ClassName();
        ReadComponentTree(node, root.get(), nullptr, from, read);
        // References are checked once all is read; the report goes in file order.
        std::stable_sort(kept.Warnings.begin(), kept.Warnings.end(),
                         [](const auto& a, const auto& b) { return a.Line < b.Line; });
        for (const TFormReadWarning& w : kept.Warnings)
            designer->FWarnings.push_back(FormErrorText(from, w.Line, w.Text));
    };
    if (hasAncestor) {
        TFormKeptParts ancestorKept;
        // The ancestor's own part of the form is read into the same root, its class the
        // ancestor's: what the descendant's file holds is what differs from it.
        TFormObjectNode asAncestor = ancestor;
        asAncestor.ClassName = rootClass->Name;
        // The ancestor's kept parts go into a local that is dropped, so they never reach the saved
        // file, though its warnings are still reported.
        read(asAncestor, ancestorSource, ancestorClass, ancestorKept);
        // This snapshot must be taken before the form's own file is read: it is what SaveToText
        // compares with to find what the form changed.
        designer->FAncestorTree = WriteComponentTree(root.get());
        designer->FHasAncestor = true;
    }
    // Without an ancestor to compare with, the values stated on inherited components are noted
    // from the tree before it is read.
    if (!hasAncestor) designer->FStated = InheritedStatedValues(tree);
    read(tree, source, rootClass, designer->FKept);
    // The state right after reading, so that saving can tell a value edited since from one merely
    // left as it was.
    if (!designer->FStated.empty())
        designer->FAsRead = WriteComponentTree(root.get(), TFormWriteOptions{true});
    // From here the designer owns the root and its destructor frees it; until then the local owner
    // does so if reading throws.
    designer->FRoot = root.release();
    designer->FRoot->SetDesigning(true);
    // The host takes the frame's size only now, as the frame's width and height come from the
    // file.
    if (auto* frame = dynamic_cast<TCustomFrame*>(designer->FRoot))
        static_cast<TForm*>(designer->FFrameHost)->SetBounds(0, 0, frame->Width(), frame->Height());
    designer->FRootClassName = formClassName;
    return ref;
}

TDesignerRef TFormDesigner::LoadFromFile(const std::string& path,
                                         const std::string& fallbackClass) {
    TFormLoadOptions options;
    options.FallbackClass = fallbackClass;
    return LoadFromFile(path, options);
}

TDesignerRef TFormDesigner::LoadFromFile(const std::string& path, const TFormLoadOptions& options) {
    return LoadFromText(ReadFileLimited(path, kMaxFormTextSize, "form file"), path, options);
}

std::vector<std::string> TFormDesigner::Warnings() const {
    return FWarnings;
}

TMethod TFormDesigner::CreateMethod(const std::string& name, PTypeInfo eventType) {
    // A name the root's class does not know is first added to its designed class, with the event's
    // type, and then the base does the rest. When the root's class is a registered one, no entry
    // is added.
    if (FRoot && !FRoot->ClassType()->FindMethod(name))
        for (auto& c : FClasses)
            if (c->Class() == FRoot->ClassType() && c->Method(name, eventType)) break;
    return TDesignerBase::CreateMethod(name, eventType);
}

void TFormDesigner::Modified() {
    // SaveToFile clears the flag but leaves the count alone, so the count still tells that
    // something changed across a save.
    FModified = true;
    ++FModifiedCount;
}

void TFormDesigner::SetSelections(const std::vector<TPersistent*>& selection) {
    FSelection = selection;
}

void TFormDesigner::SelectByNames(const std::vector<std::string>& names) {
    // Names are gathered in a local list first, so an unknown name throws with the old selection
    // intact.
    std::vector<TPersistent*> selection;
    for (const std::string& name : names) {
        TComponent* c = GetComponent(name);
        if (!c)
            throw EComponentError("The form " + (FRoot ? FRoot->Name() : std::string()) +
                                  " has no component named " + name);
        selection.push_back(c);
    }
    FSelection = selection;
}

std::string TFormDesigner::SaveToText() {
    // The order matters: kept parts are put back before the ancestor's values are left out, so
    // that the comparison sees the whole form. A load fills either FStated or FAncestorTree, not
    // both, so just one of the two adjustments applies to it.
    TFormObjectNode tree = WriteComponentTree(FRoot);
    tree.ClassName = FRootClassName;
    if (!FStated.empty())
        LeaveInheritedAsStated(tree, WriteComponentTree(FRoot, TFormWriteOptions{true}), FAsRead,
                               FStated);
    RestoreKeptParts(tree, FKept);
    if (FHasAncestor) {
        const TFormObjectNode complete = WriteComponentTree(FRoot, TFormWriteOptions{true});
        OmitAncestorValues(tree, FAncestorTree, &complete);
    }
    // Set for a form whose header said inherited, and also for one loaded with an ancestor
    // whatever its header said.
    if (FRootInherited) tree.Kind = TFormHeaderKind::Inherited;
    return PrintFormText(tree);
}

void TFormDesigner::SaveToFile(const std::string& path) {
    std::string text = SaveToText();
    // Restores the line ending found at loading. Each line feed gains a carriage return, so "a\nb"
    // grows from three characters to four; the reserve is only an estimate.
    if (FCrLf) {
        std::string crlf;
        crlf.reserve(text.size() + text.size() / 16);
        for (char c : text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        text = std::move(crlf);
    }
    ReplaceFileContents(path, text, 0666, "form file");
    // Reached only after the file has been replaced, so a write that throws leaves the form marked
    // as modified.
    FModified = false;
}

TSurface TFormDesigner::RenderRoot() {
    if (auto* module = dynamic_cast<TDataModule*>(FRoot)) {
        std::vector<TModuleIcon> icons;
        // DesignInfo packs two signed 16-bit numbers, X in the low half and Y in the high half:
        // 0x0020FFF8 gives X = -8 and Y = 32. The casts through unsigned and back keep the sign.
        auto place = [](int32_t info) {
            return TPoint{static_cast<int16_t>(static_cast<uint16_t>(info)),
                          static_cast<int16_t>(static_cast<uint16_t>(info >> 16))};
        };
        for (int i = 0; i < module->ComponentCount(); ++i) {
            TComponent* c = module->Components(i);
            const TPoint at = place(c->DesignInfo());
            icons.push_back({c->Name(), at.X, at.Y});
        }
        // Components of classes not installed stand where the file puts them.
        for (const TFormKeptChild& kept : FKept.Children) {
            // A kept part with a parent belongs inside another component and gets no icon here.
            if (!kept.Parent.empty()) continue;
            TModuleIcon icon{kept.Node.Name, 0, 0};
            // Only whole-number Left and Top values count; an icon lacking one stays at 0 on that
            // axis.
            for (const TFormProperty& p : kept.Node.Properties)
                if (p.Value.Kind == TFormValueKind::Integer) {
                    if (SameText(p.Name, "Left")) icon.Left = static_cast<int>(p.Value.Int);
                    if (SameText(p.Name, "Top")) icon.Top = static_cast<int>(p.Value.Int);
                }
            icons.push_back(icon);
        }
        return RenderModulePicture(module->DesignSize().X, module->DesignSize().Y, icons);
    }
    auto* control = dynamic_cast<TControl*>(FRoot);
    // A root that is neither a data module nor a control has no picture, so this is an error
    // rather than an empty surface.
    if (!control) throw EInvalidOperation("The designed root " + FRoot->Name() + " shows nothing");
    return RenderControlToSurface(control);
}

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string part;
    std::istringstream in(list);
    // Blank parts are dropped and the rest trimmed, in order and with duplicates kept: "Button1,
    // ,Edit1" gives Button1 and Edit1, and an empty list gives no names.
    while (std::getline(in, part, ','))
        if (!Trim(part).empty()) names.push_back(Trim(part));
    return names;
}
