#include "platform/wayland/boxpicture/wayland_boxpicture.h"

#include <pango/pangocairo.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/system/Cp1250.h"

namespace plat::wayland {

namespace {

// Logical pixels, as the X11 box's.
const int kMargin = 16;
const int kIconSize = 32;
const int kButtonWidth = 88;
const int kButtonHeight = 28;
const int kMinWidth = 240;
const int kLineGap = 2;      // between the text's lines, as the X11 box's line height adds
const int kCaptionPad = 8;   // above and below the caption in its band
// No output is larger; a text beyond it is cut rather than asking for gigabytes of pixels.
const int kMaxLogicalSize = 4096;
// No output has a larger buffer scale; past it the picture would exceed cairo's 32767 pixels.
const double kMaxScale = 4;

// The X11 box's font, at the desktop's usual 96 dots per inch (10 points: 13 1/3 pixels).
const char kFont[] = "DejaVu Sans, sans 10";
const double kDpi = 96;

const unsigned kBackground = 0xF0F0F0, kCaptionBand = 0xFFFFFF, kFrame = 0x7A7A7A, kText = 0x000000,
               kButtonFace = 0xE1E1E1, kWhite = 0xFFFFFF, kInformation = 0x1E64C8, kError = 0xC42B1C;

// The box's text as the X11 box shows it: carriage returns dropped (so "\r\n" ends a line too),
// and NULs, which would not be valid text for pango.
std::string ToUtf8(const AnsiString& text) {
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (char c : text) {
        if (c == '\r' || c == '\0') continue;
        const char16_t u = Cp1250ToCodePoint(static_cast<unsigned char>(c));
        if (u < 0x80) {
            utf8 += static_cast<char>(u);
        } else if (u < 0x800) {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (u >> 12));
            utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

struct Unref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
struct FontDescriptionFree {
    void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
};
struct CairoDestroy {
    void operator()(cairo_t* p) const { cairo_destroy(p); }
};
struct FontOptionsDestroy {
    void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};

// One line of text, measured in logical pixels from the start of its baseline. Its extent is the
// union of its ink and its advance, so neither an overhanging glyph nor trailing space is cut.
struct Line {
    std::unique_ptr<PangoLayout, Unref> layout;
    int left = 0, right = 0;  // from the pen's start
    PangoRectangle ink{};     // from the layout's top-left

    Line(PangoContext* context, const std::string& utf8, const PangoFontDescription* font)
        : layout(pango_layout_new(context)) {
        pango_layout_set_font_description(layout.get(), font);
        pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
        pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
        PangoRectangle logical{};
        pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
        left = ink.width ? std::min(logical.x, ink.x) : logical.x;
        right = ink.width ? std::max(logical.x + logical.width, ink.x + ink.width) : logical.x + logical.width;
    }

    int Width() const { return right - left; }
    int MissingGlyphs() const { return pango_layout_get_unknown_glyphs_count(layout.get()); }

    // Draws with its baseline starting at (x, baseline), as Xft draws a string.
    void Draw(cairo_t* cr, double x, double baseline) const {
        cairo_move_to(cr, x, baseline);
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout.get(), 0));
    }
};

// A font's ascent and descent in whole logical pixels, rounded up as Xft's are.
struct Metrics {
    int ascent = 0, descent = 0;
};

Metrics MetricsOf(PangoContext* context, const PangoFontDescription* font) {
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
    Metrics m{PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics)),
              PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics))};
    pango_font_metrics_unref(metrics);
    return m;
}

