#include "preview/fPodglad.h"

#include "platform/forms/Application.h"
#include "platform/system/CommandLine.h"
#include "platform/system/Text.h"
#include "platform/contract/Windowing.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(plat::TComponent* owner) : plat::TForm(owner, "Form3.dfm") { Publish("Image1", Image1); }

EmblemPlace PlaceEmblem(int width, int height) { return {(width - height) / 2, 0, height}; }

bool TForm3::EmbedInPreview(plat::WindowHandle host) {
    plat::SetWindowLong(plat::Application->Handle(), GWL_EXSTYLE, WS_EX_TOPMOST);
    plat::SetWindowLong(Handle(), GWL_STYLE, plat::GetWindowLong(host, GWL_STYLE) | WS_CHILD | WS_DISABLED);
    plat::SetWindowLong(Handle(), GWL_EXSTYLE, plat::GetWindowLong(host, GWL_EXSTYLE));
    if (!plat::SetParent(Handle(), host)) return false;
    RECT rect{};
    plat::GetWindowRect(host, &rect);
    const int width = static_cast<int>(rect.right - rect.left);
    const int height = static_cast<int>(rect.bottom - rect.top);
    SetBounds(Left(), Top(), width, height);
    const EmblemPlace place = PlaceEmblem(width, height);
    Image1->SetBounds(place.left, place.top, place.size, place.size);
    return true;
}

LRESULT TForm3::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = plat::TForm::WndProc(msg, wParam, lParam);
    // The host destroyed its preview area, and this window with it: a preview never outlives its host.
    if (msg == WM_DESTROY) plat::PostQuitMessage(0);
    return result;
}

void RunPreview() {
    plat::Application->CreateForm(Form3);
    const plat::WindowHandle host =
        static_cast<plat::WindowHandle>(static_cast<std::intptr_t>(plat::StrToIntDef(plat::ParamStr(2), 0)));
    if (!host || !plat::IsWindow(host)) return;
    // Not moved in, or the host went away meanwhile: nothing to show, and no window of our own.
    if (!Form3->EmbedInPreview(host) || !plat::IsWindow(host)) return;
    plat::Application->Run();
}
