// The check-list dialog editor of the pack's set properties: the check-box element rows of
// the shared set editor, and an ellipsis that opens "Select Options" on the whole set.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "editors/pKVROIEnh.h"

class TKVRSysSetProperty : public TKVRSetProperty {
    KVR_CLASS(TKVRSysSetProperty, TKVRSetProperty)
public:
    using TKVRSetProperty::TKVRSetProperty;
    // One row per element from the lowest ordinal up, each checked by its own membership;
    // after OK the set holds exactly the checked elements, in every selected component.
    void Edit() override;
    // The shared set editor's attributes and paDialog.
    TPropertyAttributes GetAttributes() override;
};

#pragma GCC visibility pop
