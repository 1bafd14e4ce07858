# Running the cross-built tests under the emulator (Wine): each test executable is one CTest test, since
# listing the cases through the emulator at build time is slow and fragile.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "Cross-built tests need CMAKE_CROSSCOMPILING_EMULATOR (wine64)")
endif()

# A private prefix inside the build folder, made once before the first test so that tests running in
# parallel do not race to create it.
set(KR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
list(JOIN KR_MINGW_RUNTIME_DIRS "\\;" kr_winepath)
set(KR_EMULATOR_ENVIRONMENT
  "WINEPREFIX=${KR_WINEPREFIX}"
  "WINEPATH=${kr_winepath}"
  "WINEDEBUG=-all"
  # A fixed locale: the ANSI code page (1252) and the system's texts (English) do not follow the caller's.
  "LC_ALL=C"
  "WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME wine_prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix ENVIRONMENT "${KR_EMULATOR_ENVIRONMENT}"
  TIMEOUT 180)

function(kr_add_emulated_test name)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix ENVIRONMENT "${KR_EMULATOR_ENVIRONMENT}"
    TIMEOUT 300)
endfunction()
