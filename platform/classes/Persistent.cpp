/*
 * Assignment is settled between two classes: the base Assign hands itself to the source's
 * AssignTo, and the base AssignTo raises EConvertError through the destination's AssignError, so a
 * pair that overrides neither fails.
 */
#include "classes/Persistent.h"

KVR_IMPLEMENT_CLASS(TPersistent, TObject) {}

void TPersistent::Assign(TPersistent* source) {
    // AssignError does not return, so source is not null on the next line.
    if (!source) AssignError(nullptr);
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) {
    if (!dest) throw EConvertError("Cannot assign a " + ClassName() + " to a nil");
    dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* source) const {
    throw EConvertError("Cannot assign a " + (source ? source->ClassName() : std::string("nil")) +
                        " to a " + ClassName());
}

std::string TPersistent::GetNamePath() const {
    TPersistent* owner = GetOwner();
    std::string path = owner ? owner->GetNamePath() : std::string();
    return path.empty() ? ClassName() : path;
}
