# The browser build (configured by scripts/web through emcmake). emscripten's own ports would
# download their sources, so SDL2 and Bullet come from STICKFALL_WEB_DEPS (built by scripts/web
# from the distribution's source packages) and the header-only libraries from the system's
# headers. Those are linked into a folder of their own: putting /usr/include itself on the path
# would hand the browser build the machine's C library headers.
set(STICKFALL_WEB_DEPS "" CACHE PATH "Prefix holding SDL2 and Bullet built with emscripten")
if(NOT EXISTS "${STICKFALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "STICKFALL_WEB_DEPS (${STICKFALL_WEB_DEPS}) holds no SDL2 for the browser: "
                      "build with scripts/web")
endif()

set(web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder glm nlohmann spdlog fmt stb CLI)
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${web_headers} ${web_headers}/stb)
add_library(glm::glm ALIAS web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)
# The distribution's spdlog uses the separate fmt library; header-only, it needs no binary of it.
add_library(web_spdlog INTERFACE)
target_link_libraries(web_spdlog INTERFACE web_headers)
target_compile_definitions(web_spdlog INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog ALIAS web_spdlog)
# stb's implementations, compiled once (the desktop links the distribution's libstb).
add_library(stb STATIC ${PROJECT_SOURCE_DIR}/app/web/StbImplementations.cpp)
target_link_libraries(stb PUBLIC web_headers)

# Read by FindBullet. The game uses no soft bodies, but FindBullet insists on finding that library.
set(BULLET_INCLUDE_DIR ${STICKFALL_WEB_DEPS}/include/bullet CACHE PATH "" FORCE)
foreach(part DYNAMICS:BulletDynamics COLLISION:BulletCollision MATH:LinearMath SOFTBODY:BulletDynamics)
  string(REPLACE ":" ";" pair ${part})
  list(GET pair 0 key)
  list(GET pair 1 file)
  set(BULLET_${key}_LIBRARY ${STICKFALL_WEB_DEPS}/lib/lib${file}.a CACHE FILEPATH "" FORCE)
endforeach()

add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${STICKFALL_WEB_DEPS}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${STICKFALL_WEB_DEPS}/include)

# The content reader catches parse errors, so exceptions stay on (emscripten turns them off).
add_compile_options(-fexceptions)
# Its clang reads C++20 coroutines through the experimental header (engine/core/Coroutine.h) and
# says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
