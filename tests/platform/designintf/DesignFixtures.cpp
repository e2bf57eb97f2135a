/*
 * Fills in the class descriptions of the fixture classes, so that editors can reach their
 * properties and the form's methods by name. A property entry pairs its published name with a
 * getter and, where writing is allowed, a setter; a field pointer can serve as both. The
 * design-time tests look rows up by these strings, so a renamed entry breaks them.
 */
#include "DesignFixtures.h"

KVR_IMPLEMENT_CLASS(TTestInner, TPersistent) {
    info.Properties = {
        Prop<&TTestInner::FSize, &TTestInner::FSize>("Size"),
        Prop<&TTestInner::FShades, &TTestInner::FShades>("Shades"),
        Prop<&TTestInner::FFace, &TTestInner::FFace>("Face"),
    };
}

KVR_IMPLEMENT_CLASS(TTestWidget, TComponent) {
    // Type information is given explicitly where the C++ type can't choose the editor: Caption and
    // Text are both std::string, yet Caption gets TCaptionProperty and Text gets TStringProperty.
    // Inner and ReadOnlyCount have no setter; of these two, only Inner gets a row.
    info.Properties = {
        Prop<&TTestWidget::FCaption, &TTestWidget::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TTestWidget::FText, &TTestWidget::FText>("Text"),
        Prop<&TTestWidget::FCount, &TTestWidget::FCount>("Count"),
        Prop<&TTestWidget::FSmall, &TTestWidget::FSmall>("Small"),
        Prop<&TTestWidget::FLetter, &TTestWidget::FLetter>("Letter"),
        Prop<&TTestWidget::FShade, &TTestWidget::FShade>("Shade"),
        Prop<&TTestWidget::FShades, &TTestWidget::FShades>("Shades"),
        Prop<&TTestWidget::FFlag, &TTestWidget::FFlag>("Flag"),
        Prop<&TTestWidget::FWide, &TTestWidget::FWide>("Wide"),
        Prop<&TTestWidget::FRatio, &TTestWidget::FRatio>("Ratio"),
        Prop<&TTestWidget::FBuddy, &TTestWidget::FBuddy>("Buddy"),
        Prop<&TTestWidget::Inner>("Inner"),
        Prop<&TTestWidget::FOnPing, &TTestWidget::FOnPing>("OnPing"),
        Prop<&TTestWidget::FReadOnlyCount>("ReadOnlyCount"),
        Prop<&TTestWidget::FColor, &TTestWidget::FColor>("Color", TypeInfoTColor()),
        Prop<&TTestWidget::FCursor, &TTestWidget::FCursor>("Cursor", TypeInfoTCursor()),
        Prop<&TTestWidget::Font, &TTestWidget::SetFont>("Font"),
        Prop<&TTestWidget::Picture, &TTestWidget::SetPicture>("Picture"),
        Prop<&TTestWidget::Glyph, &TTestWidget::SetGlyph>("Glyph"),
    };
}

KVR_IMPLEMENT_CLASS(TTestGadget, TComponent) {
    info.Properties = {
        Prop<&TTestGadget::FCaption, &TTestGadget::FCaption>("Caption", TypeInfoTCaption()),
        Prop<&TTestGadget::FCount, &TTestGadget::FCount>("Count"),
        Prop<&TTestGadget::FFlag, &TTestGadget::FFlag>("Flag"),
    };
}

KVR_IMPLEMENT_CLASS(TTestForm, TComponent) {
    // The value list of OnPing offers these two names, in this order, when the form is the
    // designer's root.
    info.Methods = {
        Method<&TTestForm::WidgetPing, TNotifyEvent>("WidgetPing"),
        Method<&TTestForm::FormClick, TNotifyEvent>("FormClick"),
    };
}
