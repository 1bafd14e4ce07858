# kr_test_asio: standalone Asio for the tests' own peers, on both platforms (the cross build's toolchain
# file points ASIO_INCLUDE_DIR at Debian's header-only copy).
find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
find_package(Threads REQUIRED)
add_library(kr_test_asio INTERFACE)
target_include_directories(kr_test_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(kr_test_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(kr_test_asio INTERFACE Threads::Threads)
if(WIN32)
  target_link_libraries(kr_test_asio INTERFACE ws2_32 mswsock)
endif()
