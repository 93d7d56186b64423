#include "platform/forms/Graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <string>

#include <jerror.h>
#include <jpeglib.h>

#include "platform/forms/Form.h"

namespace plat {

namespace {

// Pictures beyond these sizes are rejected rather than allocated: no picture the program shows
// comes near them, and a damaged header must not make us reserve gigabytes.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixelBytes = 256LL * 1024 * 1024;

bool SizeWithinLimits(long long width, long long height) {
    return width <= kMaxSide && height <= kMaxSide && width * height * 4 <= kMaxPixelBytes;
}

// ---- libjpeg glue ---------------------------------------------------------------------------

// libjpeg reports errors through callbacks; ours jump back to the call that started the work
// instead of letting the library print and exit.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void FailJpeg(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    errors->pub.format_message(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings mean damaged data (a truncated stream, a bad Huffman code): decoding on would show grey
// blocks, so they fail like errors. Only the two that concern metadata, not pixels, are let through.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace output
    int code = cinfo->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_ADOBE_XFORM) return;
    FailJpeg(cinfo);
}

void DiscardJpegOutput(j_common_ptr) {}

// The part of a picture to decode into `pixels` (BGRx rows of `width` pixels, packed).
struct DecodeWindow {
    int left, top, width, height;
    std::uint8_t* pixels;
};

// Runs libjpeg over `bytes`: reads the header into width/height and, when `window` is given, decodes
// the picture and stores the window's part of it. Returns an empty string on success, otherwise what
// went wrong. No local with a destructor lives in here, so jumping back from the callbacks is safe.
std::string RunJpeg(const std::vector<unsigned char>& bytes, int& width, int& height, const DecodeWindow* window) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = FailJpeg;
    errors.pub.emit_message = OnJpegMessage;
    errors.pub.output_message = DiscardJpegOutput;
    errors.message[0] = '\0';
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return std::string("JPEG error: ") + errors.message;
    }
    jpeg_create_decompress(&cinfo);
    if (bytes.empty() || bytes.size() > ULONG_MAX) {
        std::snprintf(errors.message, sizeof errors.message, "empty or oversized stream");
        std::longjmp(errors.jump, 1);
    }
    // Older libjpeg versions take a non-const buffer; the data is only read.
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
    if (window) {
        if (!SizeWithinLimits(cinfo.image_width, cinfo.image_height)) {
            std::snprintf(errors.message, sizeof errors.message, "picture too large (%u x %u)", cinfo.image_width,
                          cinfo.image_height);
            std::longjmp(errors.jump, 1);
        }
        if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
            cinfo.jpeg_color_space != JCS_RGB) {
            std::snprintf(errors.message, sizeof errors.message, "unsupported colour space %d",
                          static_cast<int>(cinfo.jpeg_color_space));
            std::longjmp(errors.jump, 1);
        }
#ifdef JCS_EXTENSIONS
        cinfo.out_color_space = JCS_EXT_BGRX;  // libjpeg-turbo writes our layout directly
#else
        cinfo.out_color_space = JCS_RGB;
#endif
        jpeg_start_decompress(&cinfo);
        const int components = cinfo.output_components;
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    cinfo.output_width * components, 1);
        while (cinfo.output_scanline < cinfo.output_height) {
            const int sourceRow = static_cast<int>(cinfo.output_scanline);
            jpeg_read_scanlines(&cinfo, row, 1);
            if (sourceRow < window->top || sourceRow >= window->top + window->height) continue;
            const JSAMPLE* from = row[0] + static_cast<std::size_t>(window->left) * components;
            std::uint8_t* to = window->pixels + static_cast<std::size_t>(sourceRow - window->top) * window->width * 4;
            for (int i = 0; i < window->width; ++i, from += components, to += 4) {
                if (components == 4) {  // BGRX
                    to[0] = from[0], to[1] = from[1], to[2] = from[2];
                } else {  // RGB
                    to[0] = from[2], to[1] = from[1], to[2] = from[0];
                }
                to[3] = 0;
            }
        }
        jpeg_finish_decompress(&cinfo);  // also reports damage after the last scan line
    }
    jpeg_destroy_decompress(&cinfo);
    return std::string();
}

