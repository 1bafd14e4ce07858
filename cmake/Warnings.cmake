# kr_warnings: the warning set every target of ours compiles with.
add_library(kr_warnings INTERFACE)
target_compile_options(kr_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
if(KR_WERROR)
  target_compile_options(kr_warnings INTERFACE -Werror)
endif()