std::vector<std::string> Lines(const std::string& utf8) {
    std::vector<std::string> lines(1);
    for (char c : utf8) {
        if (c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    return lines;
}

void SetColor(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// A rectangle in logical pixels, its edges moved to the nearest whole buffer pixels: at a
// fractional scale a one-pixel frame stays one sharp line instead of a blurred pair.
void SnappedRectangle(cairo_t* cr, double x, double y, double width, double height) {
    double left = x, top = y, right = x + width, bottom = y + height;
    cairo_user_to_device(cr, &left, &top);
    cairo_user_to_device(cr, &right, &bottom);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, std::round(left), std::round(top), std::round(right) - std::round(left),
                    std::round(bottom) - std::round(top));
    cairo_restore(cr);
}

void FillRect(cairo_t* cr, unsigned rgb, double x, double y, double width, double height) {
    SetColor(cr, rgb);
    SnappedRectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

// `size` logical pixels, or a few more, such that at `scale` they are whole buffer pixels (at 1.25
// a multiple of 4, at 1.5 of 2): a compositor then shows the buffer one pixel to one, where a box
// a fraction of a pixel larger would have a row or a column of it lost or doubled.
int WholeAtScale(int size, double scale) {
    for (int more = 0; more < 24; ++more) {
        const double pixels = (size + more) * scale;
        if (std::abs(pixels - std::round(pixels)) < 1e-6) return size + more;
    }
    return size;
}

// A length in logical pixels at `scale`, in whole buffer pixels.
int Scaled(double logical, double scale) { return static_cast<int>(std::lround(logical * scale)); }

}  // namespace

BoxPicture DrawBox(const AnsiString& text, const AnsiString& caption, unsigned flags, double scale) {
    scale = std::isfinite(scale) ? std::clamp(scale, 1.0, kMaxScale) : 1.0;
    const unsigned icon = flags & 0xF0;
    const bool hasIcon = icon == MB_ICONINFORMATION || icon == MB_ICONERROR;

    // Text laid out in logical pixels: metrics unhinted and glyph positions unrounded, so the
    // layout is the same at every scale and only the drawing gets finer.
    std::unique_ptr<PangoContext, Unref> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    pango_cairo_context_set_resolution(context.get(), kDpi);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    std::unique_ptr<cairo_font_options_t, FontOptionsDestroy> options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context.get(), options.get());

    std::unique_ptr<PangoFontDescription, FontDescriptionFree> font(pango_font_description_from_string(kFont));
    std::unique_ptr<PangoFontDescription, FontDescriptionFree> bold(pango_font_description_copy(font.get()));
    pango_font_description_set_weight(bold.get(), PANGO_WEIGHT_BOLD);

    const Metrics textMetrics = MetricsOf(context.get(), font.get());
    const Metrics titleMetrics = MetricsOf(context.get(), bold.get());
    const int lineHeight = textMetrics.ascent + textMetrics.descent + kLineGap;

    std::vector<Line> body;
    for (const std::string& line : Lines(ToUtf8(text))) body.emplace_back(context.get(), line, font.get());
    // The caption is one line: a title bar would not break it either.
    std::string captionUtf8 = ToUtf8(caption);
    std::replace(captionUtf8.begin(), captionUtf8.end(), '\n', ' ');
    const Line title(context.get(), captionUtf8, bold.get());
    const Line ok(context.get(), "OK", font.get());
    const Line mark(context.get(), icon == MB_ICONERROR ? "\xC3\x97" : "i", bold.get());  // × or i

    int textWidth = 0;
    for (const Line& line : body) textWidth = std::max(textWidth, line.Width());
    const int captionBand = 1 + kCaptionPad + titleMetrics.ascent + titleMetrics.descent + kCaptionPad;
    const int textLeft = kMargin + (hasIcon ? kIconSize + kMargin : 0);
    const int textTop = captionBand + kMargin;
    const int textHeight = std::max(static_cast<int>(body.size()) * lineHeight, hasIcon ? kIconSize : 0);
    int width = std::max({textLeft + textWidth + kMargin, kMargin + title.Width() + kMargin,
                          kButtonWidth + 2 * kMargin, kMinWidth});
    int height = textTop + textHeight + kMargin + kButtonHeight + kMargin;
    width = WholeAtScale(std::min(width, kMaxLogicalSize), scale);
    height = WholeAtScale(std::min(height, kMaxLogicalSize), scale);
    const int buttonX = (width - kButtonWidth) / 2;
    const int buttonY = height - kMargin - kButtonHeight;

    BoxPicture picture;
    picture.scale = scale;
    picture.logicalWidth = width;
    picture.logicalHeight = height;
    picture.width = Scaled(width, scale);
    picture.height = Scaled(height, scale);
    // Exactly the buffer: its sides are the logical ones times these, rounded as the button's
    // edges are (SnappedRectangle), so the button is where `okButton` says.
    const double sx = static_cast<double>(picture.width) / width, sy = static_cast<double>(picture.height) / height;
    const int okX = Scaled(buttonX, sx), okY = Scaled(buttonY, sy);
    picture.okButton = {okX, okY, Scaled(buttonX + kButtonWidth, sx) - okX, Scaled(buttonY + kButtonHeight, sy) - okY};
    picture.missingGlyphs = title.MissingGlyphs();
    for (const Line& line : body) picture.missingGlyphs += line.MissingGlyphs();
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, 0);

    // Cairo's ARGB32 is wl_shm's ARGB8888: premultiplied, one native 32-bit word a pixel.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width);
    std::vector<unsigned char> padded;
    unsigned char* data = reinterpret_cast<unsigned char*>(picture.pixels.data());
    if (stride != picture.width * 4) {
        padded.assign(static_cast<size_t>(stride) * picture.height, 0);
        data = padded.data();
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, picture.width, picture.height, stride));
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), sx, sy);
    // The lines now render for the scaled surface: sharp glyphs, each line still starting at the
    // same logical place.
    pango_cairo_update_context(cr.get(), context.get());
    for (const Line& line : body) pango_layout_context_changed(line.layout.get());
    for (const Line* line : {&title, &ok, &mark}) pango_layout_context_changed(line->layout.get());

    // Frame, caption band, body.
    FillRect(cr.get(), kFrame, 0, 0, width, height);
    FillRect(cr.get(), kCaptionBand, 1, 1, width - 2, captionBand - 1);
    FillRect(cr.get(), kBackground, 1, captionBand, width - 2, height - captionBand - 1);

    // Everything else stays inside the frame whatever the text.
    SnappedRectangle(cr.get(), 1, 1, width - 2, height - 2);
    cairo_clip(cr.get());

    SetColor(cr.get(), kText);
    title.Draw(cr.get(), kMargin, 1 + kCaptionPad + titleMetrics.ascent);

    if (hasIcon) {
        const double cx = kMargin + kIconSize / 2.0, cy = textTop + kIconSize / 2.0;
        SetColor(cr.get(), icon == MB_ICONERROR ? kError : kInformation);
        cairo_arc(cr.get(), cx, cy, kIconSize / 2.0, 0, 2 * G_PI);
        cairo_fill(cr.get());
        // The mark centred by its ink, not by its line: an "i" has no descent to balance.
        SetColor(cr.get(), kWhite);
        cairo_move_to(cr.get(), cx - mark.ink.x - mark.ink.width / 2.0, cy - mark.ink.y - mark.ink.height / 2.0);
        pango_cairo_show_layout(cr.get(), mark.layout.get());
    }

    SetColor(cr.get(), kText);
    int baseline = textTop + textMetrics.ascent;
    for (const Line& line : body) {
        line.Draw(cr.get(), textLeft, baseline);
        baseline += lineHeight;
    }

    FillRect(cr.get(), kFrame, buttonX, buttonY, kButtonWidth, kButtonHeight);
    FillRect(cr.get(), kButtonFace, buttonX + 1, buttonY + 1, kButtonWidth - 2, kButtonHeight - 2);
    SetColor(cr.get(), kText);
    ok.Draw(cr.get(), buttonX + (kButtonWidth - ok.Width()) / 2 - ok.left,
            buttonY + (kButtonHeight + textMetrics.ascent - textMetrics.descent) / 2);

    cairo_surface_flush(surface.get());
    if (!padded.empty()) {
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(reinterpret_cast<const uint32_t*>(padded.data() + static_cast<size_t>(y) * stride),
                        picture.width, picture.pixels.begin() + static_cast<size_t>(y) * picture.width);
    }
    return picture;
}

bool KeyClosesBox(std::uint32_t keysym) {
    return keysym == XKB_KEY_Return || keysym == XKB_KEY_KP_Enter || keysym == XKB_KEY_Escape ||
           keysym == XKB_KEY_space;
}

}  // namespace plat::wayland
