// Shaped text on Pango. Problem: cairo's own text calls take one font and no
// shaping, so a label in Japanese drew empty boxes and one in a script that
// joins letters drew them apart. Assumptions: the painters set the font on the
// cairo context as before (family, weight, size); text arrives sanitised.
// Algorithm: a Pango layout per call on the context's font options (grey
// antialiasing, no hinting, so that a scene gives the same bytes on the same
// machine), the family and weight read back from the context's font face and
// the size from its font matrix; Pango finds fallback fonts through
// fontconfig. Data: nothing kept between calls but Pango's own font caches.
#include "platform/picture/detail/shaped_text.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <memory>
#include <string>

namespace platform::detail {
namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Our own font map rather than Pango's per-thread default, so that it can be
// let go of at exit (ReleaseShapedTextFonts) before cairo's caches are freed.
PangoFontMap*& FontMap() {
    static PangoFontMap* map = nullptr;
    return map;
}

// A layout of the text in the context's current font. Pango measures in its
// own units; sizes here are pixels of the surface under the identity matrix.
Layout MakeLayout(cairo_t* cr, std::string_view text) {
    if (FontMap() == nullptr) FontMap() = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(FontMap());
    pango_cairo_update_context(cr, context);
    Layout layout(pango_layout_new(context));
    g_object_unref(context);  // the layout holds it
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr, options);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout.get());

    cairo_matrix_t matrix;
    cairo_get_font_matrix(cr, &matrix);
    const double size = std::hypot(matrix.xx, matrix.yx);
    cairo_font_face_t* face = cairo_get_font_face(cr);
    const char* family = "DejaVu Sans";
    bool bold = false;
    if (face != nullptr && cairo_font_face_get_type(face) == CAIRO_FONT_TYPE_TOY) {
        const char* set = cairo_toy_font_face_get_family(face);
        if (set != nullptr && *set != '\0') family = set;
        bold = cairo_toy_font_face_get_weight(face) == CAIRO_FONT_WEIGHT_BOLD;
    }
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, (size > 0.0 ? size : 1.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

double Baseline(PangoLayout* layout) {
    return static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
}

// Moves to the layout's top left for a baseline at the current point; the
// current point is left where the text ends, as cairo's own calls leave it.
template <class Draw>
void AtBaseline(cairo_t* cr, std::string_view text, Draw draw) {
    if (text.empty()) return;
    double x = 0.0;
    double y = 0.0;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x, &y);
    Layout layout = MakeLayout(cr, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    cairo_move_to(cr, x, y - Baseline(layout.get()));
    draw(layout.get());
    cairo_move_to(cr, x + static_cast<double>(logical.width) / PANGO_SCALE, y);
}

}  // namespace

ShapedTextSize MeasureShapedText(cairo_t* cr, std::string_view text) {
    Layout layout = MakeLayout(cr, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    ShapedTextSize size;
    size.width = static_cast<double>(logical.width) / PANGO_SCALE;
    size.ascent = Baseline(layout.get());
    size.descent = static_cast<double>(logical.height) / PANGO_SCALE - size.ascent;
    return size;
}

bool ReleaseShapedTextFonts() {
    if (FontMap() == nullptr) return false;
    // The map's own caches hold fonts, and through them the map itself.
    if (PANGO_IS_FC_FONT_MAP(FontMap())) pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(FontMap()));
    g_object_unref(FontMap());
    FontMap() = nullptr;
    return true;
}

void ShowShapedText(cairo_t* cr, std::string_view text) {
    AtBaseline(cr, text, [cr](PangoLayout* layout) { pango_cairo_show_layout(cr, layout); });
}

void ShapedTextPath(cairo_t* cr, std::string_view text) {
    AtBaseline(cr, text, [cr](PangoLayout* layout) { pango_cairo_layout_path(cr, layout); });
}

}  // namespace platform::detail
