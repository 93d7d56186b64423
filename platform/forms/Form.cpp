// The form logic shared by every backend: construction from the form description, properties,
// the close request and the default window procedure.
#include "platform/forms/Form.h"

#include <cstdlib>

#include "platform/contract/Windowing.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormDescription.h"
#include "platform/forms/Graphics.h"
#include "platform/forms/Resources.h"
#include "platform/forms/Timer.h"

namespace plat {

namespace {

int ToInt(const std::string& value) {
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0') throw Exception("Invalid integer property value: " + value);
    return static_cast<int>(v);
}

bool ToBool(const std::string& value) {
    if (value == "True") return true;
    if (value == "False") return false;
    throw Exception("Invalid boolean property value: " + value);
}

TColor ToColor(const std::string& value) {
    if (value == "clBlack") return 0x000000;
    if (value == "clWhite") return 0xFFFFFF;
    if (value == "clBackground") return 0x000000;  // the desktop colour; black is this system's default
    if (value == "clBtnFace") return 0xF0F0F0;
    return static_cast<TColor>(ToInt(value));
}

TBorderIcons ToBorderIcons(const std::string& value) {
    TBorderIcons icons = 0;
    if (value.find("biSystemMenu") != std::string::npos) icons |= biSystemMenu;
    if (value.find("biMinimize") != std::string::npos) icons |= biMinimize;
    if (value.find("biMaximize") != std::string::npos) icons |= biMaximize;
    return icons;
}

TBorderStyle ToBorderStyle(const std::string& value) {
    if (value == "bsNone") return bsNone;
    if (value == "bsSingle") return bsSingle;
    if (value == "bsDialog") return bsDialog;
    if (value == "bsSizeable") return bsSizeable;
    throw Exception("Invalid border style: " + value);
}

// "TJPEGImage 'name.jpg'": a picture of the given class whose data is the named resource.
void LoadPicture(TImage& image, const std::string& value) {
    std::size_t blank = value.find(' ');
    std::string graphicClass = value.substr(0, blank);
    if (graphicClass != "TJPEGImage" || blank == std::string::npos)
        throw Exception("Unsupported picture: " + value);
    ResourceData data = FindResource(Unquote(value.substr(blank + 1)));
    if (!data) return;  // an empty picture; whoever draws it finds no JPEG
    auto jpeg = std::make_shared<TJPEGImage>();
    jpeg->LoadFromBytes(data.data, data.size);
    image.Picture().SetGraphic(jpeg);
}

}  // namespace

TForm::TForm(TComponent* owner, const char* formResource) : TComponent(owner), formResource_(formResource) {}

TForm::~TForm() {
    if (!destroyed_) NativeDestroy();
}

void TForm::Create() { LoadFormDescription(); }

void TForm::Construct() {
    Create();
    constructed_ = true;
    // A paint the window missed while it was built: the area is still unpainted.
    if (paintHeld_ && !destroyed_) {
        paintHeld_ = false;
        Invalidate();
    }
}

LRESULT TForm::DispatchWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (TakesMessages()) return WndProc(msg, wParam, lParam);
    if (msg == WM_PAINT && !constructed_) paintHeld_ = true;
    // A close request from the system before the form exists, or after, closes nothing.
    if (msg == WM_CLOSE || msg == WM_PAINT) return 0;
    return NativeDefaultProc(msg, wParam, lParam);
}

void TForm::Destroy() {
    if (destroyed_) return;
    NativeDestroy();
    shownPictures_.clear();
    visible_ = false;
    destroyed_ = true;
}

