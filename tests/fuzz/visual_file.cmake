# The visual-file fuzz target (included from this folder's CMakeLists.txt):
# whole .dvb files through the reader, then the mesh processing on what it
# accepted.
add_executable(zy_fuzz_visual_file ${CMAKE_CURRENT_SOURCE_DIR}/visual_file_fuzz.cpp)
target_include_directories(zy_fuzz_visual_file PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_visual_file PRIVATE zy_scene)
target_link_options(zy_fuzz_visual_file PRIVATE -fsanitize=fuzzer)
