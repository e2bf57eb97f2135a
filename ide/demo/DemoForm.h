// The built-in demo form of kvride: a label with a two-part hint and a bold font, an edit, a
// memo, a button, an image holding a small bitmap made here, and a shape with a hatched brush,
// on a form with its own border icons and font; with the system-information packages loaded,
// a memory component too.
#pragma once

#include <string>
#include <vector>

#include "Designer.h"

// The form text (the image's picture is filled in by OpenDemoForm). A component whose class
// is not registered is left out; a platform class left out is added to `missing`.
std::string DemoFormText(std::vector<std::string>* missing = nullptr);
// A 32 x 32 bitmap: a blue-to-white ramp with a yellow disc and a dark frame. Caller owns it.
TBitmap* CreateDemoBitmap();
// The same picture as a 32 x 32 icon. Caller owns it.
TIcon* CreateDemoIcon();
// The demo form in a designer, its image holding CreateDemoBitmap's picture and the form's
// icon CreateDemoIcon's.
TDesignerRef OpenDemoForm(std::vector<std::string>* missing = nullptr);
