// Pictures: a JPEG image as held by a form description, a 32-bit bitmap with scan lines, a picture
// holder and the picture component that shows one on a form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/Component.h"
#include "platform/forms/Exceptions.h"

namespace plat {

class TBitmap;

class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Draws the picture onto `target` with its top-left corner at (x, y), unscaled.
    virtual void DrawOn(TBitmap& target, int x, int y) const = 0;
};

// A JPEG image: holds the compressed stream; decoding happens when it is drawn.
// Width and height come from the stream's header. Loading never raises: a stream whose header
// cannot be read is kept with width and height 0, and drawing it raises EInvalidGraphic.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage() = default;
    void LoadFromBytes(const unsigned char* data, std::size_t size);  // copies, reads the header
    void Assign(const class TPicture& picture);  // raises EInvalidGraphic unless it holds a JPEG
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Decodes (libjpeg) onto the bitmap; raises EInvalidGraphic on a corrupt or truncated stream.
    void DrawOn(TBitmap& target, int x, int y) const override;
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
    int width_ = 0;
    int height_ = 0;
};

// A 32-bit-per-pixel bitmap, rows top-down, each pixel blue, green, red, unused (as a Windows DIB
// with 32-bit scan lines).
class TBitmap : public TGraphic {
public:
    void SetSize(int width, int height);  // clears; raises EInvalidGraphic past 16384 a side or 256 MiB
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::uint8_t* ScanLine(int row) { return pixels_.data() + static_cast<std::size_t>(row) * width_ * 4; }
    const std::uint8_t* ScanLine(int row) const { return pixels_.data() + static_cast<std::size_t>(row) * width_ * 4; }
    // Canvas draw: decodes/copies `graphic` onto this bitmap at (x, y).
    void Draw(int x, int y, const TGraphic& graphic) { graphic.DrawOn(*this, x, y); }
    void DrawOn(TBitmap& target, int x, int y) const override;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// Holds one graphic (or none).
class TPicture {
public:
    std::shared_ptr<TGraphic> Graphic() const { return graphic_; }
    void SetGraphic(std::shared_ptr<TGraphic> graphic) { graphic_ = std::move(graphic); }

private:
    std::shared_ptr<TGraphic> graphic_;
};

// Area a picture is stretched into with a smooth filter (bilinear when enlarging, box-averaged
// when shrinking). Used by the backends to show a TImage.
void StretchBitmap(const TBitmap& source, TBitmap& target);

class TForm;

// Picture component: shows its picture in a rectangle of its parent form (stretched when Stretch).
class TImage : public TComponent {
public:
    explicit TImage(TComponent* owner);
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    int Left = 0, Top = 0, Width = 105, Height = 105;
    bool Stretch = false;
    bool Visible = true;
    // Moves and sizes the component and asks its form to repaint.
    void SetBounds(int left, int top, int width, int height);

private:
    TPicture picture_;
};

}  // namespace plat