// The rectangle where a width x height picture drawn at (x, y) overlaps the target, in the picture's
// own coordinates; empty when it misses the target.
struct Overlap {
    int left, top, width, height;
};

Overlap Clip(int pictureWidth, int pictureHeight, int x, int y, int targetWidth, int targetHeight) {
    long long left = std::max<long long>(0, -static_cast<long long>(x));
    long long top = std::max<long long>(0, -static_cast<long long>(y));
    long long right = std::min<long long>(pictureWidth, static_cast<long long>(targetWidth) - x);
    long long bottom = std::min<long long>(pictureHeight, static_cast<long long>(targetHeight) - y);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

// ---- resampling -----------------------------------------------------------------------------

// For every target position along one axis: which source positions contribute and how much.
struct AxisTaps {
    std::vector<int> first;        // per target position: first source position
    std::vector<int> count;        // per target position: number of source positions
    std::vector<std::size_t> at;   // per target position: where its weights start in `weights`
    std::vector<float> weights;    // sum to 1 for each target position
};

AxisTaps MakeTaps(int sourceSize, int targetSize) {
    AxisTaps taps;
    const double ratio = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        taps.at.push_back(taps.weights.size());
        if (ratio <= 1.0) {
            // Enlarging: linear between the two nearest source centres, clamped at the edges.
            double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, sourceSize - 1.0);
            int low = static_cast<int>(centre);
            double fraction = centre - low;
            taps.first.push_back(low);
            if (low + 1 < sourceSize && fraction > 0.0) {
                taps.count.push_back(2);
                taps.weights.push_back(static_cast<float>(1.0 - fraction));
                taps.weights.push_back(static_cast<float>(fraction));
            } else {
                taps.count.push_back(1);
                taps.weights.push_back(1.0f);
            }
        } else {
            // Shrinking: the average over the source span the target position covers.
            double begin = i * ratio, end = (i + 1) * ratio;
            int low = static_cast<int>(begin);
            int high = std::min(sourceSize, static_cast<int>(std::ceil(end)));
            taps.first.push_back(low);
            taps.count.push_back(high - low);
            for (int s = low; s < high; ++s) {
                double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
                taps.weights.push_back(static_cast<float>(covered / ratio));
            }
        }
    }
    return taps;
}

}  // namespace

// ---- TJPEGImage -----------------------------------------------------------------------------

void TJPEGImage::LoadFromBytes(const unsigned char* data, std::size_t size) {
    bytes_.assign(data, data + size);
    width_ = height_ = 0;
    int width = 0, height = 0;
    if (RunJpeg(bytes_, width, height, nullptr).empty()) {
        width_ = width;
        height_ = height;
    }
}

void TJPEGImage::Assign(const TPicture& picture) {
    std::shared_ptr<TGraphic> graphic = picture.Graphic();
    auto* jpeg = dynamic_cast<const TJPEGImage*>(graphic.get());
    if (!jpeg) {
        const char* kind = !graphic ? "nil" : dynamic_cast<const TBitmap*>(graphic.get()) ? "TBitmap" : "TGraphic";
        throw EInvalidGraphic(std::string("Cannot assign a ") + kind + " to a TJPEGImage");
    }
    if (jpeg != this) {
        bytes_ = jpeg->bytes_;
        width_ = jpeg->width_;
        height_ = jpeg->height_;
    }
}

