// The pictures of the editor controls that the host's gallery shows, painted on a form of
// their own with simulated input for the pressed looks.
#include "controls/KVRGallery.h"

#include <memory>

#include "controls/Forms.h"
#include "controls/InputSim.h"
#include "controls/pKVRColorBox.h"
#include "controls/pKVRImageBox.h"
#include "controls/pKVRSpinEdit.h"

namespace {

// Five 16 x 16 images: a coloured disc on white, framed in grey.
TCustomImageList* GalleryImages(TComponent* owner) {
    // The order sets the image indexes, counted from 0: image 1 is the green disc and image 3 the
    // olive one.
    static const TColor colors[] = {clRed, clGreen, clBlue, clOlive, clPurple};
    TCustomImageList* list = TCustomImageList::Create(owner);
    for (TColor c : colors) {
        TOwned<TBitmap> b(TBitmap::Create());
        b->SetSize(16, 16);
        TCanvas* canvas = b->Canvas();
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(Rect(0, 0, 16, 16));
        canvas->Brush()->SetColor(clGray);
        canvas->FrameRect(Rect(0, 0, 16, 16));
        canvas->Brush()->SetColor(c);
        canvas->Pen()->SetColor(c);
        // Drawn last and inset by 3, so a white ring stays between the disc and the one-pixel
        // frame.
        canvas->Ellipse(3, 3, 13, 13);
        list->Add(b.get(), nullptr);
    }
    return list;
}

// Restores the clock the caller had, so that the pressed spin button repeats nothing.
struct TClockScope {
    // Initialized before the constructor body installs Clock, so it holds the caller's clock. The
    // destructor body puts that one back before Clock itself is destroyed.
    TClock* Previous = &GetClock();
    TVirtualClock Clock;
    TClockScope() { SetClock(&Clock); }
    ~TClockScope() { SetClock(Previous); }
};

// Input goes first because handling it can invalidate controls, and the painting after it then
// shows the new state.
void Settle() {
    TInputSim::Process();
    kvr_detail::PaintPending();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
KVRPaintGallery(std::vector<TGalleryPicture>& pictures) {
    // Declared before the form, so it is destroyed after it and the form's controls live wholly
    // under the virtual clock.
    TClockScope clock;
    TOwned<TForm> form(TCustomForm::CreateNew<TForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetColor(clBtnFace);
    form->SetBounds(20, 20, 420, 300);
    // Settles before rendering, so that changes made just before the call show in the picture.
    // Pictures are appended in call order.
    auto add = [&](const char* name, const char* caption, TControl* control) {
        Settle();
        pictures.push_back({name, caption, RenderControlToSurface(control)});
    };

    TKVRColorBox* colors = TKVRColorBox::Create(form.get());
    colors->SetParent(form.get());
    colors->SetBounds(10, 10, 150, 22);
    TKVRImageCBox* imageCombo = TKVRImageCBox::Create(form.get());
    imageCombo->SetParent(form.get());
    imageCombo->SetBounds(200, 10, 100, 22);
    TKVRImageLBox* imageList = TKVRImageLBox::Create(form.get());
    imageList->SetParent(form.get());
    imageList->SetBounds(200, 50, 100, 90);
    TKVRSpinButton* button = TKVRSpinButton::Create(form.get());
    button->FTriangleSize = 3;
    button->SetParent(form.get());
    button->SetBounds(330, 10, 20, 20);
    TKVRShSpinEdit* spin = TKVRShSpinEdit::Create(form.get());
    spin->SetParent(form.get());
    spin->SetBounds(10, 200, 100, 24);
    form->Show();
    Settle();

    colors->SetSelected(clRed);
    add("colorbox", "colour box, clRed selected", colors);
    // A colour no entry names: "Custom..." holds it and heads the dropped-down list.
    colors->SetSelected(0x000080FF);
    // The colour above reads 0x00BBGGRR: red 255, green 128, blue 0, hence orange. The list stays
    // open until its picture is taken.
    colors->SetDroppedDown(true);
    add("colorbox-dropped", "colour box dropped down: Custom... (orange) and the named colours",
        colors);
    colors->SetDroppedDown(false);

    TCustomImageList* images = GalleryImages(form.get());
    imageCombo->SetImageList(images);
    imageCombo->SetImageIndex(3);
    add("imagecombo", "image combo box, five images, image 3 selected", imageCombo);
    imageList->SetImageList(images);
    imageList->SetImageIndex(1);
    add("imagelistbox", "image list box, five images, image 1 selected", imageList);

    add("spinbutton", "spin button", button);
    // The button is 20 high, so y = 3 lies in the upper half and y = 16, used below, in the lower.
    // Each press is held while add renders it and released before the next step.
    TInputSim::MouseDown(button, mbLeft, 10, 3);
    add("spinbutton-upper", "spin button, upper half pressed", button);
    TInputSim::MouseUp(button, mbLeft, 10, 3);
    TInputSim::MouseDown(button, mbLeft, 10, 16);
    add("spinbutton-lower", "spin button, lower half pressed", button);
    TInputSim::MouseUp(button, mbLeft, 10, 16);
    // Disabled only after the presses, which need a button that takes input.
    button->SetEnabled(false);
    add("spinbutton-disabled", "spin button, disabled", button);

    spin->SetSuffix(" px");
    spin->SetValue(12);
    add("spinedit", "spin edit, 12 with the suffix \" px\"", spin);
    spin->SetEnabled(false);
    add("spinedit-disabled", "spin edit, disabled", spin);
}
