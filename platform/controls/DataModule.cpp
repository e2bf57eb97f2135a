// Data modules: a root of components without a window, stored with its place and size.
#include "classes/Reader.h"
#include "controls/Forms.h"

namespace {

template <bool Height> void ReadDesignSize(TObject* instance, const TFormValue& value) {
    if (value.Kind != TFormValueKind::Integer || value.Int < 0 || value.Int > 32767)
        throw EReadError("expected an integer from 0 to 32767");
    auto* module = static_cast<TDataModule*>(instance);
    TPoint size = module->DesignSize();
    (Height ? size.Y : size.X) = static_cast<int>(value.Int);
    module->SetDesignSize(size);
}

template <bool Height> bool WriteDesignSize(const TObject* instance, TFormValue& value) {
    const TPoint size = static_cast<const TDataModule*>(instance)->DesignSize();
    value = TFormValue::MakeInteger(Height ? size.Y : size.X);
    return true;
}

// After the design place its component base stores: Height, then Width, as modules have them.
const bool kSizeDefined = [] {
    RegisterDefinedProperty(TDataModule::StaticClass(), "Height", &ReadDesignSize<true>,
                            &WriteDesignSize<true>);
    RegisterDefinedProperty(TDataModule::StaticClass(), "Width", &ReadDesignSize<false>,
                            &WriteDesignSize<false>);
    RegisterClasses({TDataModule::StaticClass(), TFrame::StaticClass()});
    return true;
}();

} // namespace

KVR_IMPLEMENT_CLASS(TDataModule, TComponent) {
    using D = TDataModule;
    info.Properties = {
        Prop<&D::OldCreateOrder, &D::SetOldCreateOrder>("OldCreateOrder"),
        Prop<&D::OnCreate, &D::OnCreate>("OnCreate"),
        Prop<&D::OnDestroy, &D::OnDestroy>("OnDestroy"),
    };
}