void TForm::LoadFormDescription() {
    if (!formResource_) return;
    ResourceData data = FindResource(formResource_);
    if (!data) throw Exception(std::string("Resource ") + formResource_ + " not found");
    FormObject description =
        ParseFormDescription(std::string(reinterpret_cast<const char*>(data.data), data.size));
    Name = description.name;

    for (const auto& [property, value] : description.properties) {
        if (property == "Caption") caption_ = Unquote(value);
        else if (property == "ClientWidth") clientWidth_ = ToInt(value);
        else if (property == "ClientHeight") clientHeight_ = ToInt(value);
        else if (property == "Left") left_ = ToInt(value);
        else if (property == "Top") top_ = ToInt(value);
        else if (property == "BorderIcons") borderIcons_ = ToBorderIcons(value);
        else if (property == "BorderStyle") borderStyle_ = ToBorderStyle(value);
        else if (property == "Color") color_ = ToColor(value);
        else if (property == "FormStyle") formStyle_ = value == "fsStayOnTop" ? fsStayOnTop : fsNormal;
        else if (property == "KeyPreview") KeyPreview = ToBool(value);
        else if (property == "OnClose") {
            auto handler = closeEvents_.find(value);
            if (handler == closeEvents_.end()) throw Exception("Unknown close handler: " + value);
            OnClose = handler->second;
        } else {
            throw Exception("Unknown form property: " + property);
        }
    }

    normalLeft_ = left_;
    normalTop_ = top_;
    normalWidth_ = clientWidth_;
    normalHeight_ = clientHeight_;

    for (const FormObject& child : description.children) {
        TComponent* component = nullptr;
        if (child.className == "TImage") {
            auto* image = new TImage(this);
            for (const auto& [property, value] : child.properties) {
                if (property == "Left") image->Left = ToInt(value);
                else if (property == "Top") image->Top = ToInt(value);
                else if (property == "Width") image->Width = ToInt(value);
                else if (property == "Height") image->Height = ToInt(value);
                else if (property == "Visible") image->Visible = ToBool(value);
                else if (property == "Stretch") image->Stretch = ToBool(value);
                else if (property == "Picture") LoadPicture(*image, value);
                else throw Exception("Unknown picture property: " + property);
            }
            component = image;
        } else if (child.className == "TTimer") {
            auto* timer = new TTimer(this);
            for (const auto& [property, value] : child.properties) {
                if (property == "Interval") timer->SetInterval(static_cast<unsigned>(ToInt(value)));
                else if (property == "Enabled") timer->SetEnabled(ToBool(value));
                else if (property == "OnTimer") {
                    auto handler = events_.find(value);
                    if (handler == events_.end()) throw Exception("Unknown timer handler: " + value);
                    timer->OnTimer = handler->second;
                } else {
                    throw Exception("Unknown timer property: " + property);
                }
            }
            component = timer;
        } else {
            throw Exception("Unknown component class: " + child.className);
        }
        component->Name = child.name;
        auto field = fields_.find(child.name);
        if (field != fields_.end()) field->second(component);
    }
}

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CLOSE:
            Close();
            return 0;
        case WM_PAINT:
            PaintImages();
            return 0;
        case WM_DISPLAYCHANGE:
            // A maximised form follows the desktop's new size.
            if (windowState_ == wsMaximized && HandleAllocated()) NativeApplyFrame();
            return NativeDefaultProc(msg, wParam, lParam);
        default:
            return NativeDefaultProc(msg, wParam, lParam);
    }
}

void TForm::PaintImages() {
    if (HandleAllocated()) NativePaintImages();
}

void TForm::SetCaption(const AnsiString& caption) {
    caption_ = caption;
    if (HandleAllocated()) NativeApplyCaption();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    if (HandleAllocated()) NativeApplyFrame();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    if (HandleAllocated()) NativeApplyFrame();
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    if (HandleAllocated()) NativeApplyFrame();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    if (HandleAllocated()) NativeApplyFrame();
}

bool TForm::IsFullScreen() const {
    if (windowState_ != wsMaximized || borderStyle_ != bsNone) return false;
    return !HandleAllocated() || !(plat::GetWindowLong(NativeHandle(), GWL_STYLE) & WS_CHILD);
}

void TForm::SetColor(TColor color) {
    color_ = color;
    if (HandleAllocated()) NativeInvalidate();
}

void TForm::SetClientSize(int width, int height) { SetBounds(normalLeft_, normalTop_, width, height); }

void TForm::SetBounds(int left, int top, int width, int height) {
    normalLeft_ = left;
    normalTop_ = top;
    normalWidth_ = width;
    normalHeight_ = height;
    if (HandleAllocated()) {
        NativeApplyFrame();  // the window reports its new geometry back
    } else {
        left_ = left;
        top_ = top;
        clientWidth_ = width;
        clientHeight_ = height;
    }
}

WindowHandle TForm::Handle() {
    if (!HandleAllocated()) {
        NativeCreate();
        NativeApplyCaption();
        NativeApplyFrame();
        if (visible_) NativeApplyVisible();
    }
    return NativeHandle();
}

void TForm::RecreateHandle() {
    if (!HandleAllocated()) return;
    NativeDestroy();
    Handle();
}

void TForm::Show() {
    visible_ = true;
    closed_ = false;
    Handle();
    NativeApplyVisible();
}

void TForm::Hide() {
    visible_ = false;
    if (HandleAllocated()) NativeApplyVisible();
}

void TForm::Invalidate() {
    if (HandleAllocated()) NativeInvalidate();
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    closed_ = true;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::DispatchGeometry(int left, int top, int clientWidth, int clientHeight) {
    left_ = left;
    top_ = top;
    bool resized = clientWidth != clientWidth_ || clientHeight != clientHeight_;
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
    if (resized && TakesMessages()) {
        WPARAM kind = windowState_ == wsMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        WndProc(WM_SIZE, kind, MAKELPARAM(clientWidth, clientHeight));
    }
}

}  // namespace plat
