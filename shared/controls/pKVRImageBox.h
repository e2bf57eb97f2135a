// Pickers for an image index: a drop-down combo box and a list box with one entry per image of
// an image list, each drawn as the image followed by its index. Both share one core.
#pragma once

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

class TKVRImageCBox : public TCustomComboBox, private TKVRImageBoxHost {
    KVR_CLASS(TKVRImageCBox, TCustomComboBox)
public:
    explicit TKVRImageCBox(TComponent* AOwner);
    ~TKVRImageCBox() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int GetImageIndex() const { return FCore.GetImageIndex(); }
    void SetImageIndex(int value) { FCore.SetImageIndex(value); }
    TCustomImageList* ImageList() const { return FCore.ImageList(); }
    void SetImageList(TCustomImageList* value) { FCore.SetImageList(value); }
    const TNotifyEvent& OnSelect() const { return FCore.FOnSelect; }
    void SetOnSelect(const TNotifyEvent& value) { FCore.FOnSelect = value; }
    const TKVRImageBoxCore& Core() const { return FCore; }

protected:
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void WndProc(TMessage& Message) override;

private:
    TWinControl* HostControl() override { return this; }
    TStrings* HostItems() const override { return Items(); }
    int HostItemIndex() const override { return ItemIndex(); }
    void HostSetItemIndex(int index) override { SetItemIndex(index); }
    TCanvas* HostCanvas() const override { return Canvas(); }

    TKVRImageBoxCore FCore{*this};
};

class TKVRImageLBox : public TCustomListBox, private TKVRImageBoxHost {
    KVR_CLASS(TKVRImageLBox, TCustomListBox)
public:
    explicit TKVRImageLBox(TComponent* AOwner);
    ~TKVRImageLBox() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int GetImageIndex() const { return FCore.GetImageIndex(); }
    void SetImageIndex(int value) { FCore.SetImageIndex(value); }
    TCustomImageList* ImageList() const { return FCore.ImageList(); }
    void SetImageList(TCustomImageList* value) { FCore.SetImageList(value); }
    const TNotifyEvent& OnSelect() const { return FCore.FOnSelect; }
    void SetOnSelect(const TNotifyEvent& value) { FCore.FOnSelect = value; }
    const TKVRImageBoxCore& Core() const { return FCore; }

protected:
    void CreateWnd() override;
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
    void MeasureItem(int Index, int& Height) override;
    void WndProc(TMessage& Message) override;

private:
    TWinControl* HostControl() override { return this; }
    TStrings* HostItems() const override { return Items(); }
    int HostItemIndex() const override { return ItemIndex(); }
    void HostSetItemIndex(int index) override { SetItemIndex(index); }
    TCanvas* HostCanvas() const override { return Canvas(); }

    TKVRImageBoxCore FCore{*this};
};
