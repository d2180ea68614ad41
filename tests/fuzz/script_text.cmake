# The client's command processor on script text as a fuzz target (included
# from this folder's CMakeLists.txt): it needs only the script library.
add_executable(zy_fuzz_script_text ${CMAKE_CURRENT_SOURCE_DIR}/script_text_fuzz.cpp)
target_include_directories(zy_fuzz_script_text PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_script_text PRIVATE zy_script)
target_link_options(zy_fuzz_script_text PRIVATE -fsanitize=fuzzer)
