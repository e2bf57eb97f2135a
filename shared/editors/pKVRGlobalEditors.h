// Dialog editors for string, caption and hint properties, and the editors that paint a
// thumbnail of graphics and pictures and a swatch of brushes into the value cell.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include "designintf/DsgnIntf.h"
#include "graphics/Graphics.h"

// Any string property: the ellipsis opens the string editor dialog.
class TKVRStringProperty : public TStringProperty {
    KVR_CLASS(TKVRStringProperty, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
};

// Caption properties: as the string editor, and the value follows every keystroke.
class TKVRStdCaptionProperty : public TKVRStringProperty {
    KVR_CLASS(TKVRStdCaptionProperty, TKVRStringProperty)
public:
    using TKVRStringProperty::TKVRStringProperty;
    TPropertyAttributes GetAttributes() override;
};

// The Hint of controls: the short and the long part in two boxes.
class TKVRHintProperty : public TStringProperty {
    KVR_CLASS(TKVRHintProperty, TStringProperty)
public:
    using TStringProperty::TStringProperty;
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
};

class TKVRGraphicProperty : public TGraphicProperty {
    KVR_CLASS(TKVRGraphicProperty, TGraphicProperty)
public:
    using TGraphicProperty::TGraphicProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

class TKVRPictureProperty : public TPictureProperty {
    KVR_CLASS(TKVRPictureProperty, TPictureProperty)
public:
    using TPictureProperty::TPictureProperty;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

class TKVRBrushProperty : public TClassProperty {
    KVR_CLASS(TKVRBrushProperty, TClassProperty)
public:
    using TClassProperty::TClassProperty;
    // Opens the brush dialog; OK writes its style and colour to every selected component.
    void Edit() override;
    TPropertyAttributes GetAttributes() override;
    void PropDrawValue(TCanvas* canvas, const TRect& rect, bool selected) override;
};

#pragma GCC visibility pop
