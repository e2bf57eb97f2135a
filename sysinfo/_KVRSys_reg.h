// The package's Register: palette, About property, component and set editors.
#pragma once
