// TPersistent: objects that can be assigned to each other and stored in form files.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "rtti/TypInfo.h"

class TPersistent : public TObject {
    KVR_CLASS(TPersistent, TObject)
public:
    // Copies source into this object; a class that does not know the source asks the source
    // (AssignTo), and EConvertError names both classes when neither knows the other.
    virtual void Assign(TPersistent* source);
    virtual std::string GetNamePath() const;

protected:
    virtual void AssignTo(TPersistent* dest);
    // The object that holds this one as a property (for name paths like "Form1.Font").
    virtual TPersistent* GetOwner() const { return nullptr; }
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

// `TPersistentClass`, `TComponentClass`, ...: metaclass pointers.
using TPersistentClass = TClass;

#pragma GCC visibility pop
