// Forms: top-level or child windows with a window procedure, built from a form description.
//
// Construction runs in two phases, as the form library's constructors do. The C++ constructors
// only set fields up. Construct() then runs Create(), which loads the form description
// (components, properties, event handlers) and runs the constructor bodies from the base class
// down; because the object is complete by then, virtual calls made by a base class's body reach
// the derived window. Only when the whole chain has run does the form take messages: what the
// system sends before (a box shown during construction runs a loop) is held back, except one
// paint, which it gets once constructed; its timers do not tick before either.
// Destroy() runs the destructor bodies from the most derived class up, before the C++ destructors.
// Application::CreateForm and Application's shutdown drive both phases.
#pragma once

#include <map>
#include <memory>

#include "platform/contract/Backend.h"
#include "platform/forms/Component.h"
#include "platform/forms/ShownPicture.h"
#include "platform/contract/WinTypes.h"

namespace plat {

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

class TImage;

class TForm : public TComponent {
public:
    // `formResource`: the name of the embedded form description ("Form1.dfm"), or nullptr.
    TForm(TComponent* owner, const char* formResource);
    ~TForm() override;

    // Runs the construction chain, then opens the form to messages.
    void Construct();
    virtual void Destroy();
    // Whether the whole construction chain has run and the form was not destroyed since.
    bool TakesMessages() const { return constructed_ && !destroyed_; }

    // The window procedure. The base version does what the system's default procedure does
    // (close on WM_CLOSE, paint the picture components on WM_PAINT, keep the client size).
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // The window; created on first use.
    WindowHandle Handle();
    bool HandleAllocated() const;
    // Destroys the window and creates it anew with the same properties (a backend needs this
    // when a window's pixel format can only be chosen at creation, as on X11).
    void RecreateHandle();

    AnsiString Caption() const { return caption_; }
    void SetCaption(const AnsiString& caption);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    // Full screen: maximised, borderless and top-level (its window is no child of another, as a
    // preview's is). Each backend's ApplyFrame makes such a form cover the whole desktop, every
    // monitor; what only one backend adds (X11: not drawn inside a host) stays at its call.
    bool IsFullScreen() const;
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool KeyPreview = false;

    int Left() const { return left_; }
    int Top() const { return top_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);
    void SetBounds(int left, int top, int width, int height);
    // Where the window goes when it is neither maximised nor minimised.
    int NormalLeft() const { return normalLeft_; }
    int NormalTop() const { return normalTop_; }
    int NormalWidth() const { return normalWidth_; }
    int NormalHeight() const { return normalHeight_; }

    bool Visible() const { return visible_; }
    void Show();
    void Hide();
    // Asks for a WM_PAINT.
    void Invalidate();
    // Whether nobody can see what is drawn into the window now: hidden, unmapped, minimised, fully
    // covered, or inside a host that is hidden (as far as the system tells). A window never shown
    // yet is out of sight where the system keeps nothing drawn into it for its first showing (X11:
    // until its first MapNotify), and not out of sight where it may keep it (Windows, Wayland).
    bool OutOfSight() const { return NativeOutOfSight(); }

    // The close request: runs OnClose; for the main form the message loop then ends.
    void Close();
    // Whether a close request went through (OnClose did not refuse it) since the form was shown.
    bool Closed() const { return closed_; }
    TCloseEvent OnClose;

    // Picture components on this form, painted by the base window procedure.
    void AddImage(TImage* image) { images_.push_back(image); }
    const std::vector<TImage*>& Images() const { return images_; }
    // What a picture component shows, made here for every backend; the backends only blit it.
    TShownPicture& ShownPicture(const TImage& image) { return shownPictures_[&image]; }

    // Up from the backend: a window message for the window procedure (the one way input and
    // system events reach a form), and a new size or position of the native window. Before the
    // form is constructed, and after it is destroyed, messages go to the system's default
    // procedure instead (TakesMessages).
    LRESULT DispatchWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void DispatchGeometry(int left, int top, int clientWidth, int clientHeight);

protected:
    // The constructor bodies, from the base class down (each override calls its base first).
    virtual void Create();

    // Fields and handlers the form description may name, as the library's published section.
    template <class T>
    void Publish(const char* name, T*& field) {
        fields_[name] = [&field](TComponent* c) { field = dynamic_cast<T*>(c); };
    }
    void PublishEvent(const char* name, TNotifyEvent handler) { events_[name] = std::move(handler); }
    void PublishCloseEvent(const char* name, TCloseEvent handler) { closeEvents_[name] = std::move(handler); }

private:
    void LoadFormDescription();
    void PaintImages();

    // Down into the backend chosen at start, each to its Backend call (NativeCreate to
    // Backend::CreateWindow, NativeApplyFrame to ApplyFrame...).
    void NativeCreate();
    WindowHandle NativeHandle() const;
    void NativeDestroy();
    void NativeApplyCaption();
    void NativeApplyFrame();  // border style, border icons, form style, window state, bounds
    void NativeApplyVisible();
    void NativeInvalidate();
    void NativePaintImages();
    bool NativeOutOfSight() const;
    // What the system does with a message the window procedure leaves alone (DefWindowProc on
    // Windows, nothing on X11).
    LRESULT NativeDefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

    const char* formResource_;
    bool constructed_ = false;
    bool destroyed_ = false;
    bool closed_ = false;
    bool paintHeld_ = false;  // a paint came before construction ended
    AnsiString caption_;
    TBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    TColor color_ = 0x00F0F0F0;
    // Where the window is now, and where it goes when it is neither maximised nor minimised.
    int left_ = 0, top_ = 0, clientWidth_ = 320, clientHeight_ = 240;
    int normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 320, normalHeight_ = 240;
    bool visible_ = false;
    std::vector<TImage*> images_;
    std::map<const TImage*, TShownPicture> shownPictures_;
    std::map<std::string, std::function<void(TComponent*)>> fields_;
    std::map<std::string, TNotifyEvent> events_;
    std::map<std::string, TCloseEvent> closeEvents_;

public:
    // The backend's state of the window; each backend derives its own from NativeState.
    NativeState* NativeData() const { return native_.get(); }
    void SetNativeData(std::unique_ptr<NativeState> state) { native_ = std::move(state); }

private:
    std::unique_ptr<NativeState> native_;
};

}  // namespace plat
