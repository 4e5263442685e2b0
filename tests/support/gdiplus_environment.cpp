// GDI+ starts once for the executable, before the first test, the way the program starts it.

#include <gtest/gtest.h>

#include "gdip/gdip_base.h"

namespace {

class GdiplusEnvironment : public testing::Environment {
public:
    void SetUp() override {
        ULONG_PTR token = 0;
        ASSERT_EQ(GdiplusStartupVersion1(token), kGdipOk);
    }
};

testing::Environment* const gdiplusEnvironment = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);

}  // namespace
