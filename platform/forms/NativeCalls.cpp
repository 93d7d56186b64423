// The form library's calls down (TApplication's, TForm's and TTimer's Native* calls), each handed
// to the backend chosen at start.
#include "platform/contract/Backend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace plat {

namespace {
Backend& B() { return CurrentBackend(); }
}  // namespace

// The application.
void TApplication::NativeRunUntil(const std::function<bool()>& done) { B().RunUntil(done); }
void TApplication::NativeProcessMessages() { B().ProcessMessages(); }
WindowHandle TApplication::NativeHandle() { return B().ApplicationHandle(); }

// Forms.
void TForm::NativeCreate() { B().CreateWindow(*this); }
WindowHandle TForm::NativeHandle() const { return B().Handle(*this); }
bool TForm::HandleAllocated() const { return B().HandleAllocated(*this); }
void TForm::NativeDestroy() { B().DestroyWindow(*this); }
void TForm::NativeApplyCaption() { B().ApplyCaption(*this); }
void TForm::NativeApplyFrame() { B().ApplyFrame(*this); }
void TForm::NativeApplyVisible() { B().ApplyVisible(*this); }
void TForm::NativeInvalidate() { B().Invalidate(*this); }
void TForm::NativePaintImages() { B().PaintImages(*this); }
bool TForm::NativeOutOfSight() const { return B().OutOfSight(*this); }
LRESULT TForm::NativeDefaultProc(UINT msg, WPARAM wParam, LPARAM lParam) { return B().DefaultProc(*this, msg, wParam, lParam); }

// Timers.
void TTimer::NativeStart() { B().StartTimer(*this); }
void TTimer::NativeStop() { B().StopTimer(*this); }

}  // namespace plat
