# Cross build for Windows x64 with MinGW-w64, tested under Wine.
# The -posix compilers: the win32 thread model has no std::mutex / std::condition_variable.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian installs the 64-bit loader outside PATH.
find_program(KR_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_CMAKE_FIND_ROOT_PATH)
if(KR_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KR_WINE64})
endif()

# Where the MinGW run-time DLLs (libstdc++, libgcc_s_seh, libwinpthread) live, for WINEPATH.
set(KR_MINGW_RUNTIME_DIRS /usr/lib/gcc/${KR_MINGW_TRIPLE}/12-posix /usr/${KR_MINGW_TRIPLE}/lib)

# Debian's Asio is header-only and serves the target as well: offer it through a folder that holds Asio
# alone, so that no other host header can be found in its place.
set(KR_CROSS_INCLUDE_DIR ${CMAKE_BINARY_DIR}/cross-include)
if(EXISTS /usr/include/asio.hpp AND NOT EXISTS ${KR_CROSS_INCLUDE_DIR}/asio.hpp)
  file(MAKE_DIRECTORY ${KR_CROSS_INCLUDE_DIR})
  file(CREATE_LINK /usr/include/asio ${KR_CROSS_INCLUDE_DIR}/asio SYMBOLIC)
  file(CREATE_LINK /usr/include/asio.hpp ${KR_CROSS_INCLUDE_DIR}/asio.hpp SYMBOLIC)
endif()
# nlohmann/json likewise, header-only and found by find_package through a package file of our own: Debian's
# would put all of /usr/include on the target's include path.
if(EXISTS /usr/include/nlohmann/json.hpp AND NOT EXISTS ${KR_CROSS_INCLUDE_DIR}/nlohmann)
  file(MAKE_DIRECTORY ${KR_CROSS_INCLUDE_DIR})
  file(CREATE_LINK /usr/include/nlohmann ${KR_CROSS_INCLUDE_DIR}/nlohmann SYMBOLIC)
endif()
if(EXISTS ${KR_CROSS_INCLUDE_DIR}/nlohmann/json.hpp)
  set(kr_json_package_dir ${CMAKE_BINARY_DIR}/cross-packages/nlohmann_json)
  # The version check is Debian's own (no architecture in it).
  file(WRITE ${kr_json_package_dir}/nlohmann_jsonConfigVersion.cmake
    "include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)\n")
  file(WRITE ${kr_json_package_dir}/nlohmann_jsonConfig.cmake
    "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
    "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
    "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${KR_CROSS_INCLUDE_DIR})\n"
    "endif()\n")
  set(nlohmann_json_DIR ${kr_json_package_dir} CACHE PATH "nlohmann/json for the target" FORCE)
endif()
if(EXISTS ${KR_CROSS_INCLUDE_DIR}/asio.hpp)
  set(ASIO_INCLUDE_DIR ${KR_CROSS_INCLUDE_DIR} CACHE PATH "Asio for the target")
  # A system folder for every target, as /usr/include is natively: our warnings are not Asio's.
  set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${KR_CROSS_INCLUDE_DIR})
endif()
