#pragma once

#include <string_view>

typedef struct _cairo cairo_t;

namespace platform::detail {

// Text drawn with a shaping library (Pango on HarfBuzz), so that every script
// shows: Greek, Russian and Japanese as well as Latin, right-to-left runs in
// order, combining marks on their letters. The font is the one set on the
// cairo context (cairo_select_font_face: family, weight; cairo_set_font_size),
// with fontconfig's fallbacks for the glyphs it lacks. Text is taken as
// SanitizedText gives it (valid UTF-8, one line).
//
// Every painter that draws text (the picture of a world, the UI screen) calls
// these, so that world labels and UI texts look the same.

struct ShapedTextSize {
    double width = 0.0;    // the advance, in pixels
    double ascent = 0.0;   // above the baseline
    double descent = 0.0;  // below it
};

ShapedTextSize MeasureShapedText(cairo_t* cr, std::string_view text);
// Fills the text with its baseline's left end at the current point.
void ShowShapedText(cairo_t* cr, std::string_view text);
// Adds the text's outlines to the path, the baseline's left end at the current
// point (for a rim stroked under the fill).
void ShapedTextPath(cairo_t* cr, std::string_view text);

// Lets go of Pango's fonts at exit (ReleaseFontCachesAtExit); true when Pango
// drew anything, whose fonts then keep cairo's and fontconfig's caches.
bool ReleaseShapedTextFonts();

}  // namespace platform::detail
