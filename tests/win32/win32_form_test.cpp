#include <gtest/gtest.h>

#include "platform/Form.h"

TEST(Win32Form, Placeholder) { SUCCEED(); }
