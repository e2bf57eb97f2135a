// The dialogs of the platform's font, picture and colour editors: small modal forms built in
// code, each living for one call. They return true for OK, with the result in the argument;
// Cancel (or closing the dialog) returns false and leaves the argument as it was.
//
// The font dialog's controls: edFace (face name) with the list lbFaces, edSize (points),
// cbBold, cbItalic, cbUnderline, cbStrikeOut, edColor (an identifier or a number), btnOK,
// btnCancel. A face left empty, a size that is not 1 to 1638, or a colour that is neither an
// identifier nor a number raises EPropertyError / EConvertError after OK, and nothing is
// written. The picture dialog's: edPath (a file path, typed), btnLoad, btnClear, lblInfo
// (what the picture holds, or why loading failed), btnOK, btnCancel.
#pragma once

// The platform's interface, seen by every library (packages hide their own by default).
#pragma GCC visibility push(default)

#include "designintf/PropEdits.h"

bool ExecuteFontEditor(TFont* font);
bool ExecutePictureEditor(TPicture* picture);
bool ExecuteColorEditor(TColor& color);

namespace kvr_detail {
// The dialogs above, as the property editors use them unless SetDesignDialogs replaces them.
TDesignDialogs PlatformDesignDialogs();
} // namespace kvr_detail

#pragma GCC visibility pop
