# The particle-file fuzz target (included from this folder's CMakeLists.txt):
# whole particle system files through the reader, then copies of what it
# accepted run for a few frames and the file written and read back.
add_executable(zy_fuzz_particle_file ${CMAKE_CURRENT_SOURCE_DIR}/particle_file_fuzz.cpp)
target_include_directories(zy_fuzz_particle_file PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_particle_file PRIVATE zy_scene)
target_link_options(zy_fuzz_particle_file PRIVATE -fsanitize=fuzzer)
