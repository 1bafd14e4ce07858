#include <gtest/gtest.h>

#include "rtl/FileName.h"

namespace kr {
namespace {

TEST(ExtractFileName, CutsAfterTheLastPathOrDriveSeparator) {
  EXPECT_EQ(ExtractFileName(u"/usr/bin/host"), u"host");
  EXPECT_EQ(ExtractFileName(u"C:\\Apps\\Host.exe"), u"Host.exe");
  EXPECT_EQ(ExtractFileName(u"C:Host.exe"), u"Host.exe");
  EXPECT_EQ(ExtractFileName(u"Host.exe"), u"Host.exe");
  EXPECT_EQ(ExtractFileName(u"/dir/"), u"");
  EXPECT_EQ(ExtractFileName(u""), u"");
}

}  // namespace
}  // namespace kr
