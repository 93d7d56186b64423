// The default window procedure on X11. X has none: what the shared window procedure leaves alone
// has no effect, where Windows' DefWindowProc would act.
#include "platform/Form.h"

namespace plat {

LRESULT TForm::NativeDefaultProc(UINT, WPARAM, LPARAM) { return 0; }

}  // namespace plat
