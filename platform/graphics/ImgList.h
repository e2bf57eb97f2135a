// The platform's ImgList unit: image lists of equal-sized masked images, and the change links
// through which controls hear of every change of a list's content.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <vector>

#include "graphics/Graphics.h"

class TCustomImageList;

class TChangeLink : public TObject {
    KVR_CLASS(TChangeLink, TObject)
public:
    TChangeLink() = default;
    // Unregisters from the list it is registered with.
    ~TChangeLink() override;
    // The list the link is registered with; cleared when that list is freed.
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* sender) { FSender = sender; }
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
    KVR_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;
    void Assign(TPersistent* source) override;

    int Width() const { return FWidth; }
    // Changing the size clears the list.
    void SetWidth(int width);
    int Height() const { return FHeight; }
    void SetHeight(int height);
    int Count() const { return static_cast<int>(FImages.size()); }
    bool Masked() const { return FMasked; }
    void SetMasked(bool masked) { FMasked = masked; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor color);
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int allocBy) { FAllocBy = allocBy; }

    // Adds the image (a strip wider than Width gives several images), with an optional mask
    // bitmap whose white pixels are transparent. Returns the index of the first image added.
    int Add(TBitmap* image, TBitmap* mask);
    // Pixels of maskColor are transparent.
    int AddMasked(TBitmap* image, TColor maskColor);
    int AddIcon(TIcon* icon);
    void Insert(int index, TBitmap* image, TBitmap* mask);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void Delete(int index); // -1 clears the list
    void Clear();
    void Move(int curIndex, int newIndex);
    // The image on a bitmap of Width x Height; transparent pixels show BkColor (clWindow
    // when BkColor is clNone).
    void GetBitmap(int index, TBitmap* image);
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    struct TImage {
        TSurface Pixels;
        std::vector<uint8_t> Mask; // 0 = transparent
    };
    std::vector<TImage> Split(TBitmap* image, TBitmap* mask, const TPixel* maskColor) const;
    // Appends the images; the index of the first, -1 when there are none.
    int Append(std::vector<TImage> images);
    void CheckIndex(int index) const;

    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    int FAllocBy = 4;
    int FUpdateCount = 0;
    bool FChanged = false;
    std::vector<TImage> FImages;
    std::vector<TChangeLink*> FClients;
};

class TImageList : public TCustomImageList {
    KVR_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
};

#pragma GCC visibility pop
