// The class a form file names (TForm1, TfrmMain) exists only in the user's code. The designer
// makes a class of that name at design time, derived from the class the host has (TForm, or
// the ancestor form's class), whose published methods are the handler names the file assigns:
// events show and save them, and firing one at design time does nothing.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "classes/FormText.h"
#include "controls/Forms.h"

class TDesignedClass {
public:
    TDesignedClass(const std::string& name, TClass parent);
    TDesignedClass(const TDesignedClass&) = delete;
    TDesignedClass& operator=(const TDesignedClass&) = delete;

    TClass Class() const { return &FInfo; }
    // The method of that name, made with the event type when new; null when the class
    // already has as many as design time can hold.
    const TMethodEntry* Method(const std::string& name, PTypeInfo eventType);

private:
    std::string FName;
    std::deque<std::string> FMethodNames; // stable storage for the entries' names
    TClassInfo FInfo;
};

// A root (form, frame, data module) whose class is a designed one.
template <class Base> class TDesignedRoot final : public Base {
public:
    TDesignedRoot(TComponent* owner, TClass designedClass)
        : Base(owner), FDesignedClass(designedClass) {}
    TClass ClassType() const override { return FDesignedClass; }

private:
    TClass FDesignedClass;
};
using TDesignedForm = TDesignedRoot<TForm>;

// The base a root of unknown class is designed on, by what its file holds: a form's own
// lines (caption, client size, pixels per inch...), or a data module's creation order with
// none of them, or else a frame's tab order.
TClass DesignedRootBase(const TFormObjectNode& root);
// A root of the designed class, built without reading any form resource.
TComponent* CreateDesignedRoot(TClass designedClass);
