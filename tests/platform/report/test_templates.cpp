#include "platform/report/Report.h"
#include <gtest/gtest.h>
