# The font-file fuzz target (included from this folder's CMakeLists.txt):
# ".zyf" records through the reader, then a text mesh from what it accepted
# and the writer's round trip.
add_executable(zy_fuzz_font_file ${CMAKE_CURRENT_SOURCE_DIR}/font_file_fuzz.cpp)
target_include_directories(zy_fuzz_font_file PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..
                           ${PROJECT_SOURCE_DIR})
target_link_libraries(zy_fuzz_font_file PRIVATE zy_ui)
target_link_options(zy_fuzz_font_file PRIVATE -fsanitize=fuzzer)
