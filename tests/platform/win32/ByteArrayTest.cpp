// SMBiosData as WMI hands it over: a SAFEARRAY of bytes, or of VARIANTs as scripting hosts make them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/Automation.h"
#include "platform/win32/ByteArray.h"
#include "rtl/Exceptions.h"

namespace kr::platform::win32 {
namespace {

// A one-dimensional array of aType with the given lower bound, holding aValues.
TVariant Array(VARTYPE aType, LONG aLowerBound, const std::vector<int>& aValues) {
  TVariant v;
  SAFEARRAY* array = SafeArrayCreateVector(aType, aLowerBound, static_cast<ULONG>(aValues.size()));
  for (std::size_t k = 0; k < aValues.size(); ++k) {
    LONG i = aLowerBound + static_cast<LONG>(k);
    if (aType == VT_VARIANT) {
      TVariant element(static_cast<std::int32_t>(aValues[k]));
      SafeArrayPutElement(array, &i, &element.Value());
    } else {
      auto byte = static_cast<unsigned char>(aValues[k]);
      SafeArrayPutElement(array, &i, &byte);
    }
  }
  v.Value().vt = static_cast<VARTYPE>(VT_ARRAY | aType);
  v.Value().parray = array;
  return v;
}

TEST(ByteArray, ElementsLandAtTheirIndexInsideTheDeclaredSize) {
  struct Case {
    const char* what;
    VARTYPE type;
    LONG lowerBound;
    std::vector<int> values;
    std::size_t size;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"bytes", VT_UI1, 0, {0x41, 0x00, 0x7F}, 3, {0x41, 0x00, 0x7F}},
      {"variants", VT_VARIANT, 0, {1, 2, 3}, 3, {1, 2, 3}},
      {"low byte of a wider number", VT_VARIANT, 0, {0x1FF, -1}, 2, {0xFF, 0xFF}},
      {"beyond the size dropped", VT_UI1, 0, {1, 2, 3, 4}, 2, {1, 2}},
      {"short array padded", VT_UI1, 0, {9}, 3, {9, 0, 0}},
      {"lower bound 2", VT_UI1, 2, {7, 8}, 4, {0, 0, 7, 8}},
      {"negative indexes dropped", VT_VARIANT, -1, {5, 6}, 2, {6, 0}},
      {"empty array", VT_UI1, 0, {}, 2, {0, 0}},
  };
  for (const Case& c : cases) {
    const TVariant array = Array(c.type, c.lowerBound, c.values);
    std::vector<std::uint8_t> data(c.size, 0);
    CopyByteArray(array.Value(), "SMBiosData", data);
    EXPECT_EQ(data, c.expected) << c.what;
  }
}

TEST(ByteArray, WhatIsNoListOfNumbersIsRefusedByName) {
  std::vector<std::uint8_t> data(4, 0);
  TVariant null;
  null.Value().vt = VT_NULL;  // what Wine hands over when the machine has no table
  TVariant text(u"abc");
  TVariant square;
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  square.Value().vt = VT_ARRAY | VT_UI1;
  square.Value().parray = SafeArrayCreate(VT_UI1, 2, bounds);
  for (const TVariant* v : {&null, &text, &square}) {
    try {
      CopyByteArray(v->Value(), "SMBiosData", data);
      ADD_FAILURE() << "accepted vt " << v->Value().vt;
    } catch (const EOSError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("SMBiosData is no ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace kr::platform::win32
