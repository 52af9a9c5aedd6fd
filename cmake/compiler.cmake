set(RQAU_SANITIZE "" CACHE STRING "Value of -fsanitize=, such as address,undefined or thread")

set(CMAKE_CXX_FLAGS_RELEASE "-O2")
set(CMAKE_CXX_FLAGS_DEBUG "-g1")

# Aggregates with designated initialisers leave their other members to their defaults on purpose.
add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
# Amounts are computed in the order written: no fused multiply-add.
add_compile_options(-ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would keep librqau.so in memory after its host unloads it. GCC 12 reports
  # overlapping copies that are not there when it inlines std::string's operator+.
  add_compile_options(-fno-gnu-unique -fno-semantic-interposition -Wno-restrict)
endif()

if(RQAU_SANITIZE)
  add_compile_options(-fsanitize=${RQAU_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=${RQAU_SANITIZE})
else()
  add_link_options(LINKER:--no-undefined)
endif()

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()
