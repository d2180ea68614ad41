# The texture fuzz target (included from this folder's CMakeLists.txt, after
# the seed writer): it needs the render library, and the seed writer needs
# SDL2_image to encode its seed images.
add_executable(zy_fuzz_texture ${CMAKE_CURRENT_SOURCE_DIR}/texture_fuzz.cpp)
target_include_directories(zy_fuzz_texture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_texture PRIVATE zy_render)
target_link_options(zy_fuzz_texture PRIVATE -fsanitize=fuzzer)
target_link_libraries(zy_fuzz_seeds PRIVATE PkgConfig::SDL2_IMAGE PkgConfig::SDL2)
