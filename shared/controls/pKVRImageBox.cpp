/*
 * Keeps a picker's entries in step with an image list, with one blank item per image, drawn as the
 * image and its index. The logic lives in the core, which reaches its control through the host
 * interface; the control classes add their style and drawing rule. A change of the image list
 * arrives through the change link and refills the items. Without a window the filling stays
 * pending, as does an index read from a form, and CreateWnd makes up for both.
 */
#include "controls/pKVRImageBox.h"

#include <algorithm>
#include <cmath>

#include "controls/KVRPickerProps.h"
#include "controls/PublishedProps.h"

using kvr_detail::AddProps;

namespace {
template <class T> std::vector<TPropInfo> ImageBoxProps(TKVRPickerKind kind) {
    std::vector<TPropInfo> p = {
        Prop<&T::GetImageIndex, &T::SetImageIndex>("ImageIndex").WithDefault(-1),
        Prop<&T::ImageList, &T::SetImageList>("ImageList"),
        Prop<&T::OnSelect, &T::SetOnSelect>("OnSelect"),
    };
    AddProps(p, KVRPickerInheritedProps(kind));
    return p;
}
} // namespace

KVR_IMPLEMENT_CLASS(TKVRImageCBox, TCustomComboBox) {
    info.Properties = ImageBoxProps<TKVRImageCBox>(TKVRPickerKind::ComboBox);
}
KVR_IMPLEMENT_CLASS(TKVRImageLBox, TCustomListBox) {
    info.Properties = ImageBoxProps<TKVRImageLBox>(TKVRPickerKind::ListBox);
}

// ---- The shared core.

TKVRImageBoxCore::TKVRImageBoxCore(TKVRImageBoxHost& host)
    : FHost(host), FChangeLink(TChangeLink::Create()) {
    FChangeLink->OnChange = [this](TObject* sender) { GetChange(sender); };
}

TKVRImageBoxCore::~TKVRImageBoxCore() = default;

void TKVRImageBoxCore::SetImageList(TCustomImageList* value) {
    // The old list is left before the pointer changes, so that its later changes no longer reach
    // this core. FreeNotification below lets the control hear when the new list is freed, and
    // Notification then comes back here with null, which empties the items.
    if (FImageList) FImageList->UnRegisterChanges(FChangeLink.get());
    FImageList = value;
    if (FImageList) {
        FImageWidth = FImageList->Width();
        FImageHeight = FImageList->Height();
        FImageList->RegisterChanges(FChangeLink.get());
        FImageList->FreeNotification(FHost.HostControl());
    }
    GetChange(FImageList);
}

void TKVRImageBoxCore::GetChange(TObject* sender) {
    // A null sender matches a null list, so clearing the image list also runs the refill.
    if (sender == FImageList) PopulateList();
    TWinControl* control = FHost.HostControl();
    if (control->HandleAllocated()) control->Invalidate();
}

void TKVRImageBoxCore::PopulateList() {
    if (!FHost.HostControl()->HandleAllocated()) {
        FPopulatePending = true;
        return;
    }
    {
        TStrings* items = FHost.HostItems();
        TKVRItemsUpdate update(items);
        items->Clear();
        if (FImageList)
            for (int i = 0; i < FImageList->Count(); ++i)
                items->Add(" ");
    }
    FPopulatePending = false;
}

void TKVRImageBoxCore::CreateWnd() {
    // The items come first: ApplyIndex checks the index against their count and would turn it into
    // -1 while the list is empty.
    if (FPopulatePending) PopulateList();
    if (FIndexPending) ApplyIndex();
}

void TKVRImageBoxCore::Loaded() {
    PopulateList();
    // The stored index came before the image list; it is clamped now that the list is known.
    if (FHost.HostControl()->HandleAllocated())
        ApplyIndex();
    else
        FIndexPending = true;
}

void TKVRImageBoxCore::ApplyIndex() {
    FIndexPending = false;
    // With 5 items the indexes 0 to 4 are kept; anything else becomes -1, no selection.
    if (FImageIndex < 0 || FImageIndex >= FHost.HostItems()->Count()) FImageIndex = -1;
    FHost.HostSetItemIndex(FImageIndex);
}

void TKVRImageBoxCore::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && FImageList && component == FImageList) SetImageList(nullptr);
}

int TKVRImageBoxCore::GetImageIndex() const {
    // The control's own selection counts once nothing is pending, because a pick by the user is
    // not recorded in FImageIndex.
    if (FHost.HostControl()->HandleAllocated() && !FIndexPending) return FHost.HostItemIndex();
    return FImageIndex;
}

