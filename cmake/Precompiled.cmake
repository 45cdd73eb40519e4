# Precompiled headers: the standard library, glm and fmt reach nearly every source, and parsing them
# again per source is much of a clean build. The engine's header adds nlohmann/json, which its content
# code uses throughout; the game's libraries share foundation's header without it (loading a header a
# source does not need costs time and memory), and the test suites share one that adds GoogleTest.
# Headers a source needs are still included by the source itself: a build with CAMPER_PCH=OFF shows a
# missing include that the precompiled header would hide.
option(CAMPER_PCH "Precompile the headers shared by every library" ON)

set(CAMPER_PCH_HEADERS
    <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <limits> <map> <memory>
    <optional> <stdexcept> <string> <string_view> <type_traits> <unordered_map> <utility> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Gives `target` its own precompiled header: the shared headers and any given after the target.
function(camper_precompile target)
  if(CAMPER_PCH)
    target_precompile_headers(${target} PRIVATE ${CAMPER_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# Lets `target` use the precompiled header built for `from`, which was compiled with the same flags.
function(camper_precompile_like target from)
  if(CAMPER_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# ccache compiles a source that uses a precompiled header itself, uncached, unless told that the
# header's macros and time stamps may be trusted.
if(CAMPER_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
