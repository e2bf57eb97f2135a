// The platform's Clipbrd unit: one in-process clipboard shared by every control of the process.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include <string>

#include "classes/Persistent.h"

enum : unsigned { CF_TEXT = 1 };

class TClipboard : public TPersistent {
    KVR_CLASS(TClipboard, TPersistent)
public:
    std::string AsText() const { return FText; }
    void SetAsText(const std::string& text);
    bool HasFormat(unsigned format) const { return format == CF_TEXT && FHasText; }
    void Clear();
    // Open/Close nest as on the platform; the in-process clipboard needs no locking.
    void Open() { ++FOpenCount; }
    void Close() {
        if (FOpenCount > 0) --FOpenCount;
    }
    // Bumped on every change, so tests and controls can tell that the clipboard was written.
    unsigned ChangeCount() const { return FChangeCount; }

private:
    std::string FText;
    bool FHasText = false;
    int FOpenCount = 0;
    unsigned FChangeCount = 0;
};

// The process's clipboard, created on first use.
TClipboard* Clipboard();

#pragma GCC visibility pop