// Writing always selects the entry, also after the user has picked another one.
void TKVRImageBoxCore::SetImageIndex(int value) {
    TWinControl* control = FHost.HostControl();
    // While loading, the value is stored unchecked, since the items it refers to may not be there
    // yet; Loaded has it checked.
    if (control->ComponentState().Contains(csLoading)) {
        FImageIndex = value;
        return;
    }
    FIndexPending = false;
    FImageIndex = value >= 0 && value < FHost.HostItems()->Count() ? value : -1;
    if (control->HandleAllocated()) FHost.HostSetItemIndex(FImageIndex);
}

void TKVRImageBoxCore::SelChange() {
    const int index = FHost.HostItemIndex();
    FHost.HostControl()->SetText(index >= 0 ? FHost.HostItems()->Strings(index) : std::string());
    // The event comes last, because its handler may free the control.
    if (FOnSelect) FOnSelect(FHost.HostControl());
}

void TKVRImageBoxCore::DrawItem(int index, const TRect& rect, bool keepAspect) {
    if (index < 0) return;
    TCanvas* canvas = FHost.HostCanvas();
    canvas->FillRect(rect);
    TRect r = rect;
    InflateRect(&r, -1, -1);
    const int h = r.Bottom - r.Top;
    int w;
    // The image's width w depends on the rule. In an item 100 by 22 the inner area is 98 by 20.
    // For the combo box an image of 16 by 16 keeps its size and is centred from y = 3 to 19, while
    // one of 40 by 40 is scaled by 0.5 to a width of 20. Where the width is not scaled, 30 pixels
    // stay free for the index.
    if (!keepAspect) {
        w = std::min(r.Right - r.Left - 30, FImageWidth);
    } else if (h > FImageHeight) {
        r.Top += (h - FImageHeight) / 2;
        r.Bottom = r.Top + FImageHeight;
        w = std::min(r.Right - r.Left - 30, FImageWidth);
    } else {
        // An image list of height 0 leaves nothing to scale.
        const long double scale =
            FImageHeight > 0 ? static_cast<long double>(h) / FImageHeight : 0.0L;
        if (scale != 0)
            w = static_cast<int>(std::nearbyint(FImageWidth * scale));
        else
            w = std::min(r.Right - r.Left - 30, FImageWidth);
    }
    // An item too narrow for the image gets none (a negative width would mirror it).
    w = std::max(w, 0);
    r.Right = r.Left + w;
    const int t = canvas->TextHeight("W");
    const int top = rect.Top + (rect.Bottom - rect.Top - t) / 2;
    // The text is drawn before the image, as TextRect covers the whole item, and before the checks
    // below, so that an entry without an image still shows its index.
    canvas->TextRect(rect, rect.Left + w + 4, top, IntToStr(index));
    if (w <= 0 || r.Bottom <= r.Top || FImageHeight <= 0 || !FImageList ||
        index >= FImageList->Count())
        return;
    TOwned<TBitmap> image(TBitmap::Create());
    FImageList->GetBitmap(index, image.get());
    canvas->StretchDraw(r, image.get());
}

// ---- The combo box.

TKVRImageCBox::TKVRImageCBox(TComponent* AOwner) : TKVRImageBoxOf(AOwner) {
    SetStyle(csOwnerDrawFixed);
}

void TKVRImageCBox::DrawItem(int Index, TRect Rect, TOwnerDrawState) {
    FCore.DrawItem(Index, Rect, true);
}

void TKVRImageCBox::WndProc(TMessage& Message) {
    if (Message.Msg != WM_SETTEXT) {
        TKVRImageBoxOf::WndProc(Message);
        return;
    }
    // Every item reads " ": a text names no entry, so it does not move the selection.
    auto alive = AliveToken();
    // The selection is noted before the inherited handling and put back only if that moved it.
    const int index = ItemIndex();
    TKVRImageBoxOf::WndProc(Message);
    if (*alive && ItemIndex() != index) SetItemIndex(index);
}

// ---- The list box.

TKVRImageLBox::TKVRImageLBox(TComponent* AOwner) : TKVRImageBoxOf(AOwner) {
    SetStyle(lbOwnerDrawVariable);
}

void TKVRImageLBox::DrawItem(int Index, TRect Rect, TOwnerDrawState) {
    FCore.DrawItem(Index, Rect, false);
}

void TKVRImageLBox::MeasureItem(int, int& Height) {
    // An item is as high as the images; DrawItem then takes one pixel off at the top and bottom,
    // so an image 16 high is drawn 14 high.
    Height = FCore.ImageHeight();
}

namespace pKVRImageBox {
void Initialization() {
    RegisterClasses({TKVRImageCBox::StaticClass(), TKVRImageLBox::StaticClass()});
}
} // namespace pKVRImageBox
