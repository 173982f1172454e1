# Every library comes from Debian's packages (tools/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED)
find_package(glfw3 3.3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(yaml-cpp REQUIRED)
find_package(glm REQUIRED)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# ImGui's FreeType font builder (in Debian's libimgui) builds the interface's
# font atlas; the font check opens each font with FreeType first.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYOBJ REQUIRED IMPORTED_TARGET tinyobjloader)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# yaml-cpp 0.7's package names its target yaml-cpp; later ones use yaml-cpp::yaml-cpp.
if(TARGET yaml-cpp::yaml-cpp)
  set(EV_YAML_TARGET yaml-cpp::yaml-cpp)
else()
  set(EV_YAML_TARGET yaml-cpp)
endif()
