// The ComCtrls status bar: a row of panels (or one simple text) at the bottom of a form.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "classes/Collection.h"
#include "controls/StdCtrls.h"
#include "graphics/Graphics.h"

KVR_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised)
KVR_ENUM(TStatusPanelStyle, psText, psOwnerDraw)

class TStatusBar;
class TStatusPanel;
KVR_EVENT(TDrawPanelEvent, TStatusBar*, TStatusPanel*, const TRect&)

class TStatusPanel : public TCollectionItem {
    KVR_CLASS(TStatusPanel, TCollectionItem)
public:
    explicit TStatusPanel(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    void Assign(TPersistent* source) override;

    const std::string& Text() const { return FText; }
    void SetText(const std::string& value);
    int Width() const { return FWidth; }
    void SetWidth(int value); // not below 0
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel value);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle value);

protected:
    std::string GetDisplayName() const override;

private:
    std::string FText;
    int FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    TStatusPanelBevel FBevel = pbLowered;
    TStatusPanelStyle FStyle = psText;
};

class TStatusPanels : public TOwnedCollection {
    KVR_CLASS(TStatusPanels, TOwnedCollection)
public:
    explicit TStatusPanels(TStatusBar* owner = nullptr);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const {
        return static_cast<TStatusPanel*>(TCollection::Items(index));
    }

protected:
    void Update(TCollectionItem* item) override;

private:
    TStatusBar* FStatusBar;
};

class TStatusBar : public TCustomControl {
    KVR_CLASS(TStatusBar, TCustomControl)
public:
    explicit TStatusBar(TComponent* AOwner);
    ~TStatusBar() override;

    TStatusPanels* Panels() const { return FPanels; }
    void SetPanels(TStatusPanels* value) { FPanels->Assign(value); }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool value);
    const std::string& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const std::string& value);
    bool SizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool value);
    bool AutoHint() const { return FAutoHint; }
    void SetAutoHint(bool value) { FAutoHint = value; }
    // The screen's status font instead of Font (then Font is not stored).
    bool UseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool value);
    // A panel's area, client coordinates; the last panel reaches the right edge.
    TRect PanelRect(int index) const;
    // Whether the grip shows: asked for, and the form can be sized by its border.
    bool ShowsSizeGrip() const;

    void Paint() override;

    TDrawPanelEvent OnDrawPanel;
    TNotifyEvent OnHint;

protected:
    void WndProc(TMessage& Message) override;

private:
    void DrawPanelFrame(TRect& r, TStatusPanelBevel bevel);
    TStatusPanels* FPanels;
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
    bool FAutoHint = false;
    bool FUseSystemFont = true;
};

#pragma GCC visibility pop
