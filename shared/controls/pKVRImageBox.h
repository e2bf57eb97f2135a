// Pickers for an image index: a drop-down combo box and a list box with one entry per image of
// an image list, each drawn as the image followed by its index. Both share one core.
#pragma once

// The package's interface: seen by the packages and programs built on it.
#pragma GCC visibility push(default)

#include <memory>

#include "controls/StdCtrls.h"
#include "graphics/ImgList.h"

namespace pKVRImageBox {
// Registers both pickers for streaming; the second call does nothing.
void Initialization();
} // namespace pKVRImageBox

// What the core needs of the control it serves.
class TKVRImageBoxHost {
public:
    virtual ~TKVRImageBoxHost() = default;
    virtual TWinControl* HostControl() = 0;
    virtual TStrings* HostItems() const = 0;
    virtual int HostItemIndex() const = 0;
    virtual void HostSetItemIndex(int index) = 0;
    virtual TCanvas* HostCanvas() const = 0;
};

// The fields and the logic both pickers share.
class TKVRImageBoxCore {
public:
    explicit TKVRImageBoxCore(TKVRImageBoxHost& host);
    ~TKVRImageBoxCore();
    TKVRImageBoxCore(const TKVRImageBoxCore&) = delete;
    TKVRImageBoxCore& operator=(const TKVRImageBoxCore&) = delete;

    TCustomImageList* ImageList() const { return FImageList; }
    void SetImageList(TCustomImageList* value);
    int GetImageIndex() const;
    void SetImageIndex(int value);
    int ImageWidth() const { return FImageWidth; }
    int ImageHeight() const { return FImageHeight; }
    bool PopulatePending() const { return FPopulatePending; }

    void GetChange(TObject* sender);
    void PopulateList();
    // The steps after the platform's own ones.
    void CreateWnd();
    void Loaded();
    void Notification(TComponent* component, TOperation operation);
    // A selection made by the user, after the platform's command handling.
    void SelChange();
    // keepAspect: the combo box's rule (centred, or scaled to the item keeping the aspect
    // ratio); otherwise the list box's (the full inner height, stretched).
    void DrawItem(int index, const TRect& rect, bool keepAspect);

    TNotifyEvent FOnSelect;

private:
    void ApplyIndex();

    TKVRImageBoxHost& FHost;
    TCustomImageList* FImageList = nullptr;
    int FImageWidth = 0;
    int FImageHeight = 0;
    std::unique_ptr<TChangeLink, TObjectFree> FChangeLink;
    bool FPopulatePending = false;
    int FImageIndex = -1;
    // A stored index that waits for the list to be filled (read from a form without a window).
    bool FIndexPending = false;
};

// The part of both pickers that only hands on to the core: Base is the platform's combo box
// or list box.
template <class Base> class TKVRImageBoxOf : public Base, private TKVRImageBoxHost {
public:
    explicit TKVRImageBoxOf(TComponent* AOwner) : Base(AOwner) {}

    void Loaded() override {
        Base::Loaded();
        FCore.Loaded();
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Base::Notification(AComponent, Operation);
        FCore.Notification(AComponent, Operation);
    }

    int GetImageIndex() const { return FCore.GetImageIndex(); }
    void SetImageIndex(int value) { FCore.SetImageIndex(value); }
    TCustomImageList* ImageList() const { return FCore.ImageList(); }
    void SetImageList(TCustomImageList* value) { FCore.SetImageList(value); }
    const TNotifyEvent& OnSelect() const { return FCore.FOnSelect; }
    void SetOnSelect(const TNotifyEvent& value) { FCore.FOnSelect = value; }
    const TKVRImageBoxCore& Core() const { return FCore; }

protected:
    void CreateWnd() override {
        Base::CreateWnd();
        FCore.CreateWnd();
    }
    // A user selection, after the platform's command handling, which has clicked already:
    // one OnClick per selection.
    void WndProc(TMessage& Message) override {
        static_assert(int(CBN_SELCHANGE) == int(LBN_SELCHANGE), "one code for both kinds");
        auto alive = this->AliveToken();
        Base::WndProc(Message);
        if (*alive && Message.Msg == CN_COMMAND &&
            static_cast<int16_t>(TWMCommand(Message).NotifyCode) == CBN_SELCHANGE)
            FCore.SelChange();
    }

    TKVRImageBoxCore FCore{*this};

private:
    TWinControl* HostControl() override { return this; }
    TStrings* HostItems() const override { return this->Items(); }
    int HostItemIndex() const override { return this->ItemIndex(); }
    void HostSetItemIndex(int index) override { this->SetItemIndex(index); }
    TCanvas* HostCanvas() const override { return this->Canvas(); }
};

class TKVRImageCBox : public TKVRImageBoxOf<TCustomComboBox> {
    KVR_CLASS(TKVRImageCBox, TCustomComboBox)
public:
    explicit TKVRImageCBox(TComponent* AOwner);

protected:
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void WndProc(TMessage& Message) override;
};

class TKVRImageLBox : public TKVRImageBoxOf<TCustomListBox> {
    KVR_CLASS(TKVRImageLBox, TCustomListBox)
public:
    explicit TKVRImageLBox(TComponent* AOwner);

protected:
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(int Index, int& Height) override;
};

#pragma GCC visibility pop
