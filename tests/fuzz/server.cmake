# The server's datagram reader as a fuzz target (included from this folder's
# CMakeLists.txt).
add_executable(zy_fuzz_server_datagram ${CMAKE_CURRENT_SOURCE_DIR}/server_datagram_fuzz.cpp)
target_include_directories(zy_fuzz_server_datagram PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zy_fuzz_server_datagram PRIVATE zy_server)
target_link_options(zy_fuzz_server_datagram PRIVATE -fsanitize=fuzzer)
