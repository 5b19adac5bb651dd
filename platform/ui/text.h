#pragma once

#include <string>

#include "platform/core/reflection.h"
#include "platform/ui/ui_graphic.h"

namespace platform {

// A text label of the retained UI toolkit: a graphic that shows a string at a
// font size in points, in its colour (black unless set). Gameplay writes
// `text`; pictures draw the string inside the label's rectangle. The label
// builds no mesh of its own (its glyphs are the renderer's), but it is a
// graphic like the others: coloured, tinted by cross-fades and groups, and hit
// by the pointer over its rectangle when it is a raycast target.
class Text : public UiGraphic {
  public:
    std::string text;
    int fontSize = 14;

    Text() { color_ = Color::Black(); }

    void OnRebuildGeometry(MeshBuilder& /*mesh*/) override {}

    static void Describe(TypeBuilder& t) {
        // The label's own values first, as traces have always shown them.
        t.Field("text", &Text::text).Field("fontSize", &Text::fontSize);
        UiGraphic::Describe(t);
    }
};

}  // namespace platform
