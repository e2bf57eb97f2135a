// The built-in demo form of kvride: a label with a two-part hint and a bold font, an edit, a
// memo, a button, an image holding a small bitmap made here, and a shape with a hatched brush,
// on a form with its own border icons and font.
#pragma once

#include <string>

#include "Designer.h"

// The form text (the image's picture is filled in by OpenDemoForm).
const std::string& DemoFormText();
// A 32 x 32 bitmap: a blue-to-white ramp with a yellow disc and a dark frame. Caller owns it.
TBitmap* CreateDemoBitmap();
// The demo form in a designer, its image holding CreateDemoBitmap's picture. Raises
// EClassNotFound naming the class when a control class of the form is not available.
TDesignerRef OpenDemoForm();
