// Draws the program's built-in pictures: the emblems shown by the settings and preview forms, the
// plain navy picture, and the application icon. Shapes are described in a 282 x 282 emblem space and
// rendered with 8 x 8 supersampling, so every edge is anti-aliased.
//
// Build and run from this folder (writes into the parent resources/ folder):
//   g++ -std=c++17 -O2 make_pictures.cpp -ljpeg -o /tmp/make_pictures && /tmp/make_pictures ..

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kSize = 282;
constexpr int kIconSize = 48;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};
constexpr Rgb kNavy{0x10, 0x1C, 0x4A};
constexpr Rgb kPaleYellow{0xF4, 0xE9, 0xA8};
constexpr Rgb kBlack{0, 0, 0};

using Shape = std::function<bool(double x, double y)>;
using Polygon = std::vector<std::pair<double, double>>;

Shape Disc(double cx, double cy, double r) {
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Shape Ring(double cx, double cy, double inner, double outer) {
    return [=](double x, double y) {
        double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 >= inner * inner && d2 <= outer * outer;
    };
}

Shape Rect(double left, double top, double right, double bottom) {
    return [=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape Minus(Shape a, Shape b) {
    return [=](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Union(std::vector<Shape> parts) {
    return [=](double x, double y) {
        for (const auto& part : parts)
            if (part(x, y)) return true;
        return false;
    };
}

// Even-odd rule, which is exact for the simple polygons drawn here.
Shape Filled(Polygon points) {
    return [=](double x, double y) {
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            auto [xi, yi] = points[i];
            auto [xj, yj] = points[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

// A five-pointed star with one point straight up (y grows downwards).
Shape Star(double cx, double cy, double outer, double inner) {
    Polygon points;
    for (int i = 0; i < 10; ++i) {
        double angle = -kPi / 2 + i * kPi / 5;
        double r = i % 2 == 0 ? outer : inner;
        points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return Filled(points);
}

// A tapering sun ray pointing outwards at `angle`.
Shape Ray(double cx, double cy, double angle, double from, double to, double halfWidth) {
    double c = std::cos(angle), s = std::sin(angle);
    auto at = [&](double along, double across) {
        return std::make_pair(cx + along * c - across * s, cy + along * s + across * c);
    };
    return Filled({at(from, -halfWidth), at(to, 0), at(from, halfWidth)});
}

struct Layer {
    Shape shape;
    Rgb colour;
};

// Emblem 1: a crescent moon opening to the upper right with a star in its hollow and a small star
// below it; deliberately lopsided so a flipped or turned picture is easy to spot.
std::vector<Layer> MoonAndStar(bool withRing, bool withSmallStar = true) {
    std::vector<Layer> layers;
    if (withRing) layers.push_back({Ring(141, 141, 119, 124), kPaleYellow});
    layers.push_back({Minus(Disc(128, 150, 80), Disc(163, 124, 67)), kPaleYellow});
    layers.push_back({Star(180, 110, 27, 11), kPaleYellow});
    if (withSmallStar) layers.push_back({Star(222, 152, 11, 4.5), kPaleYellow});
    return layers;
}

// Emblem 2: a sun with long and short rays and the letter L cut out of its disc.
std::vector<Layer> SunWithL() {
    std::vector<Layer> layers;
    layers.push_back({Ring(141, 141, 119, 124), kPaleYellow});
    std::vector<Shape> rays;
    for (int i = 0; i < 16; ++i) {
        bool longRay = i % 2 == 0;
        rays.push_back(Ray(141, 141, i * kPi / 8 - kPi / 2, 66, longRay ? 110 : 92, longRay ? 8 : 6));
    }
    layers.push_back({Union(rays), kPaleYellow});
    layers.push_back({Disc(141, 141, 58), kPaleYellow});
    layers.push_back({Union({Rect(115, 106, 134, 172), Rect(115, 153, 170, 172)}), kNavy});
    return layers;
}

// Colour of one output pixel: every layer blended by its 8 x 8 sample coverage. `scale` maps
// output pixels to emblem units around the emblem's centre.
Rgb Shade(const std::vector<Layer>& layers, Rgb background, int px, int py, double scale, double outCentre) {
    constexpr int kSamples = 8;
    Rgb colour = background;
    for (const auto& layer : layers) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                double x = 141 + (px + (sx + 0.5) / kSamples - outCentre) * scale;
                double y = 141 + (py + (sy + 0.5) / kSamples - outCentre) * scale;
                if (layer.shape(x, y)) ++hits;
            }
        double a = hits / double(kSamples * kSamples);
        colour = {colour.r + (layer.colour.r - colour.r) * a, colour.g + (layer.colour.g - colour.g) * a,
                  colour.b + (layer.colour.b - colour.b) * a};
    }
    return colour;
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))); }

std::vector<std::uint8_t> RenderRgb(const std::vector<Layer>& layers, Rgb background) {
    std::vector<std::uint8_t> rgb(kSize * kSize * 3);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgb c = Shade(layers, background, x, y, 1.0, kSize / 2.0);
            std::uint8_t* p = &rgb[(y * kSize + x) * 3];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b);
        }
    return rgb;
}

// Baseline JFIF, YCbCr, quality 90, no chroma subsampling so the thin yellow edges stay clean.
bool WriteJpeg(const std::string& path, const std::vector<std::uint8_t>& rgb) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = kSize;
    cinfo.image_height = kSize;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i) {
        cinfo.comp_info[i].h_samp_factor = 1;
        cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[cinfo.next_scanline * kSize * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One 48 x 48, 32-bit image: the moon and star inside a thin ring on a navy disc whose rim fades out in the alpha
// channel, stored as .ico files hold it (BITMAPINFOHEADER of double height, bottom-up BGRA rows,
// then the 1-bit AND mask with 32-bit aligned rows).
bool WriteIcon(const std::string& path) {
    constexpr double kCentre = kIconSize / 2.0;
    constexpr double kRadius = kIconSize / 2.0 - 0.5;
    const double scale = 112.0 / kRadius;  // the emblem's content fits within 112 units of its centre
    std::vector<Layer> emblem = MoonAndStar(false, false);  // the small star would be a speck here
    emblem.insert(emblem.begin(), {Ring(141, 141, 101, 106), kPaleYellow});
    Shape disc = Disc(kCentre, kCentre, kRadius);

    std::vector<std::uint8_t> bgra(kIconSize * kIconSize * 4);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            constexpr int kSamples = 16;
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (disc(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++hits;
            Rgb c = Shade(emblem, kNavy, x, y, scale, kCentre);
            std::uint8_t* p = &bgra[((kIconSize - 1 - y) * kIconSize + x) * 4];  // bottom-up
            p[0] = Byte(c.b), p[1] = Byte(c.g), p[2] = Byte(c.r);
            p[3] = Byte(255.0 * hits / (kSamples * kSamples));
        }

    constexpr int kMaskStride = ((kIconSize + 31) / 32) * 4;
    std::vector<std::uint8_t> mask(kMaskStride * kIconSize, 0);
    for (int row = 0; row < kIconSize; ++row)
        for (int x = 0; x < kIconSize; ++x)
            if (bgra[(row * kIconSize + x) * 4 + 3] == 0) mask[row * kMaskStride + x / 8] |= 0x80 >> (x % 8);

    const std::uint32_t imageSize = 40 + static_cast<std::uint32_t>(bgra.size() + mask.size());
    std::vector<std::uint8_t> out;
    Put16(out, 0), Put16(out, 1), Put16(out, 1);                   // ICONDIR: reserved, icon, 1 image
    out.push_back(kIconSize), out.push_back(kIconSize);             // ICONDIRENTRY
    out.push_back(0), out.push_back(0);                             // no palette, reserved
    Put16(out, 1), Put16(out, 32), Put32(out, imageSize), Put32(out, 6 + 16);
    Put32(out, 40), Put32(out, kIconSize), Put32(out, kIconSize * 2);  // BITMAPINFOHEADER
    Put16(out, 1), Put16(out, 32), Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(bgra.size() + mask.size()));
    Put32(out, 0), Put32(out, 0), Put32(out, 0), Put32(out, 0);
    out.insert(out.end(), bgra.begin(), bgra.end());
    out.insert(out.end(), mask.begin(), mask.end());

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = WriteJpeg(dir + "/Form1_Image1.jpg", RenderRgb(MoonAndStar(true), kNavy)) &&
              WriteJpeg(dir + "/Form1_Image2.jpg", RenderRgb(SunWithL(), kNavy)) &&
              WriteJpeg(dir + "/Form1_Image3.jpg", RenderRgb({}, kNavy)) &&
              WriteJpeg(dir + "/Form3_Image1.jpg", RenderRgb(MoonAndStar(false), kBlack)) &&
              WriteIcon(dir + "/Lumiko.ico");
    if (!ok) {
        std::fprintf(stderr, "make_pictures: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