void TJPEGImage::DrawOn(TBitmap& target, int x, int y) const {
    if (width_ <= 0 || height_ <= 0) throw EInvalidGraphic("JPEG error: the stream holds no readable picture");
    const Overlap part = Clip(width_, height_, x, y, target.Width(), target.Height());
    // Decode into a side buffer first, so a stream that turns out damaged leaves the target as it was.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(part.width) * part.height * 4);
    const DecodeWindow window{part.left, part.top, part.width, part.height, pixels.data()};
    int width = 0, height = 0;
    std::string failure = RunJpeg(bytes_, width, height, &window);
    if (failure.empty() && (width != width_ || height != height_)) failure = "JPEG error: header changed";
    if (!failure.empty()) throw EInvalidGraphic(failure);
    for (int row = 0; row < part.height; ++row)
        std::memcpy(target.ScanLine(y + part.top + row) + static_cast<std::size_t>(x + part.left) * 4,
                    pixels.data() + static_cast<std::size_t>(row) * part.width * 4,
                    static_cast<std::size_t>(part.width) * 4);
}

// ---- TBitmap --------------------------------------------------------------------------------

void TBitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (!SizeWithinLimits(width, height))
        throw EInvalidGraphic("Bitmap too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    width_ = width;
    height_ = height;
}

void TBitmap::DrawOn(TBitmap& target, int x, int y) const {
    if (&target == this) {
        const TBitmap copy = *this;
        copy.DrawOn(target, x, y);
        return;
    }
    const Overlap part = Clip(width_, height_, x, y, target.Width(), target.Height());
    for (int row = 0; row < part.height; ++row)
        std::memcpy(target.ScanLine(y + part.top + row) + static_cast<std::size_t>(x + part.left) * 4,
                    ScanLine(part.top + row) + static_cast<std::size_t>(part.left) * 4,
                    static_cast<std::size_t>(part.width) * 4);
}

// ---- StretchBitmap --------------------------------------------------------------------------

void StretchBitmap(const TBitmap& source, TBitmap& target) {
    const int sourceWidth = source.Width(), sourceHeight = source.Height();
    const int targetWidth = target.Width(), targetHeight = target.Height();
    if (sourceWidth <= 0 || sourceHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return;

    const AxisTaps across = MakeTaps(sourceWidth, targetWidth);
    const AxisTaps down = MakeTaps(sourceHeight, targetHeight);

    // Horizontal pass into floats (every source row, target width), then the vertical pass.
    std::vector<float> rows(static_cast<std::size_t>(sourceHeight) * targetWidth * 3);
    for (int sy = 0; sy < sourceHeight; ++sy) {
        const std::uint8_t* in = source.ScanLine(sy);
        float* out = &rows[static_cast<std::size_t>(sy) * targetWidth * 3];
        for (int tx = 0; tx < targetWidth; ++tx) {
            float sum[3] = {0, 0, 0};
            for (int k = 0; k < across.count[tx]; ++k) {
                const std::uint8_t* pixel = in + static_cast<std::size_t>(across.first[tx] + k) * 4;
                const float w = across.weights[across.at[tx] + k];
                for (int c = 0; c < 3; ++c) sum[c] += w * pixel[c];
            }
            for (int c = 0; c < 3; ++c) out[tx * 3 + c] = sum[c];
        }
    }
    for (int ty = 0; ty < targetHeight; ++ty) {
        std::uint8_t* out = target.ScanLine(ty);
        for (int tx = 0; tx < targetWidth; ++tx) {
            float sum[3] = {0, 0, 0};
            for (int k = 0; k < down.count[ty]; ++k) {
                const float* pixel = &rows[(static_cast<std::size_t>(down.first[ty] + k) * targetWidth + tx) * 3];
                const float w = down.weights[down.at[ty] + k];
                for (int c = 0; c < 3; ++c) sum[c] += w * pixel[c];
            }
            for (int c = 0; c < 3; ++c) out[tx * 4 + c] = static_cast<std::uint8_t>(std::clamp(std::lround(sum[c]), 0L, 255L));
            out[tx * 4 + 3] = 0;
        }
    }
}

// ---- TImage ---------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TComponent(owner) {
    if (auto* form = dynamic_cast<TForm*>(owner)) form->AddImage(this);
}

void TImage::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    if (auto* form = dynamic_cast<TForm*>(Owner())) form->Invalidate();
}

}  // namespace plat
