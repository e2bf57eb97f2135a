// A data module as the designer shows it: a white area with an icon for each component at its
// place on the module, its name below.
#pragma once

#include <string>
#include <vector>

#include "graphics/Graphics.h"

struct TModuleIcon {
    std::string Name;
    int Left = 0; // the icon's top-left corner on the module
    int Top = 0;
};

// Icons are the IDE's default component picture on a 28 x 28 raised button.
TSurface RenderModulePicture(int width, int height, const std::vector<TModuleIcon>& icons);
