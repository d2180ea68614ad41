# The world-file fuzz target (included from this folder's CMakeLists.txt):
# whole world and folder files through the readers, then the world data,
# octree queries and the writer on what they accepted.
add_executable(zy_fuzz_world_file ${CMAKE_CURRENT_SOURCE_DIR}/world_file_fuzz.cpp)
target_include_directories(zy_fuzz_world_file PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_world_file PRIVATE zy_scene)
target_link_options(zy_fuzz_world_file PRIVATE -fsanitize=fuzzer)
