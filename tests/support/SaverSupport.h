// Saver windows in tests.
#pragma once

class TForm1;

namespace testsupport {

// Runs a new saver window's construction, stops its timers (the test drives every tick itself, so
// nothing depends on the machine's speed), shows it and lets it map.
void OpenStill(TForm1* form);

}  // namespace testsupport
