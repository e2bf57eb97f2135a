/*
 * Keeps each entry's colour in the item's object slot and its identifier in the item's text, so
 * that drawing and lookup read the same list. Filling needs a window: until there is one, the list
 * is only marked as pending and FSelected holds the colour, and CreateWnd then fills the list and
 * selects that colour. Entry 0 is the custom one; its slot is overwritten by the dialog, or by a
 * selected colour that no entry has.
 */
#include "controls/pKVRColorBox.h"

#include <memory>

#include "controls/Dialogs.h"
#include "controls/KVRPickerProps.h"
#include "controls/PublishedProps.h"

using kvr_detail::AddProps;

KVR_IMPLEMENT_CLASS(TKVRColorBox, TCustomComboBox) {
    info.Properties = {
        Prop<&TKVRColorBox::GetSelected, &TKVRColorBox::SetSelected>("Selected", TypeInfoTColor())
            .WithDefault(0),
        Prop<&TKVRColorBox::OnSelect, &TKVRColorBox::SetOnSelect>("OnSelect"),
    };
    AddProps(info.Properties, KVRPickerInheritedProps(TKVRPickerKind::ComboBox));
}

namespace {
// A colour rides in an item's object slot as its 32-bit value.
TObject* ColorObject(TColor color) {
    // Going through uint32_t keeps the upper half of a 64-bit pointer zero, so that a colour with
    // its top bit set compares equal in IndexOfObject and comes back unchanged from ObjectColor.
    return reinterpret_cast<TObject*>(static_cast<uintptr_t>(static_cast<uint32_t>(color)));
}
TColor ObjectColor(const TObject* object) {
    return static_cast<TColor>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)));
}
} // namespace

TKVRColorBox::TKVRColorBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csOwnerDrawFixed);
    FSelected = 0;
    PopulateList();
}

void TKVRColorBox::Loaded() {
    inherited::Loaded();
    SetSelected(FSelected);
}

void TKVRColorBox::CreateWnd() {
    inherited::CreateWnd();
    if (FPopulatePending) PopulateList();
}

TColor TKVRColorBox::GetColor(int Index) const {
    return ObjectColor(Items()->Objects(Index));
}

std::string TKVRColorBox::GetColorName(int Index) const {
    return Items()->Strings(Index);
}

void TKVRColorBox::SetItemColor(int Index, TColor Value) {
    Items()->PutObject(Index, ColorObject(Value));
}

void TKVRColorBox::FillColorList(const std::string& Identifier) {
    if (Identifier == "clNone") return;
    Items()->AddObject(Identifier, ColorObject(StringToColor(Identifier)));
}

void TKVRColorBox::PopulateList() {
    if (!HandleAllocated()) {
        FPopulatePending = true;
        return;
    }
    {
        TStrings* items = Items();
        TKVRItemsUpdate update(items);
        const TColor selected = FSelected;
        items->Clear();
        GetColorValues([this](const std::string& name) { FillColorList(name); });
        // Inserting at 0 after the names are in moves them up by one; SetSelected, DoSelect and
        // KeyPress rely on the custom entry being first.
        items->InsertObject(0, "Custom...", ColorObject(0));
        // The list must be complete here, or a named colour would not be found and would be
        // written to entry 0 instead.
        SetSelected(selected);
    }
    FPopulatePending = false;
}

void TKVRColorBox::SetSelected(TColor Value) {
    if (HandleAllocated()) {
        TStrings* items = Items();
        int index = items->IndexOfObject(ColorObject(Value));
        if (index < 0) {
            if (items->Count() > 0) SetItemColor(0, Value);
            index = 0;
        }
        // A named entry wins over the custom one of equal colour. While entry 0 still holds 0,
        // selecting 0 finds index 0 first, and the loop then moves on to the entry of clBlack.
        if (index == 0)
            for (int i = 1; i < items->Count(); ++i)
                if (GetColor(i) == Value) {
                    index = i;
                    break;
                }
        SetItemIndex(index);
    }
    FSelected = Value;
}

TColor TKVRColorBox::GetSelected() const {
    if (!HandleAllocated()) return FSelected;
    // With a window but no selection this value stands for "no colour chosen".
    if (ItemIndex() == -1) return static_cast<TColor>(0xFF000000);
    return GetColor(ItemIndex());
}

void TKVRColorBox::WndProc(TMessage& Message) {
    if (Message.Msg != CN_COMMAND) {
        inherited::WndProc(Message);
        return;
    }
    // A handler run by the inherited call may free the control, so the token is asked before any
    // member is used again.
    auto alive = AliveToken();
    // The platform's handling has clicked already (OnClick once per selection).
    inherited::WndProc(Message);
    if (!*alive || static_cast<int16_t>(TWMCommand(Message).NotifyCode) != CBN_SELCHANGE) return;
    SetText(ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : std::string());
    DoSelect();
}

void TKVRColorBox::DoSelect() {
    // Cancelling the dialog leaves entry 0 with its old colour and OnSelect is not called.
    if (ItemIndex() == 0 && !PickCustomColor()) return;
    if (FOnSelect) FOnSelect(this);
}

void TKVRColorBox::KeyPress(char& Key) {
    auto alive = AliveToken();
    inherited::KeyPress(Key);
    // Enter on the custom entry opens the dialog again although the selection does not change; the
    // key is then used up.
    if (!*alive || Key != '\r' || ItemIndex() != 0) return;
    if (PickCustomColor() && *alive && FOnSelect) FOnSelect(this);
    Key = 0;
}

bool TKVRColorBox::PickCustomColor() {
    TOwned<TColorDialog> dialog(TColorDialog::Create(nullptr));
    const TColor color = static_cast<TColor>(ColorToRGB(GetColor(0)));
    dialog->SetColor(color);
    dialog->CustomColors()->SetText(Format("ColorA=%.8x", {static_cast<uint32_t>(color)}));
    const bool confirmed = dialog->Execute();
    if (confirmed) {
        SetItemColor(0, dialog->Color());
        Invalidate();
    }
    return confirmed;
}

void TKVRColorBox::DrawItem(int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* canvas = Canvas();
    canvas->FillRect(Rect);
    // A focused box without a selection shows an empty item: no entry to draw.
    if (Index < 0 || Index >= Items()->Count()) return;
    // The swatch is a square of the item's height, less one pixel on each side: in an item 16 high
    // starting at x = 0 it spans 1 to 15, and the text begins at 20.
    TRect swatch = Rect;
    swatch.Right = swatch.Left + (Rect.Bottom - Rect.Top);
    InflateRect(&swatch, -1, -1);
    const TColor old = canvas->Brush()->Color();
    canvas->Brush()->SetColor(GetColor(Index));
    canvas->FillRect(swatch);
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(swatch);
    // The old brush colour must be back before TextRect, which fills the text's background with
    // the brush.
    canvas->Brush()->SetColor(old);
    Rect.Left = swatch.Right + 5;
    const std::string text = GetColorName(Index);
    const int top = Rect.Top + (Rect.Bottom - Rect.Top - canvas->TextHeight(text)) / 2;
    canvas->TextRect(Rect, Rect.Left, top, text);
}

namespace pKVRColorBox {
void Initialization() {
    RegisterClass(TKVRColorBox::StaticClass());
}
} // namespace pKVRColorBox
