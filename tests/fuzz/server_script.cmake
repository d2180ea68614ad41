# A client's script in the server's script context as a fuzz target
# (included from this folder's CMakeLists.txt).
add_executable(zy_fuzz_server_script ${CMAKE_CURRENT_SOURCE_DIR}/server_script_fuzz.cpp)
target_include_directories(zy_fuzz_server_script PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_server_script PRIVATE zy_server)
target_link_options(zy_fuzz_server_script PRIVATE -fsanitize=fuzzer)
