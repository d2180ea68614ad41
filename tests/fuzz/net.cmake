# The network fuzz targets (included from this folder's CMakeLists.txt): the
# client's datagram reader and the binary block readers.
foreach(target client_datagram binary_readers)
  add_executable(zy_fuzz_${target} ${CMAKE_CURRENT_SOURCE_DIR}/${target}_fuzz.cpp)
  target_include_directories(zy_fuzz_${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(zy_fuzz_${target} PRIVATE zy_net)
  target_link_options(zy_fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
