// The type information of the standard controls and their registration with the class
// registry, so that form resources create them.
#include "controls/StdCtrls.h"

#include "controls/CheckLst.h"
#include "controls/ComCtrls.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"

PTypeInfo TypeInfoTLeftRight() {
    static const TTypeInfo info = [] {
        TTypeInfo t =
            kvr_detail::MakeEnumTypeInfo("TLeftRight", "taLeftJustify, taRightJustify", &info);
        return t;
    }();
    return &info;
}

namespace {
// Form resources create the controls by class name.
const bool Registered = [] {
    RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(),
                     TButton::StaticClass(), TCheckBox::StaticClass(), TRadioButton::StaticClass(),
                     TListBox::StaticClass(), TComboBox::StaticClass(),
                     TCheckListBox::StaticClass(), TBevel::StaticClass(), TPanel::StaticClass(),
                     TImage::StaticClass(), TShape::StaticClass(), TPageControl::StaticClass(),
                     TTabSheet::StaticClass(), TGroupBox::StaticClass(), TRadioGroup::StaticClass(),
                     TSplitter::StaticClass(), TScrollBox::StaticClass()});
    return true;
}();
} // namespace
