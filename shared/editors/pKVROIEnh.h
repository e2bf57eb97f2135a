// Check boxes in the value cells of boolean properties and of set element rows, and the font
// preview: name and size, a colour swatch, and the colour's name written in the font itself.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "designintf/DsgnIntf.h"
#include "graphics/Graphics.h"

// The size of one image of the system check-box strip, measured once at start-up.
extern int CheckWidth;
extern int CheckHeight;

// The unit's initialization: measures the check-box strip.
void pKVROIEnhInitialization();

// A set editor whose element rows paint check boxes.
class TKVRSetProperty : public TSetProperty {
    KVR_CLASS(TKVRSetProperty, TSetProperty)
public:
    using TSetProperty::TSetProperty;
    void GetProperties(const TGetPropEditProc& proc) override;
    void GetValues(const TGetStrProc& proc) override;
    void Initialize() override;

protected:
    // The element type of the edited set, recorded by Initialize; descendants read it.
    PTypeInfo FElementType = nullptr;
};

class TKVRSetElementProperty : public TSetElementProperty {
    KVR_CLASS(TKVRSetElementProperty, TSetElementProperty)
public:
    using TSetElementProperty::TSetElementProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

// ByteBool, WordBool and LongBool.
class TKVRBoolProperty : public TBoolProperty {
    KVR_CLASS(TKVRBoolProperty, TBoolProperty)
public:
    using TBoolProperty::TBoolProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

// Boolean.
class TKVRBooleanProperty : public TEnumProperty {
    KVR_CLASS(TKVRBooleanProperty, TEnumProperty)
public:
    using TEnumProperty::TEnumProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

class TKVRFontProperty : public TFontProperty {
    KVR_CLASS(TKVRFontProperty, TFontProperty)
public:
    using TFontProperty::TFontProperty;
    std::string GetValue() override;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

#pragma GCC visibility pop
