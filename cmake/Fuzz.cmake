# The fuzz build (CAMPER_FUZZ=ON): every library is compiled with libFuzzer's coverage hooks and with
# AddressSanitizer and UndefinedBehaviorSanitizer, so a fuzz target (tests/fuzz) learns which inputs reach
# new code in our readers and stops at the first memory fault or undefined operation. It needs clang and
# a build folder of its own; scripts/fuzz configures build/fuzz.
if(NOT CAMPER_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "CAMPER_FUZZ needs clang, whose libFuzzer drives the targets: configure with "
                      "CC=clang CXX=clang++ in a build folder of its own (scripts/fuzz does)")
endif()

# clang 14 cannot emit the function-type check of -fsanitize=undefined for our coroutines ("cannot
# represent a difference across sections") once coverage hooks are on; the rest of the group stays.
set(CAMPER_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined)
add_compile_options(-fsanitize=fuzzer-no-link ${CAMPER_FUZZ_SANITIZERS} -fno-omit-frame-pointer)
# clang alone warns that `typeid(*handle)` calls the handle's operator*; that call is what is meant, and
# the g++ build keeps the warnings at zero.
add_compile_options(-Wno-potentially-evaluated-expression)
# Programs other than the targets (the game itself) still link, without libFuzzer's main.
add_link_options(${CAMPER_FUZZ_SANITIZERS})
